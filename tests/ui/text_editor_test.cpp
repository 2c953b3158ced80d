// The text window's editing rules as a table: a text, the keys, the text they leave.
#include "ui/text_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp866.h"
#include "tests/ui/editor_keys.h"

namespace {

using Lines = std::vector<std::string>;
using ui::EditorSettings;
using ui::TextEditor;
using ui::TextLayout;

// Negative because 0 is a real result: it is the key reported when the time runs out.
constexpr int kStillEditing = -1;

// The editor works on CP866, where a character is one byte, so widths and columns count letters.
// The table is written in UTF-8 and has to be converted on both sides of a comparison.
Lines cp866(const Lines& utf8) {
  Lines out;
  for (const auto& l : utf8) out.push_back(platform::utf8_to_cp866(l));
  return out;
}

// The numbers are the most lines the text may have, the rows in the window and the line width. Two
// lines make kTwoLines full, which blocks wrapping and splitting; two rows make kTall scroll on
// the second Down.
const TextLayout k8{20, 3, 8}, kTwoLines{2, 3, 8}, kTall{20, 2, 8};

// A row names what differs from a window of eight columns started on line 1 and left, still
// editing and unchanged, on a line of its first screenful.
struct Case {
  const char* what;
  Lines lines;
  TextLayout layout = k8;
  int current = 1;
  const char* keys;
  Lines want;  // the stored lines
  int want_current, want_top = 0, want_column;
  bool want_changed = false;
  // The code the editor reports on leaving. Tab and Shift-Tab end it with 77 and 75 although
  // neither is in the exit set.
  int want_key = kStillEditing;
  int want_refused = 0;  // clicks and beeps
  bool stay_in_field = false;
};

const Case kCases[] = {
    // Word wrap.
    {.what = "a character past the end moves the last word down",
     .lines = {"aaa bbb"},
     .keys = "End 'cd'",
     .want = {"aaa", "bbbcd"},
     .want_current = 2,
     .want_column = 6,
     .want_changed = true},
    {.what = "a line-long word cannot be wrapped",
     .lines = {"abcdefgh"},
     .keys = "End 'x'",
     .want = {"abcdefgh"},
     .want_current = 1,
     .want_column = 9,
     .want_refused = 1},
    {.what = "after a space at the end the character starts the new line",
     .lines = {"abcdefg"},
     .keys = "End ' x'",
     .want = {"abcdefg", "x"},
     .want_current = 2,
     .want_column = 2,
     .want_changed = true},
    {.what = "a space past the end opens an empty line",
     .lines = {"abcdefgh"},
     .keys = "End ' '",
     .want = {"abcdefgh", ""},
     .want_current = 2,
     .want_column = 1,
     .want_changed = true},
    {.what = "no wrap in a full text",
     .lines = {"a", "aaa bbbb"},
     .layout = kTwoLines,
     .current = 2,
     .keys = "End 'x'",
     .want = {"a", "aaa bbbb"},
     .want_current = 2,
     .want_column = 9,
     .want_refused = 1},
    {.what = "STAY_IN_FIELD on: the cursor waits after the line and clicks",
     .lines = {"aaa bbbb"},
     .keys = "End 'x'",
     .want = {"aaa bbbb"},
     .want_current = 1,
     .want_column = 9,
     .want_refused = 1,
     .stay_in_field = true},
    {.what = "inserting into a full line clicks",
     .lines = {"aaa bbbb"},
     .keys = "Right 'x'",
     .want = {"aaa bbbb"},
     .want_current = 1,
     .want_column = 2,
     .want_refused = 1},
    // Enter.
    {.what = "Enter with insert on splits the line at the column",
     .lines = {"abcdef", "z"},
     .keys = "Right Right Right Enter",
     .want = {"abc", "def", "z"},
     .want_current = 2,
     .want_column = 1,
     .want_changed = true},
    {.what = "Enter with insert off only moves to the next line",
     .lines = {"abcdef", "z"},
     .keys = "Ins Right Right Right Enter Ins",
     .want = {"abcdef", "z"},
     .want_current = 2,
     .want_column = 1},
    {.what = "Enter at the end opens an empty line",
     .lines = {"ab"},
     .keys = "End Enter",
     .want = {"ab", ""},
     .want_current = 2,
     .want_column = 1,
     .want_changed = true},
    {.what = "Enter does not split a full text",
     .lines = {"ab", "cd"},
     .layout = kTwoLines,
     .keys = "Right Enter",
     .want = {"ab", "cd"},
     .want_current = 2,
     .want_column = 1},
    {.what = "Enter on the last line stays there",
     .lines = {"ab"},
     .keys = "Ins End Enter Ins",
     .want = {"ab"},
     .want_current = 1,
     .want_column = 1},
    // Ctrl-Y, joining.
    {.what = "Ctrl-Y deletes the current line",
     .lines = {"a", "b", "c"},
     .current = 2,
     .keys = "Ctrl-Y",
     .want = {"a", "c"},
     .want_current = 2,
     .want_column = 1,
     .want_changed = true},
    {.what = "Ctrl-Y on the last line",
     .lines = {"a", "b"},
     .current = 2,
     .keys = "Right Ctrl-Y",
     .want = {"a"},
     .want_current = 1,
     .want_column = 1,
     .want_changed = true},
    {.what = "Ctrl-Y empties the only line",
     .lines = {"abc"},
     .keys = "Ctrl-Y",
     .want = {""},
     .want_current = 1,
     .want_column = 1,
     .want_changed = true},
    {.what = "Backspace at column 1 joins to the previous line",
     .lines = {"abc", "def"},
     .current = 2,
     .keys = "Backspace",
     .want = {"abcdef"},
     .want_current = 1,
     .want_column = 4,
     .want_changed = true},
    {.what = "a joined line longer than the width keeps the rest below",
     .lines = {"abcd", "efghijk"},
     .current = 2,
     .keys = "Backspace",
     .want = {"abcdefgh", "ijk"},
     .want_current = 1,
     .want_column = 5,
     .want_changed = true},
    {.what = "Backspace at column 1 of the first line does nothing",
     .lines = {"abc"},
     .keys = "Backspace",
     .want = {"abc"},
     .want_current = 1,
     .want_column = 1},
    {.what = "Del after the end joins the next line",
     .lines = {"abc", "def"},
     .keys = "End Del",
     .want = {"abcdef"},
     .want_current = 1,
     .want_column = 4,
     .want_changed = true},
    {.what = "Del after the end of the last line does nothing",
     .lines = {"abc"},
     .keys = "End Del",
     .want = {"abc"},
     .want_current = 1,
     .want_column = 4},
    // Moving.
    {.what = "Down scrolls at the window's edge",
     .lines = {"1", "2", "3", "4", "5"},
     .layout = kTall,
     .keys = "Down Down",
     .want = {"1", "2", "3", "4", "5"},
     .want_current = 3,
     .want_top = 1,
     .want_column = 1},
    {.what = "Up scrolls back",
     .lines = {"1", "2", "3", "4", "5"},
     .layout = kTall,
     .keys = "Down Down Down Up Up Up",
     .want = {"1", "2", "3", "4", "5"},
     .want_current = 1,
     .want_column = 1},
    {.what = "Up on the first line stays",
     .lines = {"1", "2"},
     .layout = kTall,
     .keys = "Up",
     .want = {"1", "2"},
     .want_current = 1,
     .want_column = 1},
    {.what = "PgDn, PgUp by a window height",
     .lines = {"1", "2", "3", "4", "5"},
     .layout = kTall,
     .keys = "PgDn PgDn PgUp",
     .want = {"1", "2", "3", "4", "5"},
     .want_current = 3,
     .want_top = 1,
     .want_column = 1},
    {.what = "PgDn stops on the last line",
     .lines = {"1", "2", "3"},
     .layout = kTall,
     .current = 2,
     .keys = "PgDn",
     .want = {"1", "2", "3"},
     .want_current = 3,
     .want_top = 1,
     .want_column = 1},
    {.what = "the column stays on Up and Down",
     .lines = {"abcdef", "ab"},
     .keys = "Right Right Right Down",
     .want = {"abcdef", "ab"},
     .want_current = 2,
     .want_column = 4},
    {.what = "Home and End",
     .lines = {"abc ", "x"},
     .keys = "End",
     .want = {"abc ", "x"},
     .want_current = 1,
     .want_column = 4},
    {.what = "Home",
     .lines = {"abc"},
     .keys = "End Home",
     .want = {"abc"},
     .want_current = 1,
     .want_column = 1},
    {.what = "Ctrl-End: the last line after its text",
     .lines = {"1", "2", "3", "abc"},
     .layout = kTall,
     .keys = "Ctrl-End",
     .want = {"1", "2", "3", "abc"},
     .want_current = 4,
     .want_top = 2,
     .want_column = 4},
    {.what = "Ctrl-Home",
     .lines = {"1", "2", "3", "abc"},
     .layout = kTall,
     .current = 4,
     .keys = "Right Ctrl-Home",
     .want = {"1", "2", "3", "abc"},
     .want_current = 1,
     .want_column = 1},
    // The start.
    {.what = "the start centres the current line",
     .lines = Lines(20, "x"),
     .layout = {20, 5, 8},
     .current = 10,
     .keys = "",
     .want = Lines(20, "x"),
     .want_current = 10,
     .want_top = 7,
     .want_column = 1},
    {.what = "a current line beyond the text is the last",
     .lines = Lines(20, "x"),
     .layout = {20, 5, 8},
     .current = 50,
     .keys = "",
     .want = Lines(20, "x"),
     .want_current = 20,
     .want_top = 15,
     .want_column = 1},
    {.what = "a negative current line counts by its size",
     .lines = {"a", "b", "c"},
     .current = -2,
     .keys = "",
     .want = {"a", "b", "c"},
     .want_current = 2,
     .want_column = 1},
    {.what = "a text without lines gets one",
     .lines = {},
     .current = 0,
     .keys = "",
     .want = {""},
     .want_current = 1,
     .want_column = 1},
    // Leaving.
    {.what = "Tab leaves with Right",
     .lines = {"ab"},
     .keys = "Tab",
     .want = {"ab"},
     .want_current = 1,
     .want_column = 1,
     .want_key = 77},
    {.what = "Shift-Tab leaves with Left",
     .lines = {"ab"},
     .keys = "'x' Shift-Tab",
     .want = {"xab"},
     .want_current = 1,
     .want_column = 2,
     .want_changed = true,
     .want_key = 75},
    {.what = "an exit key leaves before the window's own meaning",
     .lines = {"a", "b"},
     .keys = "F2",
     .want = {"a", "b"},
     .want_current = 1,
     .want_column = 1,
     .want_key = 60},
    {.what = "Esc leaves only as an exit key",
     .lines = {"ab"},
     .keys = "Esc F1",
     .want = {"ab"},
     .want_current = 1,
     .want_column = 1,
     .want_key = 59},
    {.what = "the time over leaves when 0 is an exit key",
     .lines = {"ab"},
     .keys = "'x' Time",
     .want = {"xab"},
     .want_current = 1,
     .want_column = 2,
     .want_changed = true,
     .want_key = 0},
    {.what = "leaving normalises a changed text",
     .lines = {"", "abc ", "", ""},
     .current = 2,
     .keys = "'x' F1",
     .want = {"xabc"},
     .want_current = 1,
     .want_column = 2,
     .want_changed = true,
     .want_key = 59},
    {.what = "an unchanged text comes back as it was",
     .lines = {"abc ", ""},
     .keys = "Down Up F1",
     .want = {"abc ", ""},
     .want_current = 1,
     .want_column = 1,
     .want_key = 59},
    {.what = "an emptied text reports a change",
     .lines = {"abc"},
     .keys = "Ctrl-Y F1",
     .want = {},
     .want_current = 1,
     .want_column = 1,
     .want_changed = true,
     .want_key = 59},
    {.what = "an empty text left empty reports none",
     .lines = {},
     .keys = "'x' Ctrl-Y F1",
     .want = {},
     .want_current = 1,
     .want_column = 1,
     .want_key = 59},
    {.what = "a line typed back as it was is no change",
     .lines = {"ab"},
     .keys = "'x' Left Del F1",
     .want = {"ab"},
     .want_current = 1,
     .want_column = 1,
     .want_key = 59},
    {.what = "typed letters upper-cased",
     .lines = {""},
     .layout = {20, 3, 8, true},
     .keys = "'ёж' F1",
     .want = {"ЁЖ"},
     .want_current = 1,
     .want_column = 3,
     .want_changed = true,
     .want_key = 59},
};

TEST(TextEditor, KeysGiveTexts) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // Made anew for each row, so a row that presses Ins cannot change how the next one starts.
    EditorSettings settings{true, c.stay_in_field, true};
    // F1, F2 and the time over, in the codes the table expects back in want_key.
    ui::KeySet exit_keys{59, 60, 0};
    if (std::string_view(c.keys).find("F2") != std::string_view::npos) exit_keys.add(80);  // Down
    TextEditor editor(cp866(c.lines), exit_keys, c.layout, c.current);
    int refused = 0;
    for (const platform::Key& k : editor_test::keys_of(c.keys)) {
      // An ASSERT returns from the whole test, so the rows after a failing one are not run. A key
      // that leaves the editor must be the last in its row.
      ASSERT_FALSE(editor.ended()) << "a key after the end";
      const TextEditor::Step step = editor.apply(k, settings);
      // A click and a beep each add one; which of the two sounded is not checked.
      refused += step == TextEditor::Step::click || step == TextEditor::Step::beep;
    }
    EXPECT_EQ(editor.lines(), cp866(c.want));
    EXPECT_EQ(editor.current(), c.want_current);
    EXPECT_EQ(editor.top(), c.want_top);
    EXPECT_EQ(editor.column(), c.want_column);
    EXPECT_EQ(editor.changed(), c.want_changed);
    // key() is read only once the editor has ended; until then the sentinel stands in for it.
    EXPECT_EQ(editor.ended() ? editor.key() : kStillEditing, c.want_key);
    EXPECT_EQ(refused, c.want_refused);
  }
}

// Typed letters sit in the line under edit, padded with spaces to the width of 8, and lines()
// still gives the old text. A row in kCases that types letters must therefore also wrap or leave
// before they can appear in its stored lines.
TEST(TextEditor, TheLineBeingEditedShowsItsTyping) {
  EditorSettings settings;
  TextEditor editor({"ab"}, {}, k8, 1);
  for (const platform::Key& k : editor_test::keys_of("End 'c'")) editor.apply(k, settings);
  EXPECT_EQ(editor.line().text(), "abc     ");
  EXPECT_EQ(editor.lines()[0], "ab") << "stored when the line's editing ends";
}

}  // namespace
