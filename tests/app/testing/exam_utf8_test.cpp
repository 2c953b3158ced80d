// A topic written in UTF-8 is checked and taken like its CP866 twin: the same count, the same
// screens and the same protocol, byte for byte.
#include <gtest/gtest.h>

#include "app/testing/question_encoding.h"
#include "app/testing/topic_check.h"
#include "tests/app/testing/exam_fixture.h"
#include "tests/app/testing/question_test_util.h"

namespace {

using namespace take_test;

constexpr int kStudent = 7;

class Utf8TakeTest : public TakeTestBase {};

TEST_F(Utf8TakeTest, Utf8TopicIsCheckedAndTakenLikeItsTwin) {
  // three.que as a UTF-8 editor saves it: byte-order mark, UTF-8, LF line ends.
  std::string text = std::string(app::kUtf8Bom) + utf(read_bytes(fixture("three.que")));
  std::erase(text, '\r');
  std::ofstream(fs::path(utf(session_.data_dir)) / "three8.que", std::ios::binary) << text;

  question_test::FakeTopic fields;
  fields.sfn = "three8";
  ASSERT_TRUE(app::CHECK_TOPIC_FILE(fields));
  EXPECT_EQ(fields.sq, 3);
  EXPECT_EQ(utf(fields.sn), "Три вопроса");

  const int topic = add_topic({.file = "three8"});
  set_student();
  const std::vector<std::uint16_t> order = clock_at_variant_zero(3, 3);
  harness::ScriptedConsole& s = h.script();
  s.expect("Будете сдавать тест ?").press("Enter");
  s.expect("Отвечает ИВАНОВ ИП.");
  for (const std::uint16_t q : order) {
    if (q == 1) s.expect("Столица Франции?").expect("б.  Париж").type(",");
    if (q == 2) s.expect("Какие из чисел чётные?").type("а").press("Enter");  // 1 of 2
    if (q == 3) s.expect("Назовите самую длинную реку России.").type("  Лена ").press("Enter");
    s.press("Enter");
  }
  s.expect("Конец опроса.").expect("Результат: 83%").press("Enter");
  std::int16_t result = -2;
  app::TAKE_TEST(kStudent, static_cast<std::uint16_t>(topic), 0, result);
  EXPECT_EQ(result, 83);
  // The protocol is made from the program's text: the twin's, byte for byte.
  EXPECT_EQ(read_bytes(protocol(kStudent)), read_bytes(fixture("normal.PRT")));
}

}  // namespace
