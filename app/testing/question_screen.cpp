#include "app/testing/question_screen.h"

#include <algorithm>
#include <array>

#include "ui/box_text.h"
#include "ui/menu_layout.h"
#include "ui/multiline_menu.h"

namespace app {
namespace {

constexpr std::int16_t kTopBorderRow = 6;
constexpr std::int16_t kMaxRows = 20;

// MULTILINE_MENU's item starts: the first line of each variant, then one past the last line.
std::array<std::int16_t, kMaxVariants + 1> item_starts(const QuestionLayout& q) {
  std::array<std::int16_t, kMaxVariants + 1> starts{};
  for (int i = 0; i <= q.variants; ++i)
    starts[static_cast<std::size_t>(i)] =
        static_cast<std::int16_t>(q.variant_start[static_cast<std::size_t>(i) + 1]);
  return starts;
}

void run_menu(const QuestionReader& r, const TestColours& colours, ui::MultilineMode mode,
              const ui::KeySet& exit_keys, std::span<bool> marks, std::int16_t& sel, std::uint16_t& key,
              bool& extended) {
  const QuestionLayout& q = r.layout();
  const auto starts = item_starts(q);
  std::int16_t top = 0;
  ui::MULTILINE_MENU(
      {.lines = r.display_lines(),
       .count = static_cast<std::int16_t>(q.variants),
       .starts = std::span<const std::int16_t>(starts.data(), static_cast<std::size_t>(q.variants) + 1),
       .marks = marks},
      exit_keys, colours.menu, {.max_rows = kMaxRows, .y = kTopBorderRow}, mode, sel, top, key, extended);
}

}  // namespace

void draw_question(const QuestionReader& question, const TestColours& colours, std::span<bool> marks,
                   std::int16_t sel) {
  std::uint16_t key = 0;
  bool extended = false;
  run_menu(question, colours, ui::MultilineMode::draw_only, {}, marks, sel, key, extended);
}

platform::Key ask_question(const QuestionReader& question, const TestColours& colours,
                           const ui::KeySet& exit_keys, std::span<bool> marks, std::int16_t& sel) {
  std::uint16_t key = 0;
  bool extended = false;
  run_menu(question, colours, ui::MultilineMode::interactive, exit_keys, marks, sel, key, extended);
  return {static_cast<std::uint8_t>(key), extended};
}

ScreenCell first_variant_cell(const QuestionReader& question) {
  // The menu's own placement: its width from the longest line, its item rows, centred. A
  // question has at most 16 lines, so the box never has to move up from row 6.
  const QuestionLayout& q = question.layout();
  const int text_lines = q.variant_start[1] - 1;
  const int last_line = q.variant_start[static_cast<std::size_t>(q.variants) + 1] - 1;
  const int width = std::max(ui::longest_entry(question.display_lines(), 1, last_line) + 2, 1);
  const int rows = std::min(last_line - text_lines, static_cast<int>(kMaxRows));
  ui::MenuPlace place;
  if (!ui::place_menu(width, std::max(rows, 1), kTopBorderRow, 0, place)) return {};
  return {place.x + 1, place.y + text_lines + 1};
}

}  // namespace app
