// A topic written in UTF-8 or in Windows-1251 beside its CP866 twin: opened, read and checked
// alike; its error listing in its own encoding; its index valid without reading its text.
#include <cstdlib>

#include "app/testing/question_encoding.h"
#include "app/testing/topic_check.h"
#include "platform/process.h"
#include "platform/spawn.h"
#include "tests/app/cp1251_text.h"
#include "tests/app/testing/question_test_util.h"

namespace question_test {
namespace {

using app::TextEncoding;

// What reading a whole file gives, in the program's text.
struct Reading {
  int count = 0;
  std::string title;
  struct Question {
    bool ok;
    std::vector<std::string> lines;
    int variants, correct_count;
    std::array<bool, app::kMaxVariants + 1> correct;
    std::vector<std::string> shuffled;  // as the test shows it, by one seed
    bool operator==(const Question&) const = default;
  };
  std::vector<Question> questions;
  std::vector<std::string> warnings;
};

// The largest question in 16 lines of Russian text, 1280 characters in all: about 2400 bytes
// of UTF-8, and each line longer than the 75 characters kept.
std::string largest_question() {
  std::string q = "#1. Какие реки текут в Европе?\r\n+ Дунай\r\n- Нил\r\n";
  const std::size_t rest = app::kMaxQuestionBytes - cp(q).size();
  for (std::size_t i = 0; i < 13; ++i) {
    std::string line = "  ";
    while (cp(line).size() < rest / 13 - 2 + (i < rest % 13 ? 1 : 0)) line += "ж";
    q += line + "\r\n";
  }
  return q;
}

const fs::path kDemoTopics = fs::path(ZUL_FIXTURES_DIR) / ".." / ".." / "data" / "demo" / "topics";

class Utf8Topic : public QuestionTest {
 protected:
  struct Twin {
    std::string stem, bytes;
    TextEncoding encoding;
  };
  // The CP866 text written as `stem`.que in CP866, in UTF-8, in UTF-8 with the byte-order
  // mark and in Windows-1251.
  static std::vector<Twin> twins(const std::string& cp866) {
    const std::string utf8 = utf(cp866);
    return {{"cp866", cp866, TextEncoding::cp866},
            {"utf8", utf8, TextEncoding::utf8},
            {"utf8_bom", std::string(app::kUtf8Bom) + utf8, TextEncoding::utf8},
            {"cp1251", test_text::cp1251(utf8), TextEncoding::cp1251}};
  }

  Reading read_all(const std::string& stem) {
    Reading r;
    reporter.warnings.clear();
    if (!app::OPEN_QUESTION_FILE(path(stem), true)) return r;
    r.count = reader.question_count();
    r.title = utf(reader.title());
    for (int k = 1; k <= r.count; ++k) {
      const bool ok = app::READ_QUESTION(k, app::ReportMode::warning);
      const app::QuestionLayout& q = reader.layout();
      r.questions.push_back({ok, lines(), q.variants, q.correct_count, q.correct, {}});
      runtime_.random.seed(static_cast<std::uint32_t>(k));
      if (app::READ_QUESTION_SHUFFLED(k, true, app::ReportMode::silent))
        r.questions.back().shuffled = lines();
    }
    r.warnings = reporter.warnings;
    app::CLOSE_QUESTION_FILE();
    return r;
  }

