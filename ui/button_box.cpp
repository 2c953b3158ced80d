#include <algorithm>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/russian_layout.h"
#include "support/case.h"
#include "ui/box_text.h"
#include "ui/boxes.h"
#include "ui/cursor.h"
#include "ui/draw.h"
#include "ui/keyboard.h"
#include "ui/screen_state.h"

namespace ui {
namespace {

using platform::TextScreen;

// With two frame rows, a blank row and the button row, 21 text rows fill the 25-row screen
// exactly; more would leave the clamp of y1 an upper bound below 1.
constexpr int kBoxLines = 21;
constexpr int kLineLength = 78;
constexpr int kButtons = 10;

struct ButtonRow {
  int x1 = 0, x2 = 0, row = 0;  // the box's left and right columns; the buttons' screen row
  // Both vectors are indexed from 1 like the labels; element 0 is unused.
  std::vector<int> positions;   // p(i): inner column of the cell before button i's text
  std::vector<int> lengths;

  void paint(int i, std::uint8_t colour) const {
    // The bar covers the label and a cell on either side, held inside the frame when the buttons
    // are wider than the box.
    const int from = x1 + positions[i];
    PAINT_ROW(colour, static_cast<std::uint8_t>(std::max(from, x1 + 1)),
              static_cast<std::uint8_t>(std::min(from + lengths[i] + 1, x2 - 1)),
              static_cast<std::uint8_t>(row));
  }
};

// The first button whose label starts with the capital letter, or -1.
int button_with_letter(const support::StringTable& labels, char capital) {
  for (int i = 1; i <= labels.count(); ++i) {
    const std::string_view label = labels.get(i);
    if (!label.empty() && support::UPCASE_CHAR(label.front()) == capital) return i;
  }
  return -1;
}

}  // namespace

std::uint8_t BUTTON_BOX(std::uint8_t y, std::uint8_t box_colour, std::uint8_t sel_colour,
                        std::string_view title, std::string_view text, std::string_view buttons,
                        std::uint8_t default_button) {
  if (IS_GRAPHICS_MODE()) ERROR_BOX("Включите ключ $usegraph"_cp);
  PUSH_SCREEN();
  PUSH_WINDOW();
  FULL_WINDOW();
  HIDE_CURSOR();

  const support::StringTable lines = box_rows(text, kBoxLines, kLineLength);
  const support::StringTable labels = split_lines(buttons, kButtons, kLineLength);
  const int n = lines.count();
  const int m = labels.count();
  const int longest = longest_entry(lines, 1, n);
  // The buttons' extent: each button with a cell either side, three cells between buttons.
  // Counted over the buttons kept, so a list cut to ten stays centred.
  int button_width = 2 * m + (m - 1);
  for (int i = 1; i <= m; ++i) button_width += static_cast<int>(labels.get(i).size());

  // The 2 added leaves a blank cell at each side until the 78 limit is reached; a longer title can
  // widen the box too.
  const int w = std::min(
      std::max(std::min(std::max(longest, button_width) + 2, kLineLength), static_cast<int>(title.size())),
      kLineLength);
  const int x1 = (78 - w) / 2 + 1;
  const int x2 = x1 + w + 1;
  int y1 = y != 0 ? y : (21 - n) / 2 + 1;
  y1 = std::clamp(y1, 1, TextScreen::kRows - (n + 3));  // a box asked for too low moves up
  const int y2 = y1 + n + 3;

  draw_text_box(x1, y1, x2, y2, box_colour, title, lines);

  ButtonRow row{x1, x2, y1 + n + 2, {}, {}};
  row.positions.resize(m + 1);
  row.lengths.resize(m + 1);
  for (int i = 1; i <= m; ++i) {
    row.lengths[i] = static_cast<int>(labels.get(i).size());
    // For "Да/Нет" button_width is 10; in a box with w = 22 the positions are 7 and 12, leaving 6
    // blank cells at either end.
    row.positions[i] = i == 1 ? (w - button_width) / 2 + 1 : row.positions[i - 1] + row.lengths[i - 1] + 3;
    put_clipped(x1 + row.positions[i] + 1, row.row, labels.get(i), box_colour, x1 + 1, x2 - 1);
  }

  // A default of 0 becomes the first button and one past the end the last; the clamp needs at
  // least one label.
  int choice = std::clamp(static_cast<int>(default_button), 1, m);
  row.paint(choice, sel_colour);
  auto move_to = [&](int next) {
    // The old button is repainted before choice changes, since choice is the only record of which
    // one is lit.
    row.paint(choice, box_colour);
    choice = next;
    row.paint(choice, sel_colour);
  };

  // -1 means no answer yet. button_with_letter returns the same value for no match, so an unknown
  // letter just waits for the next key.
  int result = -1;
  while (result < 0) {
    const platform::Key k = read_key();
    if (k.extended) {
      if (k.code == platform::scan::kLeft) move_to(choice == 1 ? m : choice - 1);
      if (k.code == platform::scan::kRight) move_to(choice == m ? 1 : choice + 1);
      // Extended codes stop here, so that a scan code is not taken for a typed character.
      continue;
    }
    if (k.code == platform::ascii::kEnter) {
      result = choice;
    } else if (k.code == platform::ascii::kEsc) {
      result = 0;
    } else {
      // The letter typed, else the Russian letter on its key: with the Latin layout on,
      // "l" still answers "Да".
      const char typed = static_cast<char>(k.code);
      result = button_with_letter(labels, support::UPCASE_CHAR(typed));
      const std::uint8_t at_key = platform::cyrillic_at_key(typed);
      // The typed character has priority. The layout's letter is compared without upcasing, so it
      // has to be a capital already.
      if (result < 0 && at_key != 0) result = button_with_letter(labels, static_cast<char>(at_key));
    }
  }

  POP_WINDOW();
  POP_SCREEN();
  SHOW_CURSOR();
  return static_cast<std::uint8_t>(result);
}

bool ASK_YES_NO(std::string_view question, bool default_yes) {
  // The leading "/" starts the question on the box's second line. Esc returns 0, which counts as
  // "no" here.
  return BUTTON_BOX(0, 0x4F, 0x0F, " Предупреждение "_cp, "/" + std::string(question), "Да/Нет"_cp,
                    default_yes ? 1 : 2) == 1;
}

int ASK_YES_NO_ESC(std::string_view question, bool default_yes) {
  switch (BUTTON_BOX(0, 0x4F, 0x07, " Предупреждение "_cp, "/" + std::string(question), "Да/Нет"_cp,
                     default_yes ? 1 : 2)) {
    case 1: return 1;
    case 2: return -1;
    default: return 0;
  }
}

bool CONFIRM_EXIT() { return ASK_YES_NO("Подтвердите выход "_cp, true); }

namespace {

bool ask_delete(std::string_view what, bool default_yes) {
  return ASK_YES_NO(std::string("Удалять "_cp) + std::string(what.substr(0, 79)) + "?", default_yes);
}

}  // namespace

bool CONFIRM_DELETE(std::string_view what) { return ask_delete(what, true); }

bool CONFIRM_DELETE_ALL(std::string_view what) { return ask_delete(what, false); }

int CONFIRM_SAVE() {
  PUSH_SCREEN();
  const int answer = ASK_YES_NO_ESC("Данные изменены. Записывать их "_cp, true);
  POP_SCREEN();
  return answer;
}

}  // namespace ui
