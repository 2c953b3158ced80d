/*
 * Checks that the screen and its window can be put aside on a stack and brought back unchanged. A
 * push adds a group of entries, four for a screen and two for a window, and takes their memory
 * from the harness's budget. Groups must be popped in the reverse order of their pushes. A pop
 * that meets the wrong group or too few entries, or a push without enough memory, ends in a fatal
 * error, which a helper turns into its message.
 */
#include "ui/screen_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/cp866.h"
#include "support/fatal.h"
#include "tests/harness/harness.h"
#include "ui/toolkit.h"

namespace {

using harness::Harness;

// The message of the fatal error that `f` raises, or "" when it raises none.
std::string fatal_message(const std::function<void()>& f) {
  try {
    f();
  } catch (const support::ProgramExit& e) {
    // The fatal error arrives as an exception, so the test goes on after it and can compare the
    // text.
    return e.message;
  }
  return "";
}

class VideoStack : public harness::HarnessTest {
 protected:
  platform::TextScreen& s() { return h.screen(); }
};

TEST_F(VideoStack, ScreenAndWindowGroupsNestAndRestoreEverything) {
  s().text_attr = 0x1E;
  s().write("before");
  s().set_window(10, 5, 40, 15);
  s().gotoxy(3, 4);
  const auto image = s().video();
  // Copies the bytes into an array of its own, so that the clrscr and the writing below cannot
  // alter what the final comparison uses.
  const auto saved = [&] {
    std::array<std::uint8_t, platform::TextScreen::kBytes> a;
    std::copy(image.begin(), image.end(), a.begin());
    return a;
  }();

  ui::PUSH_SCREEN();
  ui::PUSH_WINDOW();
  // Four entries of the screen group and two of the window group.
  EXPECT_EQ(h.toolkit().video_stack.depth(), 6u);
  ui::FULL_WINDOW();
  s().text_attr = 0x4F;
  s().clrscr();
  s().write("after");
  ui::POP_WINDOW();
  ui::POP_SCREEN();

  EXPECT_TRUE(std::equal(saved.begin(), saved.end(), s().video().begin()));
  EXPECT_EQ(s().text_attr, 0x1E);
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ((std::array{s().window_left(), s().window_top(), s().window_right(), s().window_bottom()}),
            (std::array{10, 5, 40, 15}));
  EXPECT_EQ(s().wherex(), 3);
  EXPECT_EQ(s().wherey(), 4);
  EXPECT_TRUE(h.toolkit().video_stack.empty());
  EXPECT_EQ(h.memory().used(), 0u);
}

TEST_F(VideoStack, InnerScreenIsRestoredBeforeOuter) {
  // The second push saves "AB" and the first saves "A", so the pops take away "C" and then "B".
  s().write("A");
  ui::PUSH_SCREEN();
  s().write("B");
  ui::PUSH_SCREEN();
  s().write("C");
  ui::POP_SCREEN();
  EXPECT_EQ(h.row(1).substr(0, 3), "AB ");
  ui::POP_SCREEN();
  EXPECT_EQ(h.row(1).substr(0, 3), "A  ");
}

TEST_F(VideoStack, EntriesAreAreasOfTheStackAndCountAgainstMemory) {
  // Three entries hold one byte and the fourth the screen image. With 8 bytes for a node that is 3
  // * 9 + 4000 + 8 = 4035.
  ui::PUSH_SCREEN();
  // Four entries, each a copy plus its node.
  EXPECT_EQ(h.memory().used(),
            3 * (1 + ui::VideoStack::kNodeBytes) + ui::SCREEN_BYTES() + ui::VideoStack::kNodeBytes);
  ui::POP_SCREEN();
  EXPECT_EQ(h.memory().used(), 0u);
}

struct MisuseCase {
  const char* what;
  std::function<void()> pushes;
  std::function<void()> pop;
  std::string message;
};

// Two windows make four entries, as many as a screen, so depth alone cannot tell them apart and
// the pop must also look at what the entries are. One window leaves two where a screen needs four,
// which is reported as an exhausted stack.
TEST(VideoStackGroups, PopsCheckTheGroupAndTheDepth) {
  const std::string wrong(std::string("В видеостек клали что-то не то!"_cp));
  const std::string empty(std::string("Видеостек исчерпан!"_cp));
  const MisuseCase cases[] = {
      {"screen popped as a window", ui::PUSH_SCREEN, ui::POP_WINDOW, wrong},
      {"two windows popped as a screen",
       [] {
         ui::PUSH_WINDOW();
         ui::PUSH_WINDOW();
       },
       ui::POP_SCREEN, wrong},
      {"one window popped as a screen", ui::PUSH_WINDOW, ui::POP_SCREEN, empty},
      {"window popped from nothing", [] {}, ui::POP_WINDOW, empty},
      {"screen popped from nothing", [] {}, ui::POP_SCREEN, empty},
      {"second screen pop",
       [] {
         ui::PUSH_SCREEN();
         ui::POP_SCREEN();
       },
       ui::POP_SCREEN, empty},
      {"second window pop",
       [] {
         ui::PUSH_WINDOW();
         ui::POP_WINDOW();
       },
       ui::POP_WINDOW, empty},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new harness for each case, because a case may end with entries still on the stack.
    Harness h;
    c.pushes();
    EXPECT_EQ(fatal_message(c.pop), c.message);
  }
}

TEST(VideoStackMemory, PushNeedsTheEntrySizePlusEightFree) {
  // The smallest budgets that suffice, 4035 bytes for a screen and 2 * 10 = 20 for a window. One
  // byte less must fail with the message of that group.
  const std::size_t screen_group = 3 * (1 + 8) + 4000 + 8;
  const std::size_t window_group = 2 * (2 + 8);
  const struct {
    const char* what;
    std::size_t budget;
    std::function<void()> push;
    std::string message;
  } cases[] = {
      {"screen, just enough", screen_group, ui::PUSH_SCREEN, ""},
      {"screen, a byte short", screen_group - 1, ui::PUSH_SCREEN, std::string("Нет памяти для экрана!"_cp)},
      {"window, just enough", window_group, ui::PUSH_WINDOW, ""},
      {"window, a byte short", window_group - 1, ui::PUSH_WINDOW, std::string("Нет памяти для ОКНА!"_cp)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h({.memory_bytes = c.budget});
    EXPECT_EQ(fatal_message(c.push), c.message);
  }
}

TEST_F(VideoStack, FullWindowAndGeometry) {
  s().set_window(5, 5, 10, 10);
  ui::FULL_WINDOW();
  EXPECT_EQ((std::array{s().window_left(), s().window_top(), s().window_right(), s().window_bottom()}),
            (std::array{1, 1, 80, 25}));
  // 80 columns by 25 rows, with a character byte and an attribute byte for each cell.
  EXPECT_EQ(ui::SCREEN_BYTES(), 4000);
  EXPECT_FALSE(ui::IS_GRAPHICS_MODE());
}

}  // namespace
