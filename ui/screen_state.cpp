/*
 * Saves and restores text-screen state as small groups of entries on the toolkit's video stack.
 * PUSH_SCREEN and PUSH_WINDOW write their entries in a fixed order, and the matching pops read
 * them in reverse, checking the size of each. The groups carry no tag, so callers must nest pushes
 * and pops strictly.
 */
#include "ui/screen_state.h"

#include <array>
#include <span>

#include "platform/cp866.h"
#include "platform/platform.h"
#include "support/fatal.h"
#include "ui/toolkit.h"

namespace ui {
namespace {

using platform::TextScreen;

bool push_byte(VideoStack& stack, std::uint8_t b) { return stack.push(std::span<const std::uint8_t>(&b, 1)); }

// Pops one entry into `destination`; its size, or nothing when the stack was empty (then the
// caller's "ran empty" flag is set).
std::size_t pop_into(VideoStack& stack, std::span<std::uint8_t> destination, bool& ran_empty) {
  // An empty stack gives no size and raises the flag. The flag is never cleared here, so one
  // variable can gather the outcome of several pops.
  auto size = stack.pop(destination);
  if (!size) {
    ran_empty = true;
    return 0;
  }
  return *size;
}

// Turns 1-based coordinates into 0-based bytes: corner (80, 25) becomes {79, 24}. POP_WINDOW adds
// the 1 back.
std::array<std::uint8_t, 2> corner_word(int x, int y) {
  return {static_cast<std::uint8_t>(x - 1), static_cast<std::uint8_t>(y - 1)};
}

}  // namespace

std::uint16_t SCREEN_BYTES() { return 2 * TextScreen::kColumns * TextScreen::kRows; }

bool IS_GRAPHICS_MODE() { return false; }

void FULL_WINDOW() { platform::current().screen.set_window(1, 1, TextScreen::kColumns, TextScreen::kRows); }

void PUSH_SCREEN() {
  TextScreen& s = platform::current().screen;
  VideoStack& stack = toolkit().video_stack;
  bool failed = false;
  // The |= form does not short-circuit: each push is attempted even after a failure, and one check
  // at the end covers all four.
  failed |= !push_byte(stack, static_cast<std::uint8_t>(s.wherey()));
  failed |= !push_byte(stack, static_cast<std::uint8_t>(s.wherex()));
  failed |= !push_byte(stack, s.text_attr);
  failed |= !stack.push(std::span<const std::uint8_t>(s.video().data(), SCREEN_BYTES()));
  if (failed) support::fatal_error_noreturn("Нет памяти для экрана!"_cp);
}

void POP_SCREEN() {
  TextScreen& s = platform::current().screen;
  VideoStack& stack = toolkit().video_stack;
  bool ran_empty = false;
  std::uint8_t colour = 0, column = 0, row = 0;
  // The image was pushed last, so it comes off first, straight into video memory without a second
  // buffer.
  const std::size_t image =
      pop_into(stack, std::span<std::uint8_t>(s.video().data(), SCREEN_BYTES()), ran_empty);
  const std::size_t colour_size = pop_into(stack, std::span<std::uint8_t>(&colour, 1), ran_empty);
  const std::size_t column_size = pop_into(stack, std::span<std::uint8_t>(&column, 1), ran_empty);
  const std::size_t row_size = pop_into(stack, std::span<std::uint8_t>(&row, 1), ran_empty);
  if (ran_empty) support::fatal_error_noreturn("Видеостек исчерпан!"_cp);
  // A group of the other kind is noticed by its sizes: a 2-byte window corner is not a 4000-byte
  // image.
  if (image != SCREEN_BYTES() || colour_size != 1 || column_size != 1 || row_size != 1)
    support::fatal_error_noreturn("В видеостек клали что-то не то!"_cp);
  s.text_attr = colour;
  // To get both groups back, push the screen before the window. POP_WINDOW then runs first, and
  // this call overrides the cursor position it leaves.
  s.gotoxy(column, row);
}

void PUSH_WINDOW() {
  TextScreen& s = platform::current().screen;
  VideoStack& stack = toolkit().video_stack;
  const auto upper_left = corner_word(s.window_left(), s.window_top());
  const auto lower_right = corner_word(s.window_right(), s.window_bottom());
  bool failed = !stack.push(upper_left);
  failed |= !stack.push(lower_right);
  if (failed) support::fatal_error_noreturn("Нет памяти для ОКНА!"_cp);
}

void POP_WINDOW() {
  TextScreen& s = platform::current().screen;
  VideoStack& stack = toolkit().video_stack;
  bool ran_empty = false;
  std::array<std::uint8_t, 2> lower_right{}, upper_left{};
  const std::size_t lr = pop_into(stack, lower_right, ran_empty);
  const std::size_t ul = pop_into(stack, upper_left, ran_empty);
  if (ran_empty) support::fatal_error_noreturn("Видеостек исчерпан!"_cp);
  if (lr != 2 || ul != 2) support::fatal_error_noreturn("В видеостек клали что-то не то!"_cp);
  s.set_window(upper_left[0] + 1, upper_left[1] + 1, lower_right[0] + 1, lower_right[1] + 1);
}

}  // namespace ui
