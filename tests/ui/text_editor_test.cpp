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

// Rows are filled by position and may stop after want_changed, the last field without a default. A
// new field therefore belongs at the end with a default, or the values in existing rows shift.
struct Case {
  const char* what;
  Lines lines;
  TextLayout layout;
  int current;
  // Key names separated by spaces, with typed characters in single quotes. An empty string checks
  // the state right after construction.
  const char* keys;
  // While editing goes on there is at least one line, so Ctrl-Y on the only line leaves {""}.
  // Leaving with a changed text drops outer blanks and empty lines, so an emptied text ends as {}.
  Lines want;  // the stored lines
  // Line and column count from 1, top from 0 as the number of lines above the window. The column
  // can be one past the width: End on a full line of 8 gives 9.
  int want_current, want_top, want_column;
  // After leaving, this compares texts, not key presses: typing 'x' and deleting it again is no
  // change.
  bool want_changed;
  // The code the editor reports on leaving. Tab and Shift-Tab end it with 77 and 75 although
  // neither is in the exit set.
  int want_key = kStillEditing;
  int want_refused = 0;  // clicks and beeps
  bool stay_in_field = false;
};

// The numbers are the most lines the text may have, the rows in the window and the line width. Two
// lines make kTwoLines full, which blocks wrapping and splitting; two rows make kTall scroll on
// the second Down.
const TextLayout k8{20, 3, 8}, kTwoLines{2, 3, 8}, kTall{20, 2, 8};

