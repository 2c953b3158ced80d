// The question index: scanning the text, the .ndh bytes and when an index may be used,
// opening a file through its index.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <numeric>
#include <optional>

#include "tests/app/testing/question_test_util.h"

namespace question_test {
namespace {

using app::QuestionIndexBuilder;

std::vector<std::uint32_t> starts(const QuestionIndexBuilder& b) {
  std::vector<std::uint32_t> out;
  for (int i = 0; i <= b.offsets().count; ++i) out.push_back(b.offsets().at[static_cast<std::size_t>(i)]);
  return out;
}

// Where each "#" line really starts, and the text's end.
std::vector<std::uint32_t> real_starts(std::string_view bytes) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '#' && (i == 0 || bytes[i - 1] == '\n' || bytes[i - 1] == '\r'))
      out.push_back(static_cast<std::uint32_t>(i));
  out.push_back(static_cast<std::uint32_t>(bytes.size()));
  return out;
}

TEST(QuestionIndexBuilder, OffsetsAreRealBytesWhateverTheLineEnds) {
  const std::string long_line(300, 'x');
  const std::vector<std::string> lines = {"Заголовок", "#1 " + long_line,      "+ да", "- нет",
                                          "#2",        "+ ответ " + long_line, "#3",   "+ последняя"};
  for (const char* end : {"\r\n", "\n", "\r"}) {
    for (const bool last_end : {true, false}) {
      const std::string text = que_text(lines, end, last_end);
      for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{4096}}) {
        const auto b = scan(text, piece);
        SCOPED_TRACE(testing::Message() << "end " << int(end[std::strlen(end) - 1]) << " last " << last_end
                                        << " piece " << piece);
        ASSERT_EQ(b.stop(), QuestionIndexBuilder::Stop::none);
        EXPECT_EQ(starts(b), real_starts(text));
        EXPECT_EQ(utf(b.title()), "Заголовок");
      }
    }
  }
}

TEST(QuestionIndexBuilder, FirstLineQuestionHasNoTitleAndStartsAtZero) {
  const auto b = scan(que_text({"#Вопрос", "+ да"}));
  EXPECT_EQ(b.offsets().count, 1);
  EXPECT_EQ(b.offsets().start(1), 0u);
  EXPECT_EQ(b.title(), "");
}

TEST(QuestionIndexBuilder, TitleTrimmedAndCutTo79) {
  EXPECT_EQ(scan(cp("   Тема  \r\n#1\r\n+ да\r\n")).title(), cp("Тема"));
  EXPECT_EQ(scan(std::string(100, 'T') + "\r\n#1\r\n+ a\r\n").title(), std::string(79, 'T'));
}

TEST(QuestionIndexBuilder, CtrlZEndsTheText) {
  const std::string text = que_text({"#1", "+ да"}) + "\x1A" + "#2\r\n+ x\r\n";
  const auto b = scan(text);
  EXPECT_EQ(b.offsets().count, 1);
  EXPECT_EQ(b.offsets().end(), text.find('\x1A'));
}

TEST(QuestionIndexBuilder, HashInsideALineOrAfterTheLineEndsOnly) {
  // "#" not at a line start, and the LF of a CR LF, start nothing.
  const auto b = scan(std::string("x#1\r\n#2\r\n\n#3\r\r#4\n"));
  EXPECT_EQ(starts(b), (std::vector<std::uint32_t>{5, 10, 14, 17}));
}

TEST(QuestionIndexBuilder, SpanLimits) {
  // Exactly 1280 bytes from one "#" to the next are allowed, 1281 are not.
  auto question_of = [](std::size_t bytes) { return "#" + std::string(bytes - 3, 'x') + "\r\n"; };
  EXPECT_EQ(scan(question_of(1280) + question_of(1280)).stop(), QuestionIndexBuilder::Stop::none);
  const auto big = scan(question_of(20) + question_of(1281) + question_of(20));
  EXPECT_EQ(big.stop(), QuestionIndexBuilder::Stop::too_big);
  EXPECT_EQ(big.stopped_question(), 2);  // the question whose span it is
  const auto big_last = scan(question_of(20) + question_of(1281));
  EXPECT_EQ(big_last.stopped_question(), 2);
  const auto big_title = scan(std::string(1281, 't') + "\r\n" + question_of(20));
  EXPECT_EQ(big_title.stop(), QuestionIndexBuilder::Stop::too_big);
  EXPECT_EQ(big_title.stopped_question(), 0);

  std::string five_hundred;
  for (int i = 0; i < 500; ++i) five_hundred += "#\r\n+ a\r\n";
  EXPECT_EQ(scan(five_hundred).offsets().count, 500);
  EXPECT_EQ(scan(five_hundred + "#\r\n").stop(), QuestionIndexBuilder::Stop::too_many);
}

