// The line editor's rules as a table: a start, the keys, the state they leave.
#include "ui/line_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp866.h"
#include "support/strings.h"
#include "tests/ui/editor_keys.h"

namespace {

using ui::EditorSettings;
using ui::LineEditor;
using ui::LineField;

// Values for the second place of a LineField, which decides the characters a field takes. With I,
// typing '1a2' leaves 12 and one click for the letter; R takes the point as well.
constexpr std::uint8_t I = 0, R = 1, S = 2, D = 3, B = 4;
// Characters and scan codes share one range of numbers here: 75 is Left as an extended key but the
// letter K as a character. A key therefore has to be compared together with its extended flag.
constexpr std::uint16_t kEnter = 13, kEsc = 27, kBackspace = 8, kLeft = 75, kRight = 77, kDel = 83, kF1 = 59;

// Settings, by letters: i insert on (else overwrite), s STAY_IN_FIELD, c CLEAR_ON_TYPE.
EditorSettings settings_of(std::string_view letters) {
  // The values fill EditorSettings by position, so their order must follow its members: insert,
  // stay, clear. A letter that is absent means off, and an empty string turns all three off.
  return {letters.find('i') != std::string_view::npos, letters.find('s') != std::string_view::npos,
          letters.find('c') != std::string_view::npos};
}

// One row of the table: the start of an edit, the keys given to it and the state expected
// afterwards. Rows are filled by position, so a new member must go at the end with a default, or
// every row shifts.
struct Case {
  const char* what;
  const char* settings;
  // Width, kind of characters, upper-casing and text window, in this order; the last two are off
  // when left out.
  LineField field;
  const char* text;  // UTF-8
  // Counted from 1. The value width + 1 is also valid and means that the cursor waits after the
  // last character, as in the text window rows that start at 6 in a field of 5.
  int position;
  const char* keys;
  // The state after the keys: text (trailing blanks cut), cursor, changed, and when ended
  // the key (-1: still editing), extended; the refused keys; the settings then.
  const char* want_text;
  // Runs from 1 to width + 1. Typing 'abc' into three columns gives 4 whether the editor then
  // advances or stays.
  int want_position;
  // Compares with the start of the edit, so Ctrl-U sets it back to false. A wrap sets it even when
  // the text is the same: ABCDE with the cursor at 6 and a typed ж stays ABCDE but counts as
  // changed.
  bool want_changed;
  // An int, because it needs both -1 and values above 255. A character that does not fit on a text
  // window line is handed over as its code + 256: f gives 102 + 256 = 358, so it cannot be taken
  // for an ordinary key.
  int want_key;
  // Tells apart endings with the same key number: Tab ends as Right with false, while Ctrl-Right
  // and the automatic advance end as Right with true.
  bool want_extended;
  // Counts refused keys. A key that is ignored, such as F2 or Backspace on the first position,
  // does not click.
  int want_clicks = 0;
  // An empty string differs from nullptr: it expects all settings off, as after Ins when only
  // insert was on.
  const char* want_settings = nullptr;  // nullptr: as at the start
};

// The narrow field reaches its end after three characters, which keeps the advance cases short.
// kWin5 differs from kStr5 in the window flag alone, so different results for the same keys come
// from that flag.
const LineField kInt5{5, I}, kStr5{5, S}, kStr3{3, S}, kWin5{5, S, false, true};

// Clearing needs insert mode and a character as the first key: '7' turns 123 into 7, but after
// Right it gives 1723, and in overwrite mode 723. Ctrl-U restores the text, the position and the
// right to clear. When Alt-F turns staying off while the cursor waits past the end, the next key
// ends the edit as Right, even if it is Enter. In a text window, Backspace on the first position
// and Del after the text end the edit with their own key, where an ordinary field goes on.
const Case kCases[] = {
    // Typing replaces a value, moving first keeps it.
    {"clear on type: the first character replaces the value", "ic", kInt5, "123", 1, "'7' Enter", "7", 2,
     true, kEnter, false},
    {"Right then typing inserts into the value", "ic", kInt5, "123", 1, "Right '7' Enter", "1723", 3, true,
     kEnter, false},
    {"without CLEAR_ON_TYPE typing inserts", "i", kInt5, "123", 1, "'7' Enter", "7123", 2, true, kEnter,
     false},
    {"overwriting does not clear", "c", kInt5, "123", 1, "'7' Enter", "723", 2, true, kEnter, false},
    {"only the first key clears", "ic", kInt5, "123", 1, "'7' '8'", "78", 3, true, -1, false},
    {"an ignored time-out is no first key", "ic", kInt5, "123", 1, "Time '7'", "7", 2, true, -1, false},
    {"Ins as the first key keeps the value", "ic", kInt5, "123", 1, "Ins '7'", "723", 2, true, -1, false, 0,
     "c"},
    {"insert pushes the last character off", "i", kStr3, "abc", 1, "'x'", "xab", 2, true, -1, false, 0,
     nullptr},
    // Undo and emptying.
    {"Ctrl-U brings back the value and the position", "ic", kInt5, "123", 2, "'9' '9' Ctrl-U", "123", 2,
     false, -1, false},
    {"after Ctrl-U the first key clears again", "ic", kInt5, "123", 1, "Right '9' Ctrl-U '5'", "5", 2, true,
     -1, false},
    {"Ctrl-Backspace empties the field, cursor at the given place", "i", kInt5, "123", 1,
     "Right Right Ctrl-Backspace", "", 1, true, -1, false},
    // The automatic advance and STAY_IN_FIELD.
    {"STAY_IN_FIELD off: the last position typed advances", "i", kStr3, "", 1, "'abc'", "abc", 4, true,
     kRight, true},
    {"overwriting advances as well", "", kStr3, "xyz", 1, "'abc'", "abc", 4, true, kRight, true},
    {"STAY_IN_FIELD on: the cursor waits after the field", "is", kStr3, "", 1, "'abc'", "abc", 4, true, -1,
     false},
    {"STAY_IN_FIELD on: a further character clicks", "is", kStr3, "", 1, "'abcd' Enter", "abc", 4, true,
     kEnter, false, 1},
    {"Alt-F turns it off: the waiting cursor leaves with Right", "is", kStr3, "", 1, "'abc' Alt-F Enter",
     "abc", 4, true, kRight, true, 0, "i"},
    {"Alt-F turns it off: a character then advances", "is", kStr3, "", 1, "'abc' Alt-F 'd'", "abc", 4, true,
     kRight, true, 0, "i"},
    {"Alt-F turns it on", "i", kStr3, "", 1, "Alt-F 'abc'", "abc", 4, true, -1, false, 0, "is"},
    // Leaving at the ends and by the movement keys.
    {"Left on the first position", "i", kStr5, "ab", 1, "Left", "ab", 1, false, kLeft, true},
    {"Left moves inside", "i", kStr5, "ab", 3, "Left", "ab", 2, false, -1, false},
    {"Right on the last position", "i", kStr5, "ab", 4, "Right Right", "ab", 5, false, kRight, true},
    {"Right waiting past the end with STAY_IN_FIELD", "is", kStr3, "", 1, "'abc' Right", "abc", 4, true,
     kRight, true},
    {"Shift-Tab", "i", kStr5, "ab", 3, "Shift-Tab", "ab", 3, false, kLeft, true},
    {"Ctrl-Left", "i", kStr5, "ab", 3, "Ctrl-Left", "ab", 3, false, kLeft, true},
    {"Ctrl-Right", "i", kStr5, "ab", 3, "Ctrl-Right", "ab", 3, false, kRight, true},
    {"Tab is Right as an ordinary key", "i", kStr5, "ab", 3, "Tab", "ab", 3, false, kRight, false},
    {"Esc", "i", kStr5, "ab", 1, "'x' Esc", "xab", 2, true, kEsc, false},
    {"an exit key", "i", kStr5, "ab", 1, "F1", "ab", 1, false, kF1, true},
    {"other extended keys are ignored", "i", kStr5, "ab", 1, "F2 Up Home", "ab", 1, false, -1, false},
    {"the time over ends it when 0 is an exit key", "i", kStr5, "ab", 1, "Time", "ab", 1, false, 0, false},
    // Deleting.
    {"Del removes at the cursor", "i", kStr5, "abc", 2, "Del", "ac", 2, true, -1, false},
    {"Del past the field does nothing", "is", kStr3, "", 1, "'abc' Del", "abc", 4, true, -1, false},
    {"Backspace removes before the cursor", "i", kStr5, "abc", 3, "Backspace", "ac", 2, true, -1, false},
    {"Backspace on the first position does nothing", "i", kStr5, "abc", 1, "Backspace", "abc", 1, false, -1,
     false},
    // Character sets and case.
    {"letters in an integer field click", "i", kInt5, "", 1, "'1a2'", "12", 3, true, -1, false, 1},
    {"a minus sign between digits is accepted", "i", kInt5, "12", 2, "'-'", "1-2", 3, true, -1, false},
    {"a real takes the point", "i", {6, R}, "", 1, "'-9.5x'", "-9.5", 5, true, -1, false, 1},
    {"a date takes points, not slashes", "i", {8, D}, "", 1, "'1/2.95'", "12.95", 6, true, -1, false, 1},
    {"a byte takes digits only", "i", {3, B}, "", 1, "'-7'", "7", 2, true, -1, false, 1},
    {"strings take Cyrillic, not box characters", "i", kStr5, "", 1, "'Ёж─я'", "Ёжя", 4, true, -1, false, 1},
    {"control characters click", "i", kStr5, "", 1, "Ctrl-A", "", 1, false, -1, false, 1},
    {"upper-cased when the field asks", "i", {5, S, true}, "", 1, "'ёжz'", "ЁЖZ", 4, true, -1, false},
    {"Ins: overwrite", "i", kStr5, "abc", 1, "Ins 'x'", "xbc", 2, true, -1, false, 0, ""},
    // The line of a text window.
    {"text window: a full line clicks when inserting", "i", kWin5, "abcde", 3, "'x'", "abcde", 3, false, -1,
     false, 1},
    {"text window: a full line is overwritten", "", kWin5, "abcde", 3, "'x'", "abxde", 4, true, -1, false},
    {"text window: no advance at the end", "i", kWin5, "abcd", 5, "'e'", "abcde", 6, true, -1, false},
    {"text window: a character past the end wraps", "i", kWin5, "abcd", 5, "'e' 'f'", "abcde", 6, true,
     'f' + 256, false},
    {"text window: the wrap key is upper-cased",
     "i",
     {5, S, true, true},
     "ABCDE",
     6,
     "'ж'",
     "ABCDE",
     6,
     true,
     0x86 + 256,
     false},
    {"text window: with STAY_IN_FIELD past the end clicks", "is", kWin5, "abcde", 6, "'f'", "abcde", 6, false,
     -1, false, 1},
    {"text window: Backspace on the first position", "i", kWin5, "ab", 1, "Backspace", "ab", 1, false,
     kBackspace, false},
    {"text window: Del after the text", "i", kWin5, "ab", 3, "Del", "ab", 3, false, kDel, true},
    {"text window: Del in the text", "i", kWin5, "ab", 2, "Del", "a", 2, true, -1, false},
    {"text window: no clearing on the first key", "ic", kWin5, "ab", 1, "'x'", "xab", 2, true, -1, false},
};

TEST(LineEditor, KeysGiveStates) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case, because Ins and Alt-F change the settings through apply.
    EditorSettings settings = settings_of(c.settings);
    ui::KeySet exit_keys{kF1};
    // Key 0 ends the edit only in the case whose description contains "time over", so changing
    // that wording changes the test. The case with the ignored time-out avoids the phrase on
    // purpose of its result: there 0 must not end anything.
    if (std::string_view(c.what).find("time over") != std::string_view::npos) exit_keys.add(0);
    // The text is converted first, so that one byte is one column and the width and position count
    // letters, not UTF-8 bytes.
    LineEditor editor(platform::utf8_to_cp866(c.text), c.position, c.field, exit_keys);
    int clicks = 0;
    for (const platform::Key& k : editor_test::keys_of(c.keys)) {
      // Keys left over after the end would mean that the edit ended too early. The assertion
      // leaves the whole test, so later cases do not run.
      ASSERT_FALSE(editor.ended()) << "a key after the end";
      if (editor.apply(k, settings) == LineEditor::Step::click) ++clicks;
    }
    // The text is kept padded with blanks to the full width, which is why the comparison below
    // trims it.
    EXPECT_EQ(editor.text().size(), static_cast<std::size_t>(editor.width()));
    EXPECT_EQ(platform::cp866_to_utf8(support::trimmed_right(editor.text())), c.want_text);
    EXPECT_EQ(editor.position(), c.want_position);
    EXPECT_EQ(editor.changed(), c.want_changed);
    EXPECT_EQ(editor.ended(), c.want_key >= 0);
    // The key and its flag are compared only for an edit that has ended; -1 in the table says that
    // there is none yet.
    if (c.want_key >= 0) {
      EXPECT_EQ(editor.key(), c.want_key);
      EXPECT_EQ(editor.extended(), c.want_extended);
    }
    EXPECT_EQ(clicks, c.want_clicks);
    // The two settings that keys can switch are compared, insert by Ins and stay by Alt-F;
    // clear_on_type is not.
    const EditorSettings want = settings_of(c.want_settings ? c.want_settings : c.settings);
    EXPECT_EQ(settings.insert_mode, want.insert_mode);
    EXPECT_EQ(settings.stay_in_field, want.stay_in_field);
  }
}

TEST(LineEditor, WidthAndPositionAreKeptInRange) {
  EditorSettings settings;
  // Width 120 and position 200 are both too large. The width is limited first and the position
  // then to one past it, the place of a waiting cursor.
  const LineEditor wide(std::string(100, 'a'), 200, {120, S}, {});
  EXPECT_EQ(wide.width(), ui::kMaxLineWidth);
  EXPECT_EQ(wide.position(), ui::kMaxLineWidth + 1);
  // Width 0 becomes 1, so abc is cut to its first letter, and position 0 becomes 1.
  LineEditor narrow("abc", 0, {0, S}, {});
  EXPECT_EQ(narrow.text(), "a");
  EXPECT_EQ(narrow.position(), 1);
  // One character fills this field, so it is stored and the edit ends at once by the automatic
  // advance, which the default settings leave on.
  EXPECT_EQ(narrow.apply({'x', false}, settings), LineEditor::Step::ended);
  EXPECT_EQ(narrow.text(), "x");
}

}  // namespace
