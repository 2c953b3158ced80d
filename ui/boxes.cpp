#include "ui/boxes.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "platform/platform.h"
#include "support/error_text.h"
#include "support/numbers.h"
#include "ui/box_text.h"
#include "ui/cursor.h"
#include "ui/draw.h"
#include "ui/keyboard.h"
#include "ui/screen_state.h"
#include "ui/sound.h"

namespace ui {
namespace {

using platform::TextScreen;

constexpr std::size_t kMessageWidth = 76;
constexpr int kBoxLines = 21;
constexpr int kBoxLineLength = 78;
constexpr int kMessageRow = 11;
// The error and warning boxes grow down from row 11 and move up once they reach the bottom
// row; the message fills at most the rows of the screen inside a frame.
constexpr std::size_t kMessageRows = platform::TextScreen::kRows - 2;

// The box of the error and warning boxes: as wide as the message, on rows 11..13 when it
// fits one row. A longer message is continued on further rows of the full width (76), the
// box growing downwards, so a path in it is readable whole.
void draw_message_box(std::string_view msg, std::uint8_t colour, std::string_view title) {
  const std::vector<std::string> rows = continued_rows(msg, kMessageWidth, kMessageRows);
  const int n = static_cast<int>(rows.front().size());  // one row at least
  const int x1 = (76 - n) / 2 + 1;
  const int x2 = x1 + n + 3;
  const int k = static_cast<int>(rows.size());
  const int y2 = std::min(kMessageRow + k + 1, TextScreen::kRows);
  const int y1 = y2 - k - 1;
  BEEP_ERROR();
  FULL_WINDOW();
  TextScreen& s = platform::current().screen;
  s.text_attr = colour;
  FRAME_DOUBLE(x1, y1, x2, y2, colour, colour, title);
  for (int i = 0; i < k; ++i)
    put_clipped(x1 + 1, y1 + 1 + i, " " + rows[static_cast<std::size_t>(i)] + " ", colour, x1 + 1, x2 - 1);
}

}  // namespace

void ERROR_BOX(std::string_view msg) {
  Toolkit& t = toolkit();
  if (t.error_mode != ErrorMode::normal) {
    t.error_flag = true;
    // The warning box itself may fail (no memory to save the screen): that error must not
    // open another warning box.
    if (t.error_mode == ErrorMode::warning && !t.error_warning_open) {
      struct Open {
        bool& flag;
        explicit Open(bool& f) : flag(f) { flag = true; }
        ~Open() { flag = false; }
      } open(t.error_warning_open);
      WARNING_BOX(msg);
    }
    return;
  }
  // The screen under the box is not saved: the program is ending.
  draw_message_box(msg, t.adapter.colour ? 0x0C : 0x4F, "ОШИБКА"_cp);
  HIDE_CURSOR();
  WAIT_ANY_KEY();
  SHOW_CURSOR();
  platform::current().screen.text_attr = kPlainColour;
  throw support::ProgramExit{std::string(msg)};
}

void WARNING_BOX(std::string_view msg) {
  PUSH_SCREEN();
  draw_message_box(msg, 0x4F, "ПРЕДУПРЕЖДЕНИЕ"_cp);
  HIDE_CURSOR();
  WAIT_ANY_KEY();
  SHOW_CURSOR();
  POP_SCREEN();
}

void MESSAGE_BOX(std::uint8_t y, std::uint8_t x, std::uint8_t colour, std::string_view title,
                 std::string_view text) {
  PUSH_WINDOW();
  FULL_WINDOW();
  const support::StringTable lines = box_rows(text, kBoxLines, kBoxLineLength);
  const int n = lines.count();
  const int longest = longest_entry(lines, 1, n);
  // A title wider than the screen allows is not shown by the frame; the box stays inside.
  const int w = std::min(std::max(std::min(longest + 2, kBoxLineLength), static_cast<int>(title.size())),
                         kBoxLineLength);
  int x1 = x != 0 ? x : (76 - w) / 2 + 1;
  int y1 = y != 0 ? y : (21 - n) / 2 + 1;
  // A box placed partly off the screen (or centred at full width) is moved inside it.
  x1 = std::clamp(x1, 1, TextScreen::kColumns - (w + 1));
  y1 = std::clamp(y1, 1, TextScreen::kRows - (n + 1));
  const int x2 = x1 + w + 1;
  const int y2 = y1 + n + 1;

  draw_text_box(x1, y1, x2, y2, colour, title, lines);
  POP_WINDOW();
}

void CTRL_BREAK_EXIT(std::uint8_t row, const ExitReason& reason) {
  if (reason.exit_code == 0) return;
  // Nothing of the screen is pending here: every write is in the screen buffer already.
  std::string text;
  if (reason.exit_code == support::run_time::kCtrlBreak) {
    text = "Программа прервана по Ctrl-Break"_cp;
  } else {
    text = std::string("Ошибка "_cp) + support::ERROR_TEXT(reason.exit_code) +
           std::string("//По адресу "_cp) + support::ADDR_TEXT(reason.error_segment, reason.error_offset);
  }
  MESSAGE_BOX(row, 0, 0x4F, "", text);
}

ErrorModeScope::ErrorModeScope(ErrorMode mode) : previous_(toolkit().error_mode) {
  toolkit().error_mode = mode;
  toolkit().error_flag = false;
}

ErrorModeScope::~ErrorModeScope() { toolkit().error_mode = previous_; }

BoxErrorReporter::BoxErrorReporter() : scope_(*this) {}

void BoxErrorReporter::fatal(std::string_view message) { ERROR_BOX(message); }

void BoxErrorReporter::warning(std::string_view message) { WARNING_BOX(message); }

}  // namespace ui