TEST(QuestionIndexFile, BytesAsWrittenByHand) {
  app::QuestionOffsets o;
  o.count = 2;
  o.at[0] = 0x0B;
  o.at[1] = 0x0102;
  o.at[2] = 0x0401;
  const std::vector<std::uint8_t> expected = {0x78, 0x56, 0x34, 0x12, 0x0B, 0,    0, 0,
                                              0x02, 0x01, 0,    0,    0x01, 0x04, 0, 0};
  const auto bytes = app::encode_question_index(0x12345678, o);
  EXPECT_EQ(bytes, expected);
  const auto check =
      app::check_question_index(bytes, 0x12345678, 0x0401, [](std::uint32_t) { return false; });
  ASSERT_TRUE(check.usable);
  EXPECT_EQ(check.offsets.count, 2);
  EXPECT_EQ(check.offsets.end(), 0x0401u);
}

TEST(QuestionIndexFile, UsableOnlyWhenItFitsTheFile) {
  app::QuestionOffsets o;
  o.count = 2;
  o.at = {{10, 30, 60}};
  const auto good = app::encode_question_index(7, o);
  auto no_ctrl_z = [](std::uint32_t) { return false; };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> ndh;
    std::uint32_t stamp;
    std::uint64_t size;
    bool usable;
  };
  auto with = [&](std::size_t i, std::uint8_t v) {
    auto b = good;
    b[i] = v;
    return b;
  };
  std::vector<std::uint8_t> oversized(4 * 503, 0);
  const std::vector<Case> cases = {
      {"good", good, 7, 60, true},
      {"stale stamp", good, 8, 60, false},
      {"cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 7), 7, 60, false},
      {"end past the file", good, 7, 59, false},
      {"end before the file's end", good, 7, 61, false},
      {"offsets not ascending", with(8, 5), 7, 60, false},
      {"span too big", with(13, 0x10), 7, 60 + 0x1000, false},
      {"501 questions", oversized, 0, 1 << 20, false},
      {"end entry only", app::encode_question_index(7, app::QuestionOffsets{}), 7, 0, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(app::check_question_index(c.ndh, c.stamp, c.size, no_ctrl_z).usable, c.usable) << c.what;
  EXPECT_TRUE(app::check_question_index(good, 7, 61, [](std::uint32_t at) { return at == 60; }).usable);
}

class QuestionOpen : public QuestionTest {};

TEST_F(QuestionOpen, BuildsWritesAndReusesTheIndex) {
  copy_fixture("clean.que");
  ASSERT_TRUE(app::OPEN_QUESTION_FILE(path("clean"), true));
  EXPECT_EQ(reader.question_count(), 3);
  EXPECT_EQ(utf(reader.title()), "География: столицы и реки");
  const std::string text = read_bytes(file("clean.que"));
  std::uint32_t stamp = 0;
  ASSERT_EQ(platform::file_time(cp(file("clean.que").string()), stamp), 0);
  app::QuestionOffsets o;
  o.count = 3;
  const auto real = real_starts(text);
  std::copy(real.begin(), real.end(), o.at.begin());
  const auto ndh = app::encode_question_index(stamp, o);
  EXPECT_EQ(read_bytes(file("clean.ndh")), std::string(ndh.begin(), ndh.end()));

  // Reopened: the index is used, the text is not read.
  app::CLOSE_QUESTION_FILE();
  const std::uint64_t read_before = reader.bytes_read();
  ASSERT_TRUE(app::OPEN_QUESTION_FILE(path("clean"), true));
  EXPECT_EQ(reader.question_count(), 3);
  EXPECT_EQ(reader.bytes_read(), read_before);
  EXPECT_TRUE(reporter.warnings.empty());
}

TEST_F(QuestionOpen, BuildingTheIndexReturnsItAndLeavesTheReaderAlone) {
  copy_fixture("clean.que");
  copy_fixture("too_big.que");
  const std::string text = read_bytes(file("clean.que"));
  const app::BuiltQuestionIndex built = app::BUILD_QUESTION_INDEX(path("clean"));
  ASSERT_TRUE(built.built);
  EXPECT_EQ(built.offsets.count, 3);
  const auto real = real_starts(text);
  EXPECT_TRUE(std::equal(real.begin(), real.end(), built.offsets.at.begin()));
  EXPECT_EQ(utf(built.title), "География: столицы и реки");
  EXPECT_EQ(built.bytes_read, text.size());
  EXPECT_EQ(reader.question_count(), 0);
  EXPECT_EQ(reader.title(), "");
  EXPECT_EQ(reader.bytes_read(), 0u);

  const app::BuiltQuestionIndex refused = app::BUILD_QUESTION_INDEX(path("too_big"));
  EXPECT_FALSE(refused.built);
  EXPECT_GT(refused.bytes_read, 0u);
  EXPECT_EQ(reporter.warnings.size(), 1u);
}

TEST_F(QuestionOpen, WithoutSavingNoIndexIsWritten) {
  copy_fixture("clean.que");
  ASSERT_TRUE(app::OPEN_QUESTION_FILE(path("clean"), false));
  EXPECT_FALSE(fs::exists(file("clean.ndh")));
}

TEST_F(QuestionOpen, StaleIndexRebuiltAfterTheTextChanges) {
  write_que("t", que_text({"Тема", "#1", "+ да"}));
  age(file("t.que"), 60);
  ASSERT_TRUE(app::OPEN_QUESTION_FILE(path("t"), true));
  EXPECT_EQ(reader.question_count(), 1);
  const std::string old_ndh = read_bytes(file("t.ndh"));

  write_que("t", que_text({"Тема", "#1", "+ да", "#2", "- нет", "+ да"}));  // a new stamp
  ASSERT_TRUE(app::OPEN_QUESTION_FILE(path("t"), true));
  EXPECT_EQ(reader.question_count(), 2);
  EXPECT_NE(read_bytes(file("t.ndh")), old_ndh);
  ASSERT_TRUE(app::READ_QUESTION(2, app::ReportMode::silent));
  EXPECT_EQ(lines(), (std::vector<std::string>{" 2", "а.  нет", "б.  да"}));
}

TEST_F(QuestionOpen, SameStampButOtherTextIsNotTrusted) {
  // An edit within the stamp's 2 seconds: the old index's end no longer fits the text.
  write_que("t", que_text({"#1", "+ да"}));
  ASSERT_TRUE(app::OPEN_QUESTION_FILE(path("t"), true));
  const auto stamp_time = fs::last_write_time(file("t.que"));
  write_que("t", que_text({"#1", "+ да", "#2", "+ нет"}));
  fs::last_write_time(file("t.que"), stamp_time);
  ASSERT_TRUE(app::OPEN_QUESTION_FILE(path("t"), true));
  EXPECT_EQ(reader.question_count(), 2);
}

TEST_F(QuestionOpen, BrokenIndexFilesAreRebuilt) {
  write_que("t", que_text({"#1", "+ да", "#2", "+ да"}));
  const std::vector<std::string> broken = {"", "abc", std::string(4 * 600, '\0'), std::string(12, '\xFF')};
  for (const auto& ndh : broken) {
    write_bytes(file("t.ndh"), ndh);
    ASSERT_TRUE(app::OPEN_QUESTION_FILE(path("t"), true)) << ndh.size();
    EXPECT_EQ(reader.question_count(), 2);
    EXPECT_EQ(read_bytes(file("t.ndh")).size(), 16u);
  }
  // An index of the present stamp whose offsets point past the file.
  std::uint32_t stamp = 0;
  ASSERT_EQ(platform::file_time(cp(file("t.que").string()), stamp), 0);
  app::QuestionOffsets o;
  o.count = 2;
  o.at = {{0, 500, 1000}};
  const auto bad = app::encode_question_index(stamp, o);
  write_bytes(file("t.ndh"), std::string(bad.begin(), bad.end()));
  ASSERT_TRUE(app::OPEN_QUESTION_FILE(path("t"), true));
  EXPECT_TRUE(app::READ_QUESTION(2, app::ReportMode::silent));
  EXPECT_EQ(lines(), (std::vector<std::string>{" 2", "а.  да"}));
}

TEST_F(QuestionOpen, FileFaultsWarn) {
  const struct {
    const char* fixture;
    std::string warning;
  } cases[] = {
      {"too_big.que", "вопрос #1 слишком велик в файле "},
      {"too_many.que", "много вопросов в файле "},
  };
  for (const auto& c : cases) {
    reporter.warnings.clear();
    copy_fixture(c.fixture);
    const std::string stem = fs::path(c.fixture).stem().string();
    EXPECT_FALSE(app::OPEN_QUESTION_FILE(path(stem), true)) << c.fixture;
    ASSERT_EQ(reporter.warnings.size(), 1u) << c.fixture;
    EXPECT_EQ(reporter.warnings[0], c.warning + utf(path(stem))) << c.fixture;
    EXPECT_FALSE(reader.is_open());
    EXPECT_FALSE(fs::exists(file(stem + ".ndh")));
  }
  // The text before the first question is named for what it is: there is no question 0.
  reporter.warnings.clear();
  write_que("head", que_text({"Тема", std::string(1300, 'x'), "#1", "+ да"}));
  EXPECT_FALSE(app::OPEN_QUESTION_FILE(path("head"), true));
  ASSERT_EQ(reporter.warnings.size(), 1u);
  EXPECT_EQ(reporter.warnings[0], "текст перед первым вопросом слишком велик в файле " + utf(path("head")));
  reporter.warnings.clear();
  EXPECT_FALSE(app::OPEN_QUESTION_FILE(path("missing"), true));
  ASSERT_EQ(reporter.warnings.size(), 1u);
  EXPECT_NE(reporter.warnings[0].find(utf(path("missing")) + ".que (Reset)"), std::string::npos)
      << reporter.warnings[0];
}

TEST_F(QuestionOpen, ProgressClicksAreSilent) {
  copy_fixture("clean.que");
  h.speaker().played.clear();
  ASSERT_TRUE(app::OPEN_QUESTION_FILE(path("clean"), false));
  const std::string text = read_bytes(file("clean.que"));
  const auto real = real_starts(text);
  ASSERT_EQ(h.speaker().played.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(h.speaker().played[i].named);
    const std::uint32_t span = real[i] - (i == 0 ? 0 : real[i - 1]);
    EXPECT_EQ(h.speaker().played[i].tones, (std::vector<platform::Tone>{{span * 10, 0}}));
  }
}

// A question as large as the limits allow: 1280 bytes in 16 lines, a choice of two.
std::string full_question(int number) {
  std::string q = "#" + std::to_string(number) + "\r\n+ a\r\n- b\r\n";
  const std::size_t rest = app::kMaxQuestionBytes - q.size();
  for (std::size_t i = 0; i < 13; ++i)
    q += "  " + std::string(rest / 13 - 4 + (i < rest % 13 ? 1 : 0), 'x') + "\r\n";
  return q;
}

// Bytes the whole process has read from files so far (Linux); nothing without /proc.
std::optional<std::uint64_t> process_bytes_read() {
  std::ifstream io("/proc/self/io");
  std::string key;
  std::uint64_t value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return std::nullopt;
}

TEST_F(QuestionOpen, ValidIndexOpensWithoutReadingTheText) {
  // 500 questions of nearly 1280 bytes: reading the text would move some 640 000 bytes.
  std::string text;
  for (int q = 1; q <= 500; ++q) text += full_question(q);
  write_que("big", text);
  ASSERT_TRUE(app::OPEN_QUESTION_FILE(path("big"), true));
  ASSERT_EQ(reader.question_count(), 500);
  app::CLOSE_QUESTION_FILE();

  const std::uint64_t read_before = reader.bytes_read();
  const auto before = process_bytes_read();
  ASSERT_TRUE(app::OPEN_QUESTION_FILE(path("big"), true));
  const auto after = process_bytes_read();
  EXPECT_EQ(reader.bytes_read(), read_before);
  if (before && after) {
    EXPECT_LT(*after - *before, 16'000u);  // the index (2 008 bytes) and little else
  }

  ASSERT_TRUE(app::READ_QUESTION(250, app::ReportMode::silent));
  EXPECT_EQ(reader.bytes_read() - read_before, reader.offsets().start(251) - reader.offsets().start(250));
}

}  // namespace
}  // namespace question_test
