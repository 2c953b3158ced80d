#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/cp866.h"
#include "platform/printer.h"
#include "support/print.h"
#include "tests/harness/harness.h"
#include "tests/ui/box_geometry.h"
#include "ui/print_output.h"

namespace {

// Binary mode keeps CR LF and CP866 bytes as they are on disk. A file that cannot be opened gives
// an empty string, so the failure shows up in the caller's comparison.
std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The input is CP866 in all four rows. Stripping drops the tab, 07, 1B and 7F but keeps the form
// feed, CR and LF, and it does the same in both encodings.
TEST(PrintBytes, ConversionAndSpoolerStripping) {
  const std::string text = std::string("Итог\t1\x07\x1b\x7f"_cp) + "\x0c\r\n";
  const struct {
    support::PrintEncoding encoding;
    bool strip;
    std::string expected;
  } cases[] = {
      {support::PrintEncoding::utf8, false, "Итог\t1\x07\x1b\x7f\x0c\r\n"},
      {support::PrintEncoding::utf8, true, "Итог1\x0c\r\n"},
      {support::PrintEncoding::cp866, false, text},
      {support::PrintEncoding::cp866, true, std::string("Итог1"_cp) + "\x0c\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "cp866 " << (c.encoding == support::PrintEncoding::cp866) << " strip " << c.strip);
    EXPECT_EQ(support::print_bytes(text, c.encoding, c.strip), c.expected);
  }
}

// The encoding name is matched without regard to case, and an unset or unknown name such as
// "koi8-r" gives UTF-8. An unset or empty printer, or one starting "lp:" as here, means the
// spooler; a device path or a file name does not.
TEST(PrintBytes, SettingsChooseEncodingAndSpooler) {
  const struct {
    const char* encoding;
    const char* printer;
    support::PrintEncoding expected_encoding;
    bool expected_spooler;
  } cases[] = {
      {nullptr, nullptr, support::PrintEncoding::utf8, true},
      {"cp866", "lp:PDF", support::PrintEncoding::cp866, true},
      {"CP866", "/dev/usb/lp0", support::PrintEncoding::cp866, false},
      {"utf-8", "", support::PrintEncoding::utf8, true},
      {"koi8-r", "report.prn", support::PrintEncoding::utf8, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << (c.encoding ? c.encoding : "-") << " " << (c.printer ? c.printer : "-"));
    // A new environment for each row: a null leaves the variable absent, while "" sets it to an
    // empty value, and the two are separate cases.
    platform::MapEnvironment env;
    if (c.encoding) env.vars["ZUL_PRINT_ENCODING"] = c.encoding;
    if (c.printer) env.vars["ZUL_PRINTER"] = c.printer;
    const support::PrintOutput out(env);
    EXPECT_EQ(out.encoding(), c.expected_encoding);
    EXPECT_EQ(out.spooler(), c.expected_spooler);
    EXPECT_EQ(support::print_encoding(env), c.expected_encoding);
  }
}

// A printer whose writes fail from a given one on, and that is not ready for a while.
class FlakyPrinter final : public platform::PrintDevice {
 public:
  // The count runs over the device's whole life. With not_ready_answers 1 the first call gives
  // false (1 > 1) and the second true (2 > 1). To make just the next call fail later on, a test
  // sets not_ready_answers to ready_asked + 1.
  bool ready() override { return ++ready_asked > not_ready_answers; }
  // Clearing the text here means that whatever an abandoned job had received is lost and cannot
  // turn up in the next one.
  int open() override {
    ++opens;
    current.clear();
    return 0;
  }
  // A failing write counts but stores nothing. The test is for equality, so one write fails and a
  // repeat of it succeeds. The count is not reset by open(), so fail_write numbers writes across
  // jobs.
  int write(std::string_view bytes) override {
    if (++writes == fail_write) return 29;
    current += bytes;
    return 0;
  }
  // A job reaches the list only when its close succeeds. After a refusal the text has to be sent
  // again through open(), which empties the buffer first.
  int close() override {
    if (fail_closes > 0) {
      --fail_closes;
      return 21;  // the spooler did not take the job
    }
    jobs.push_back(current);
    return 0;
  }
  int fail_closes = 0;
  int fail_write = 0;  // the number of the write that fails (1-based), 0: none
  int not_ready_answers = 0;
  int writes = 0, ready_asked = 0, opens = 0;
  std::string current;
  std::vector<std::string> jobs;
};

class PrintOutputTest : public boxtest::BoxTest {
 protected:
  // The print output with the harness's environment as it is set now.
  support::PrintOutput& output() {
    // Built on first use, so a test can set its environment variables beforehand; changing them
    // after this call does not alter the existing object.
    if (!out_) {
      out_ = std::make_unique<support::PrintOutput>(h.environment());
      scope_ = std::make_unique<support::PrintOutputScope>(*out_);
    }
    return *out_;
  }
  void to_file(const std::string& name) {
    output().to_file = true;
    output().file_name = (h.data_dir() / name).string();
  }
  // The error beep starts at 1000 Hz and the done beep at 500, so the first tone tells them apart.
  // The count covers all sounds since the test began, not those since the last call.
  int error_beeps() {
    int n = 0;
    for (const auto& p : h.speaker().played)
      if (p.named && !p.tones.empty() && p.tones.front().hz == 1000) ++n;
    return n;
  }

  std::unique_ptr<support::PrintOutput> out_;
  std::unique_ptr<support::PrintOutputScope> scope_;
};

TEST_F(PrintOutputTest, ReportFileInEitherEncodingEndsWithTheMessageBox) {
  for (const char* encoding : {"utf-8", "cp866"}) {
    SCOPED_TRACE(encoding);
    h.environment().vars["ZUL_PRINT_ENCODING"] = encoding;
    // The encoding is fixed at construction, so the object from the previous round is dropped and
    // to_file() builds a new one with the variable just set.
    out_.reset();
    scope_.reset();
    to_file(std::string("sheet-") + encoding + ".txt");
    const std::string name = output().file_name;
    h.script().expect("Сообщение").expect("Данные выведены в файл").expect(name).press("Enter");
    ASSERT_TRUE(ui::OPEN_PRINT(3, "never written to a file"));
    EXPECT_TRUE(ui::PRINT_LINE("Ведомость"_cp));
    EXPECT_TRUE(ui::PRINT_LINES("Итого: 2"_cp, 2));
    // In the file the form feed is followed by CR LF even with 0 passed here, whereas PRINT_LINES
    // with 0 leaves a spooler job ending right at the form feed.
    EXPECT_EQ(ui::PRINT_TEXT_KEY("\x0c", 0), 0);
    ui::END_PRINT();
    const std::string bytes = read_file(name);
    if (std::string_view(encoding) == "utf-8")
      EXPECT_EQ(bytes, "Ведомость\r\nИтого: 2\r\n\r\n\x0c\r\n");
    else
      EXPECT_EQ(bytes, std::string("Ведомость\r\nИтого: 2\r\n\r\n"_cp) + "\x0c\r\n");
    EXPECT_FALSE(h.screen_has("Сообщение")) << "the screen under the box comes back";
  }
  EXPECT_TRUE(h.printer().jobs.empty());
}

TEST_F(PrintOutputTest, SpoolerGetsUtf8WithoutControlBytes) {
  output();  // defaults: the spooler, UTF-8
  ASSERT_TRUE(ui::OPEN_PRINT(3, "Протокол"_cp));
  // The escape byte and "E" are separate literals because \x takes in as many hex digits as
  // follow, and E is one. Stripping removes the single byte, not a printer sequence, so the "E"
  // stays in the job.
  EXPECT_TRUE(
      ui::PRINT_LINE("\x1b"
                     "E" +
                     std::string("Иванов"_cp) + "\x07"));
  EXPECT_TRUE(ui::PRINT_LINES("\x0c", 0));
  ui::END_PRINT();
  ASSERT_EQ(h.printer().jobs.size(), 1u);
  EXPECT_EQ(h.printer().jobs[0], "Протокол\r\nEИванов\r\n\x0c");
  EXPECT_FALSE(h.screen_has("Сообщение"));
}

TEST_F(PrintOutputTest, PrinterDeviceGetsControlBytesAndRawCp866WhenAsked) {
  h.environment().vars["ZUL_PRINTER"] = "/dev/usb/lp0";
  h.environment().vars["ZUL_PRINT_ENCODING"] = "cp866";
  output();
  ASSERT_TRUE(ui::OPEN_PRINT(3,
                             "\x1b"
                             "@" +
                                 std::string("Ведомость"_cp)));
  ui::END_PRINT();
  ASSERT_EQ(h.printer().jobs.size(), 1u);
  EXPECT_EQ(h.printer().jobs[0],
            "\x1b"
            "@" +
                std::string("Ведомость\r\n"_cp));
}

TEST_F(PrintOutputTest, PrinterNotReadyAsksBeforeAJobIsStarted) {
  output();
  auto flaky = std::make_unique<FlakyPrinter>();
  FlakyPrinter& p = *flaky;
  h.machine().printer = std::move(flaky);
  p.not_ready_answers = 1;  // switched on during the question
  h.script().expect("Принтер не готов").press("Enter");
  ASSERT_TRUE(ui::OPEN_PRINT(3, "first"));
  EXPECT_EQ(p.opens, 1) << "no job while the printer was not ready";
  ui::END_PRINT();
  ASSERT_EQ(p.jobs.size(), 1u);
  EXPECT_EQ(p.jobs[0], "first\r\n");
}

TEST_F(PrintOutputTest, PrinterNotReadyAsksToRetryOrStop) {
  output();
  h.printer().ready_answer = false;  // every job refused
  h.script()
      .expect("Принтер не готов")
      .press("Enter")
      .expect("Принтер не готов")
      .press("Right")
      .press("Enter");
  EXPECT_FALSE(ui::OPEN_PRINT(3, "x"));
  EXPECT_EQ(error_beeps(), 2);

  h.printer().ready_answer = true;
  // A write that fails inside OPEN_PRINT brings the "not ready" question, not the "print error"
  // one that later lines get.
  h.printer().fail_writes = 1;  // the first line fails once, then goes out
  h.script().expect("Принтер не готов").press("Enter");
  ASSERT_TRUE(ui::OPEN_PRINT(3, "first"));
  ui::END_PRINT();
  ASSERT_EQ(h.printer().jobs.size(), 1u);
  EXPECT_EQ(h.printer().jobs[0], "first\r\n");
}

// The box says why the printer is not ready, as the spooler or the system answered.
TEST_F(PrintOutputTest, PrinterNotReadySaysWhatTheSpoolerSaid) {
  using Kind = platform::PrinterTrouble::Kind;
  const struct {
    platform::PrinterTrouble trouble;
    const char* shown;
  } cases[] = {
      {{Kind::no_scheduler, "", 0}, "Служба печати CUPS не запущена (scheduler is not running)"},
      {{Kind::queue_disabled, "Кабинет 2", 0}, "Принтер \"Кабинет 2\" остановлен (cupsenable)"},
      {{Kind::device, "/dev/usb/lp0", 5}, "\"/dev/usb/lp0\": (5) Отказано в доступе к файлу"},
  };
  output();
  h.printer().ready_answer = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    h.printer().trouble_answer = c.trouble;
    h.script().expect("Принтер не готов").expect(c.shown).press("Esc");
    EXPECT_FALSE(ui::OPEN_PRINT(3, "x"));
  }
}

TEST_F(PrintOutputTest, WriteErrorWaitsForTheReadyPrinterAndReprintsTheWholeLine) {
  output();
  auto flaky = std::make_unique<FlakyPrinter>();
  FlakyPrinter& p = *flaky;
  h.machine().printer = std::move(flaky);
  p.fail_write = 4;  // after the first line: "abc" goes out, its first line end fails
  ASSERT_TRUE(ui::OPEN_PRINT(3, ""));
  // Set after OPEN_PRINT, which asks ready() itself. The next ask fails and brings the question
  // back; the one after succeeds and a new job is opened.
  p.not_ready_answers = p.ready_asked + 1;  // the first "Продолжить" finds the printer still off
  h.script().expect("Ошибка печати").press("Enter").expect("Ошибка печати").press("Enter");
  EXPECT_EQ(ui::PRINT_TEXT("abc", 2, ui::kPrintEsc), 0);
  EXPECT_EQ(p.opens, 2) << "the failed job is given up, the rest goes in a new one";
  ui::END_PRINT();
  ASSERT_EQ(p.jobs.size(), 1u);
  // The line end of the empty title went into the lost job and is not repeated: after a write
  // error printing resumes with the failed line, not with the start of the printout.
  EXPECT_EQ(p.jobs[0], "abc\r\n\r\n");

  // Stopped at the question: result 1.
  ASSERT_TRUE(ui::OPEN_PRINT(3, ""));
  p.fail_write = p.writes + 1;
  h.script().expect("Ошибка печати").press("Esc");
  EXPECT_EQ(ui::PRINT_TEXT("def", 1, 0), 1);
  ui::ABORT_PRINT();
}

TEST_F(PrintOutputTest, AJobTheSpoolerDidNotTakeIsHandedOverAgainWhole) {
  output();
  auto flaky = std::make_unique<FlakyPrinter>();
  FlakyPrinter& p = *flaky;
  h.machine().printer = std::move(flaky);
  ASSERT_TRUE(ui::OPEN_PRINT(3, "1"));
  EXPECT_TRUE(ui::PRINT_LINE("2"));
  // Three questions follow: the first close is refused; the printer is then still off; the
  // repeated job is refused by the second close. The third close takes it, with both lines in it.
  p.fail_closes = 2;
  p.not_ready_answers = p.ready_asked + 1;
  h.script().expect("Ошибка печати").press("Enter").expect("Ошибка печати").press("Enter");
  h.script().expect("Ошибка печати").press("Enter");  // the second hand-over refused too
  ui::END_PRINT();
  ASSERT_EQ(p.jobs.size(), 1u);
  EXPECT_EQ(p.jobs[0], "1\r\n2\r\n");

  // Stopped at the question: the job is dropped.
  ASSERT_TRUE(ui::OPEN_PRINT(3, "3"));
  p.fail_closes = 1;
  h.script().expect("Ошибка печати").press("Esc");
  ui::END_PRINT();
  EXPECT_EQ(p.jobs.size(), 1u);
}

TEST_F(PrintOutputTest, EscPausesAndStopEndsThePrintout) {
  output();
  ASSERT_TRUE(ui::OPEN_PRINT(3, "1"));
  // Keys typed before the line: Esc among them pauses; the others are dropped.
  h.script().type_ahead(
      "a\x1b"
      "b");
  h.script().expect("Печать приостановлена").press("Enter");
  EXPECT_TRUE(ui::PRINT_LINE("2"));
  EXPECT_TRUE(ui::PRINT_LINE("3")) << "nothing waiting: no question";
  h.script().type_ahead("\x1b");
  h.script().expect("Печать приостановлена").press("Right").press("Enter");
  // Result 2 means stopped at the Esc pause, while 1 means stopped at a print error. Either way
  // the job stays open until ABORT_PRINT.
  EXPECT_EQ(ui::PRINT_TEXT("4", 1, ui::kPrintEsc), 2);
  ui::ABORT_PRINT();
  EXPECT_TRUE(h.printer().jobs.empty()) << "a stopped spooler job is not printed";

  // The next printout is a job of its own.
  ASSERT_TRUE(ui::OPEN_PRINT(3, "5"));
  ui::END_PRINT();
  ASSERT_EQ(h.printer().jobs.size(), 1u);
  EXPECT_EQ(h.printer().jobs[0], "5\r\n");
}

TEST_F(PrintOutputTest, FileInMissingDirectoryAsksToRetryOrStop) {
  to_file("no-such-dir/sheet.txt");
  const std::string quoted = "\"" + output().file_name + "\"";
  h.script()
      .expect("Не открыть для вывода файл")
      .expect(quoted)
      .expect("(3) Маршрут не найден")
      .press("Enter")
      .expect(quoted)
      .press("Esc");
  EXPECT_FALSE(ui::OPEN_PRINT(3, ""));
  EXPECT_EQ(error_beeps(), 2);
  EXPECT_EQ(output().target(), support::PrintOutput::Target::none);
}

}  // namespace
