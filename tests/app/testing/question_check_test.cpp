// The check of a topic's question file: the count and name it sets, the error listing and
// the error box.
#include "app/testing/topic_check.h"
#include "app/testing/topic_file_name.h"

#include <sys/stat.h>

#include "tests/app/testing/question_test_util.h"

namespace question_test {
namespace {

class TopicCheck : public QuestionTest {
 protected:
  FakeTopic topic_for(const std::string& fixture_name, const std::string& name = "") {
    copy_fixture(fixture_name);
    FakeTopic t;
    t.sfn = fs::path(fixture_name).stem().string();
    t.sn = cp(name);
    return t;
  }
};

TEST_F(TopicCheck, CleanFileSetsCountAndEmptyName) {
  FakeTopic t = topic_for("clean.que");
  write_bytes(file("clean.ERQ"), "old listing");
  const app::TopicCheck result = app::check_topic_file(t);
  EXPECT_TRUE(result.clean);
  EXPECT_EQ(result.errors, 0);
  EXPECT_EQ(result.closing_key, 0);
  EXPECT_EQ(t.sq, 3);
  EXPECT_EQ(utf(t.sn), "География: столицы и реки");
  EXPECT_FALSE(fs::exists(file("clean.ERQ")));
  EXPECT_TRUE(fs::exists(file("clean.ndh")));
  EXPECT_TRUE(h.speaker().played.size() >= 3u);
}

TEST_F(TopicCheck, NameFromTitleEvenWithAValidIndex) {
  FakeTopic t = topic_for("clean.que", "Своё имя");
  ASSERT_TRUE(app::CHECK_TOPIC_FILE(t));
  EXPECT_EQ(utf(t.sn), "Своё имя");  // a name is kept
  t.sn.clear();
  ASSERT_TRUE(app::CHECK_TOPIC_FILE(t));  // the index is used now
  EXPECT_EQ(utf(t.sn), "География: столицы и реки");
  FakeTopic no_title = topic_for("no_title.que");
  ASSERT_TRUE(app::CHECK_TOPIC_FILE(no_title));
  EXPECT_EQ(no_title.sq, 2);
  EXPECT_EQ(no_title.sn, "");
}

TEST_F(TopicCheck, LongTitleCutTo30WithAWarning) {
  write_que("long", que_text({"Очень длинное название темы для проверки", "#1", "+ да"}));
  FakeTopic t;
  t.sfn = "long";
  ASSERT_TRUE(app::CHECK_TOPIC_FILE(t));
  EXPECT_EQ(utf(t.sn), "Очень длинное название темы дл");
  EXPECT_EQ(reporter.warnings,
            (std::vector<std::string>{
                "Название темы сокращено до 30 знаков: \"Очень длинное название темы дл\""}));
  // A title of 30 fits without a word.
  write_que("fits", que_text({"Название ровно в тридцать букв", "#1", "+ да"}));
  FakeTopic fits;
  fits.sfn = "fits";
  ASSERT_TRUE(app::CHECK_TOPIC_FILE(fits));
  EXPECT_EQ(utf(fits.sn), "Название ровно в тридцать букв");
  EXPECT_EQ(reporter.warnings.size(), 1u);
}

TEST_F(TopicCheck, ErrorsGoToTheListingAndTheBox) {
  FakeTopic t = topic_for("mixed.que", "Смесь");
  h.script()
      .expect("Проверка файла " + utf(session.data_dir) + "mixed.que")
      .expect("В теме \"Смесь\"")
      .expect("(файл " + utf(path("mixed")) + ".que)")
      .expect("найдено 4 ошибки.")
      .expect("Они выведены в файл " + utf(path("mixed")) + ".ERQ")
      .press("Esc");
  h.speaker().played.clear();
  const app::TopicCheck result = app::check_topic_file(t);
  EXPECT_FALSE(result.clean);
  EXPECT_EQ(t.sq, 0);
  EXPECT_EQ(result.errors, 4);
  EXPECT_EQ(result.closing_key, platform::ascii::kEsc);
  EXPECT_EQ(utf(read_bytes(file("mixed.ERQ"))),
            "не указан верный ответ в вопросе #2:  2. Нет верного\r\n"
            "нет вариантов в вопросе #3:  3\r\n"
            "много вариантов в вопросе #4:  4. Семнадцать строк\r\n"
            "не указан верный ответ в вопросе #4:  4. Семнадцать строк\r\n");
  ASSERT_FALSE(h.speaker().played.empty());
  EXPECT_EQ(h.speaker().played.back().tones, (std::vector<platform::Tone>{{50, 200}}));  // the low beep
  EXPECT_FALSE(h.screen_has("найдено"));  // the screen is restored
  EXPECT_FALSE(reader.is_open());
}

// A new topic has no name yet: the box names it by its file's title, or by the file.
TEST_F(TopicCheck, ErrorBoxNamesATopicWithoutAName) {
  write_que("untitled", que_text({"#1", "- нет"}));
  const struct {
    const char* file;
    const char* named;
  } cases[] = {{"mixed", "В теме \"Смесь\""}, {"untitled", "В теме \"untitled\""}};
  copy_fixture("mixed.que");
  for (const auto& c : cases) {
    FakeTopic t;
    t.sfn = c.file;
    h.script().expect(c.named).press("Esc");
    EXPECT_FALSE(app::check_topic_file(t).clean) << c.file;
    EXPECT_EQ(h.script().steps_left(), 0u) << c.file << ": " << h.script().describe_steps_left();
  }
}

TEST_F(TopicCheck, OneFilePerErrorKind) {
  const struct {
    const char* fixture;
    std::string listing;
  } cases[] = {
      {"many_lines.que", "много строк в вопросе #1:  Вопрос\r\n"},
      {"many_variants.que", "много вариантов в вопросе #1:  Вопрос\r\n"},
      {"no_variants.que", "нет вариантов в вопросе #1:  Вопрос без вариантов\r\n"},
      {"empty.que", "нет вариантов в вопросе #1: \r\nПустой вопрос #1: \r\n"},
      {"no_correct.que", "не указан верный ответ в вопросе #1:  Что верно?\r\n"},
      {"long_answer.que", "ответ длиннее 40 знаков в вопросе #2:  2. Ответ в сорок один знак\r\n"},
  };
  for (const auto& c : cases) {
    FakeTopic t = topic_for(c.fixture, "x");
    h.script().press("Enter");
    const app::TopicCheck result = app::check_topic_file(t);
    EXPECT_FALSE(result.clean) << c.fixture;
    EXPECT_EQ(t.sq, 0) << c.fixture;
    EXPECT_EQ(utf(read_bytes(file(fs::path(c.fixture).stem().string() + ".ERQ"))), c.listing) << c.fixture;
    EXPECT_EQ(result.closing_key, platform::ascii::kEnter);
  }
}

TEST_F(TopicCheck, ListingThatCannotBeCreatedIsReportedAndTheCheckGoesOn) {
  FakeTopic t = topic_for("mixed.que", "Смесь");
  fs::create_directory(file("mixed.ERQ"));
  h.script().expect("найдено 4 ошибки.").press("Enter");
  EXPECT_FALSE(app::CHECK_TOPIC_FILE(t));
  EXPECT_EQ(t.sq, 0);
  ASSERT_EQ(reporter.warnings.size(), 1u);
  EXPECT_NE(reporter.warnings[0].find(utf(path("mixed")) + ".ERQ (Rewrite)"), std::string::npos)
      << reporter.warnings[0];
}

// Whoever can write the data directory may put a link or a FIFO where the check reads or
// writes: it is refused by its name, and what a link points to is left as it was.
TEST_F(TopicCheck, ALinkOrFifoInAFilesPlaceIsRefusedByNameAndLeftAlone) {
  const fs::path outside = h.data_dir().parent_path() / "outside.txt";
  const struct {
    const char* planted;
    bool fifo;
    const char* how;    // the open that refuses it
    bool errors_shown;  // the check gets as far as its error box
  } cases[] = {
      {"mixed.ERQ", false, " (Rewrite)", true},
      {"mixed.ndh", false, " (Rewrite)", true},
      {"mixed.que", false, " (Reset)", false},
      {"mixed.ERQ", true, " (Rewrite)", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.planted) + (c.fifo ? " fifo" : " link"));
    for (const char* ext : {".que", ".ERQ", ".ndh"}) fs::remove(file(std::string("mixed") + ext));
    FakeTopic t = topic_for("mixed.que", "Смесь");
    fs::remove(file(c.planted));
    write_bytes(outside, "чужой файл");
    if (c.fifo)
      ASSERT_EQ(::mkfifo(file(c.planted).c_str(), 0666), 0);
    else
      fs::create_symlink(outside, file(c.planted));
    reporter.warnings.clear();
    if (c.errors_shown) h.script().expect("найдено 4 ошибки.").press("Enter");
    EXPECT_FALSE(app::CHECK_TOPIC_FILE(t));
    ASSERT_EQ(reporter.warnings.size(), 1u);
    EXPECT_EQ(reporter.warnings[0],
              "(120) Ссылка или канал вместо файла " + utf(session.data_dir) + c.planted + c.how);
    EXPECT_EQ(read_bytes(outside), "чужой файл");
    EXPECT_TRUE(fs::is_symlink(file(c.planted)) || fs::is_fifo(file(c.planted)));
  }
}

TEST(TopicFileName, OnlyAPlainNameOfTheDataDirectoryIsOne) {
  const struct {
    std::string name;
    bool plain;
  } cases[] = {
      {"HIST", true},
      {"  hist ", true},
      {cp("ИСТОРИЯ"), true},
      {"A.B", true},
      {"...", true},
      {"../EVIL", false},
      {"..\\EVIL", false},
      {"SUB/A", false},
      {"C:EVIL", false},
      {"/ETC/X", false},
      {"..", false},
      {" . ", false},
      {std::string("A\0B", 3), false},
      {"A\x1b"
       "B",
       false},
  };
  for (const auto& c : cases) EXPECT_EQ(app::plain_topic_file_name(c.name), c.plain) << utf(c.name);
}

// A file name from a record that leads out of the data directory opens nothing there or
// anywhere: the question file beside the data directory is neither read nor given an index
// or a listing.
TEST_F(TopicCheck, AFileNameOutOfTheDataDirectoryIsRefusedByItsWarning) {
  const fs::path beside = h.data_dir().parent_path();
  fs::copy_file(fixture("mixed.que"), beside / "EVIL.que");
  FakeTopic t;
  t.sfn = "../EVIL";
  EXPECT_FALSE(app::CHECK_TOPIC_FILE(t));
  EXPECT_EQ(t.sq, 0);
  ASSERT_EQ(reporter.warnings.size(), 1u);
  EXPECT_EQ(reporter.warnings[0],
            "Недопустимое имя файла темы \"../EVIL\": нужно имя файла без каталога, без знаков / \\ :");
  EXPECT_FALSE(fs::exists(beside / "EVIL.ndh"));
  EXPECT_FALSE(fs::exists(beside / "EVIL.ERQ"));
  EXPECT_FALSE(app::OPEN_TOPIC_QUESTIONS(t));
  EXPECT_FALSE(reader.is_open());
}

TEST_F(TopicCheck, FileFaultsLeaveCountZero) {
  for (const char* name : {"too_big.que", "too_many.que"}) {
    FakeTopic t = topic_for(name, "x");
    EXPECT_FALSE(app::CHECK_TOPIC_FILE(t)) << name;
    EXPECT_EQ(t.sq, 0) << name;
  }
  FakeTopic missing;
  missing.sfn = "  nothing ";
  EXPECT_FALSE(app::CHECK_TOPIC_FILE(missing));
  EXPECT_EQ(missing.sq, 0);
  EXPECT_EQ(reporter.warnings.size(), 3u);
  EXPECT_NE(reporter.warnings.back().find(utf(path("nothing")) + ".que (Reset)"), std::string::npos);
}

TEST_F(TopicCheck, TopicFileNameTrimsTheField) {
  FakeTopic t;
  t.sfn = "  ab ";
  EXPECT_EQ(app::TOPIC_FILE_NAME(t), session.data_dir + "ab");
}

}  // namespace
}  // namespace question_test