  FakeTopic topic(const std::string& stem) {
    FakeTopic t;
    t.sfn = stem;
    return t;
  }
};

TEST_F(Utf8Topic, TwinsReadAlike) {
  std::vector<std::string> topics = {read_bytes(fixture("clean.que")), read_bytes(fixture("no_title.que")),
                                     read_bytes(fixture("mixed.que")),
                                     cp("Самая большая тема\r\n" + largest_question())};
  // The demo topics as the code page converter installs them.
  for (const auto& source : fs::directory_iterator(kDemoTopics)) {
    const fs::path installed = file("demo.txt");
    const std::string command = "\"" ZUL_BINARY_DIR "/tools/cp866text\" \"" + source.path().string() +
                                "\" \"" + installed.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    topics.push_back(read_bytes(installed));
  }
  ASSERT_GT(topics.size(), 8u);
  for (const std::string& cp866 : topics) {
    std::optional<Reading> first;
    for (const auto& [stem, bytes, encoding] : twins(cp866)) {
      write_que(stem, bytes);
      const Reading r = read_all(stem);
      EXPECT_EQ(reader.encoding(), encoding) << stem << " " << r.title;
      if (!first) {
        ASSERT_GT(r.count, 0);
        first = r;
        continue;
      }
      EXPECT_EQ(r.count, first->count) << stem;
      EXPECT_EQ(r.title, first->title) << stem;
      EXPECT_EQ(r.questions, first->questions) << stem;
      EXPECT_EQ(r.warnings, first->warnings) << stem;
    }
  }
}

TEST_F(Utf8Topic, LongRussianLineIsCutByCharacters) {
  // 75 Cyrillic characters are 150 bytes: the line keeps all of them, shown as 73.
  std::string line;
  for (int i = 0; i < 75; ++i) line += "ж";
  ASSERT_EQ(line.size(), 150u);
  write_que("t", "#1\r\n" + line + "\r\n+ да\r\n");
  ASSERT_TRUE(app::OPEN_QUESTION_FILE(path("t"), true));
  ASSERT_TRUE(app::READ_QUESTION(1, app::ReportMode::warning));
  EXPECT_EQ(lines()[1], line.substr(0, 2 * app::kLineShown));
}

TEST_F(Utf8Topic, ChecksAlikeAndListsInTheFilesEncoding) {
  for (const char* fixture_name : {"clean.que", "mixed.que"}) {
    const std::string cp866 = read_bytes(fixture(fixture_name));
    std::optional<app::TopicCheck> first;
    std::string first_listing, first_name;
    for (const auto& [stem, bytes, encoding] : twins(cp866)) {
      write_que(stem, bytes);
      FakeTopic t = topic(stem);
      if (std::string(fixture_name) == "mixed.que") h.script().press("Esc");
      const app::TopicCheck result = app::check_topic_file(t);
      const std::string listing = fs::exists(file(stem + ".ERQ")) ? read_bytes(file(stem + ".ERQ")) : "";
      SCOPED_TRACE(std::string(fixture_name) + " " + stem);
      if (!first) {
        first = result;
        first_listing = listing;
        first_name = t.sn;
        continue;
      }
      EXPECT_EQ(result.clean, first->clean);
      EXPECT_EQ(result.errors, first->errors);
      EXPECT_EQ(t.sq, first->clean ? 3 : 0);
      EXPECT_EQ(t.sn, first_name);
      // The same lines, in the file's encoding for the teacher's editor.
      EXPECT_EQ(listing,
                encoding == TextEncoding::utf8 ? utf(first_listing) : test_text::cp1251(utf(first_listing)));
    }
    if (first->clean)
      EXPECT_EQ(utf(first_name), "География: столицы и реки");
    else
      EXPECT_EQ(first->errors, 4);
  }
}

TEST_F(Utf8Topic, CharacterCp866LacksIsAnErrorWithItsLine) {
  write_que("t", "Тема\r\n#1. Верный\r\n+ да\r\n#2. Знаки\r\n+ да\r\n- нет ✓\r\n- € и ✓\r\n");
  ASSERT_TRUE(app::OPEN_QUESTION_FILE(path("t"), true));
  EXPECT_TRUE(app::READ_QUESTION(1, app::ReportMode::warning));
  EXPECT_FALSE(app::READ_QUESTION(2, app::ReportMode::warning));
  EXPECT_EQ(reporter.warnings,
            (std::vector<std::string>{"символ U+2713 не из кодировки 866 в строке 3 вопроса #2"}));
  EXPECT_EQ(lines()[2], "б.  нет ?");  // shown, never taken for a valid question
  app::CLOSE_QUESTION_FILE();

  FakeTopic t = topic("t");
  h.script().expect("найдена 1 ошибка.").press("Enter");
  EXPECT_FALSE(app::CHECK_TOPIC_FILE(t));
  EXPECT_EQ(t.sq, 0);
  EXPECT_EQ(read_bytes(file("t.ERQ")),
            "символ U+2713 не из кодировки 866 в строке 3 вопроса #2:  2. Знаки\r\n");

  // With other errors of the question beside it, the conversion's comes first.
  write_que("u", "#1 😀\r\n- нет\r\n");
  ASSERT_TRUE(app::OPEN_QUESTION_FILE(path("u"), true));
  reporter.warnings.clear();
  EXPECT_FALSE(app::READ_QUESTION(1, app::ReportMode::warning));
  EXPECT_EQ(reporter.warnings,
            (std::vector<std::string>{"символ U+1F600 не из кодировки 866 в строке 1 вопроса #1",
                                      "не указан верный ответ в вопросе #1"}));
}

TEST_F(Utf8Topic, NearlyUtf8ReadsAsCp866) {
  // A stray byte: the program sees the UTF-8 bytes as CP866 letters, and lists them so.
  const std::string text = "#1. Да?\r\n+ да\r\n#2\r\n- \xFF\r\n";
  write_que("t", text);
  ASSERT_TRUE(app::OPEN_QUESTION_FILE(path("t"), true));
  EXPECT_EQ(reader.encoding(), TextEncoding::cp866);
  ASSERT_TRUE(app::READ_QUESTION(1, app::ReportMode::silent));
  EXPECT_EQ(reader.layout().line(1), " 1. " + std::string("Да") + "?");
  app::CLOSE_QUESTION_FILE();
  FakeTopic t = topic("t");
  h.script().press("Enter");
  EXPECT_FALSE(app::CHECK_TOPIC_FILE(t));
  EXPECT_EQ(read_bytes(file("t.ERQ")), cp("не указан верный ответ в вопросе #2:  2\r\n"));
}

TEST_F(Utf8Topic, ValidIndexKeepsTheEncodingWithoutReadingTheText) {
  for (const auto& [stem, bytes, encoding] : twins(read_bytes(fixture("clean.que")))) {
    write_que(stem, bytes);
    ASSERT_TRUE(app::OPEN_QUESTION_FILE(path(stem), true)) << stem;
    const TextEncoding built = reader.encoding();
    EXPECT_EQ(built, encoding) << stem;
    // The index of a UTF-8 or Windows-1251 text carries its mark, a CP866 one is as it always was.
    const std::string ndh = read_bytes(file(stem + ".ndh"));
    EXPECT_EQ(ndh.size(), 4u * 5 + (built == TextEncoding::cp866 ? 0 : 1)) << stem;
    if (built != TextEncoding::cp866) {
      EXPECT_EQ(ndh.back(), built == TextEncoding::utf8 ? 'U' : 'W') << stem;
    }
    app::CLOSE_QUESTION_FILE();

    const std::uint64_t read_before = reader.bytes_read();
    ASSERT_TRUE(app::OPEN_QUESTION_FILE(path(stem), true)) << stem;
    EXPECT_EQ(reader.bytes_read(), read_before) << stem;
    EXPECT_EQ(reader.encoding(), built) << stem;
    ASSERT_TRUE(app::READ_QUESTION(1, app::ReportMode::warning)) << stem;
    EXPECT_EQ(lines(),
              (std::vector<std::string>{" 1. Столица Франции?", "а.  Лондон", "б.  Париж", "в.  Берлин"}))
        << stem;
    app::CLOSE_QUESTION_FILE();

    // The check names an unnamed topic by the title it reads afresh.
    FakeTopic t = topic(stem);
    ASSERT_TRUE(app::CHECK_TOPIC_FILE(t)) << stem;
    EXPECT_EQ(utf(t.sn), "География: столицы и реки") << stem;
  }
}

// A child of SharedIndexIsRewrittenWhileOthersRead, on the shared directory: a writer makes
// the index unusable and rebuilds it, over and over; a reader opens the topic through whatever
// index it finds. Each reads every question and ends with 0 only when all read as UTF-8.
TEST_F(Utf8Topic, ShareChild) {
  const char* dir = std::getenv("ZUL_UTF8_SHARE_DIR");
  if (!dir) GTEST_SKIP() << "started by SharedIndexIsRewrittenWhileOthersRead only";
  session.data_dir = cp(dir) + "/";
  const bool writer = std::getenv("ZUL_UTF8_SHARE_WRITER") != nullptr;
  const std::vector<std::string> first = {" 1. Столица Франции?", "а.  Лондон", "б.  Париж", "в.  Берлин"};
  for (int round = 0; round < 300; ++round) {
    if (writer) write_bytes(fs::path(dir) / "t.ndh", "");
    if (!app::OPEN_QUESTION_FILE(path("t"), true) || reader.question_count() != 3 ||
        reader.encoding() != TextEncoding::utf8)
      std::_Exit(2);
    for (int k = 1; k <= 3; ++k)
      if (!app::READ_QUESTION(k, app::ReportMode::silent)) std::_Exit(3);
    app::READ_QUESTION(1, app::ReportMode::silent);
    if (lines() != first) std::_Exit(4);
    app::CLOSE_QUESTION_FILE();
  }
  std::_Exit(0);
}

TEST_F(Utf8Topic, SharedIndexIsRewrittenWhileOthersRead) {
  const fs::path dir = h.data_dir() / "shared";
  fs::create_directory(dir);
  write_bytes(dir / "t.que", utf(read_bytes(fixture("clean.que"))));
  const std::string self = utf(platform::own_program_path(nullptr));
  std::vector<platform::ChildProcess> children(4);
  for (std::size_t i = 0; i < children.size(); ++i) {
    platform::SpawnOptions options;
    options.out = options.err = platform::SpawnOptions::Stream::null;
    options.set_env = {{"ZUL_UTF8_SHARE_DIR", dir.string()}};
    if (i % 2 == 0) options.set_env.emplace_back("ZUL_UTF8_SHARE_WRITER", "1");
    ASSERT_EQ(children[i].start({self, "--gtest_filter=Utf8Topic.ShareChild"}, options), 0);
  }
  for (auto& child : children) {
    const platform::ChildExit end = child.wait();
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.code, 0);
  }
}

}  // namespace
}  // namespace question_test