// In the first row "aaa bbb" takes 'c' as its eighth character; 'd' would be the ninth, so "bbbc"
// moves down and becomes "bbbcd" with the cursor at 6. In the long join, "abcd" and "efghijk" make
// 11 characters: 8 stay, "ijk" goes below, and the cursor stands at the seam, column 5.
const Case kCases[] = {
    // Word wrap.
    {"a character past the end moves the last word down",
     {"aaa bbb"},
     k8,
     1,
     "End 'cd'",
     {"aaa", "bbbcd"},
     2,
     0,
     6,
     true},
    {"a line-long word cannot be wrapped",
     {"abcdefgh"},
     k8,
     1,
     "End 'x'",
     {"abcdefgh"},
     1,
     0,
     9,
     false,
     kStillEditing,
     1},
    {"after a space at the end the character starts the new line",
     {"abcdefg"},
     k8,
     1,
     "End ' x'",
     {"abcdefg", "x"},
     2,
     0,
     2,
     true},
    {"a space past the end opens an empty line",
     {"abcdefgh"},
     k8,
     1,
     "End ' '",
     {"abcdefgh", ""},
     2,
     0,
     1,
     true},
    {"no wrap in a full text",
     {"a", "aaa bbbb"},
     kTwoLines,
     2,
     "End 'x'",
     {"a", "aaa bbbb"},
     2,
     0,
     9,
     false,
     kStillEditing,
     1},
    {"STAY_IN_FIELD on: the cursor waits after the line and clicks",
     {"aaa bbbb"},
     k8,
     1,
     "End 'x'",
     {"aaa bbbb"},
     1,
     0,
     9,
     false,
     kStillEditing,
     1,
     true},
    {"inserting into a full line clicks",
     {"aaa bbbb"},
     k8,
     1,
     "Right 'x'",
     {"aaa bbbb"},
     1,
     0,
     2,
     false,
     kStillEditing,
     1},
    // Enter.
    {"Enter with insert on splits the line at the column",
     {"abcdef", "z"},
     k8,
     1,
     "Right Right Right Enter",
     {"abc", "def", "z"},
     2,
     0,
     1,
     true},
    {"Enter with insert off only moves to the next line",
     {"abcdef", "z"},
     k8,
     1,
     "Ins Right Right Right Enter Ins",
     {"abcdef", "z"},
     2,
     0,
     1,
     false},
    {"Enter at the end opens an empty line", {"ab"}, k8, 1, "End Enter", {"ab", ""}, 2, 0, 1, true},
    {"Enter does not split a full text",
     {"ab", "cd"},
     kTwoLines,
     1,
     "Right Enter",
     {"ab", "cd"},
     2,
     0,
     1,
     false},
    {"Enter on the last line stays there", {"ab"}, k8, 1, "Ins End Enter Ins", {"ab"}, 1, 0, 1, false},
    // Ctrl-Y, joining.
    {"Ctrl-Y deletes the current line", {"a", "b", "c"}, k8, 2, "Ctrl-Y", {"a", "c"}, 2, 0, 1, true},
    {"Ctrl-Y on the last line", {"a", "b"}, k8, 2, "Right Ctrl-Y", {"a"}, 1, 0, 1, true},
    {"Ctrl-Y empties the only line", {"abc"}, k8, 1, "Ctrl-Y", {""}, 1, 0, 1, true},
    {"Backspace at column 1 joins to the previous line",
     {"abc", "def"},
     k8,
     2,
     "Backspace",
     {"abcdef"},
     1,
     0,
     4,
     true},
    {"a joined line longer than the width keeps the rest below",
     {"abcd", "efghijk"},
     k8,
     2,
     "Backspace",
     {"abcdefgh", "ijk"},
     1,
     0,
     5,
     true},
    {"Backspace at column 1 of the first line does nothing",
     {"abc"},
     k8,
     1,
     "Backspace",
     {"abc"},
     1,
     0,
     1,
     false},
    {"Del after the end joins the next line", {"abc", "def"}, k8, 1, "End Del", {"abcdef"}, 1, 0, 4, true},
    {"Del after the end of the last line does nothing", {"abc"}, k8, 1, "End Del", {"abc"}, 1, 0, 4, false},
    // Moving.
    {"Down scrolls at the window's edge",
     {"1", "2", "3", "4", "5"},
     kTall,
     1,
     "Down Down",
     {"1", "2", "3", "4", "5"},
     3,
     1,
     1,
     false},
    {"Up scrolls back",
     {"1", "2", "3", "4", "5"},
     kTall,
     1,
     "Down Down Down Up Up Up",
     {"1", "2", "3", "4", "5"},
     1,
     0,
     1,
     false},
    {"Up on the first line stays", {"1", "2"}, kTall, 1, "Up", {"1", "2"}, 1, 0, 1, false},
    {"PgDn, PgUp by a window height",
     {"1", "2", "3", "4", "5"},
     kTall,
     1,
     "PgDn PgDn PgUp",
     {"1", "2", "3", "4", "5"},
     3,
     1,
     1,
     false},
    {"PgDn stops on the last line", {"1", "2", "3"}, kTall, 2, "PgDn", {"1", "2", "3"}, 3, 1, 1, false},
    {"the column stays on Up and Down",
     {"abcdef", "ab"},
     k8,
     1,
     "Right Right Right Down",
     {"abcdef", "ab"},
     2,
     0,
     4,
     false},
    {"Home and End", {"abc  ", "x"}, k8, 1, "End", {"abc  ", "x"}, 1, 0, 4, false},
    {"Home", {"abc"}, k8, 1, "End Home", {"abc"}, 1, 0, 1, false},
    {"Ctrl-End: the last line after its text",
     {"1", "2", "3", "abc"},
     kTall,
     1,
     "Ctrl-End",
     {"1", "2", "3", "abc"},
     4,
     2,
     4,
     false},
    {"Ctrl-Home",
     {"1", "2", "3", "abc"},
     kTall,
     4,
     "Right Ctrl-Home",
     {"1", "2", "3", "abc"},
     1,
     0,
     1,
     false},
    // The start.
    {"the start centres the current line",
     Lines(20, "x"),
     {20, 5, 8},
     10,
     "",
     Lines(20, "x"),
     10,
     7,
     1,
     false},
    {"a current line beyond the text is the last",
     Lines(20, "x"),
     {20, 5, 8},
     50,
     "",
     Lines(20, "x"),
     20,
     15,
     1,
     false},
    {"a negative current line counts by its size",
     {"a", "b", "c"},
     k8,
     -2,
     "",
     {"a", "b", "c"},
     2,
     0,
     1,
     false},
    {"a text without lines gets one", {}, k8, 0, "", {""}, 1, 0, 1, false},
    // Leaving.
    {"Tab leaves with Right", {"ab"}, k8, 1, "Tab", {"ab"}, 1, 0, 1, false, 77},
    {"Shift-Tab leaves with Left", {"ab"}, k8, 1, "'x' Shift-Tab", {"xab"}, 1, 0, 2, true, 75},
    {"an exit key leaves before the window's own meaning",
     {"a", "b"},
     k8,
     1,
     "F2",
     {"a", "b"},
     1,
     0,
     1,
     false,
     60},
    {"Esc leaves only as an exit key", {"ab"}, k8, 1, "Esc F1", {"ab"}, 1, 0, 1, false, 59},
    {"the time over leaves when 0 is an exit key", {"ab"}, k8, 1, "'x' Time", {"xab"}, 1, 0, 2, true, 0},
    {"leaving normalises a changed text",
     {"", "abc  ", "", ""},
     k8,
     2,
     "'x' F1",
     {"xabc"},
     1,
     0,
     2,
     true,
     59},
    {"an unchanged text comes back as it was",
     {"abc  ", ""},
     k8,
     1,
     "Down Up F1",
     {"abc  ", ""},
     1,
     0,
     1,
     false,
     59},
    {"an emptied text reports a change", {"abc"}, k8, 1, "Ctrl-Y F1", {}, 1, 0, 1, true, 59},
    {"an empty text left empty reports none", {}, k8, 1, "'x' Ctrl-Y F1", {}, 1, 0, 1, false, 59},
    {"a line typed back as it was is no change",
     {"ab"},
     k8,
     1,
     "'x' Left Del F1",
     {"ab"},
     1,
     0,
     1,
     false,
     59},
    {"typed letters upper-cased", {""}, {20, 3, 8, true}, 1, "'ёж' F1", {"ЁЖ"}, 1, 0, 3, true, 59},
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
