#include "platform/printer.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>

#include "platform/cp866.h"
#include "tests/platform/os_test_util.h"

namespace {

using zul_test::read_file;
using zul_test::write_file;
using zul_test::write_script;

TEST(FilePrinter, AppendsEveryJob) {
  zul_test::TempDir dir;
  auto printer = platform::make_print_device(dir.host("Отчёт.prn"));
  EXPECT_TRUE(printer->ready());  // not there yet, but it can be made
  ASSERT_EQ(printer->open(), 0);
  EXPECT_EQ(printer->write("Line 1\r\n"), 0);
  // The bytes from 0x80 to 0x98 here are not valid UTF-8, so a device that recoded its text would
  // change them and fail the comparison below.
  EXPECT_EQ(printer->write("\x8E\x98\x88\x81\x8A\x80\f"), 0);  // raw bytes, unchanged
  EXPECT_EQ(printer->close(), 0);
  ASSERT_EQ(printer->open(), 0);
  EXPECT_EQ(printer->write("second"), 0);
  EXPECT_EQ(printer->close(), 0);
  EXPECT_EQ(read_file(dir.path() / "Отчёт.prn"), "Line 1\r\n\x8E\x98\x88\x81\x8A\x80\fsecond");
  EXPECT_TRUE(printer->ready());
  EXPECT_EQ(printer->close(), 6);  // no job open
  EXPECT_EQ(printer->write("x"), 6);
}

TEST(FilePrinter, MissingDirectoryIsNotReady) {
  zul_test::TempDir dir;
  auto printer = platform::make_print_device(dir.host("nodir/out.prn"));
  EXPECT_FALSE(printer->ready());
  EXPECT_EQ(printer->trouble(), (platform::PrinterTrouble{platform::PrinterTrouble::Kind::device,
                                                           dir.host("nodir/out.prn"), 3}));
  EXPECT_EQ(printer->open(), 3);
  auto device = platform::make_print_device("/dev/null");
  EXPECT_TRUE(device->ready());
  ASSERT_EQ(device->open(), 0);
  EXPECT_EQ(device->write("x"), 0);
  EXPECT_EQ(device->close(), 0);
}

// A fake spooler: `lp` and `lpstat` scripts first on PATH, answering from files beside them.
class Spooler : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto bin = dir.path() / "bin";
    // Each argument is recorded in its own brackets, so a name split at a space would show. With
    // lp.fail present the script exits with 1 before cat and leaves its input unread; otherwise
    // cat copies the input until the writer closes the pipe.
    write_script(bin / "lp",
                 "d=$(dirname \"$0\")\n"
                 "for a in \"$@\"; do printf '[%s]' \"$a\"; done > \"$d/lp.args\"\n"
                 "if [ -f \"$d/lp.fail\" ]; then echo 'lp: No default destination.' >&2; exit 1; fi\n"
                 "cat > \"$d/lp.job\"\n"
                 "echo 'request id is PDF-1 (0 file(s))'\n");
    // Stopped scheduler, missing default, disabled and rejecting queue are all told in words with
    // exit status 0, so the caller has to read the text. Only an unknown destination gives status
    // 1.
    write_script(bin / "lpstat",
                 "d=$(dirname \"$0\")\n"
                 "case \"$1\" in\n"
                 "  -r) if [ -f \"$d/down\" ]; then echo 'scheduler is not running'; else echo 'scheduler is "
                 "running'; fi ;;\n"
                 "  -d) if [ -f \"$d/nodefault\" ]; then echo 'no system default destination'; "
                 "else echo 'system default destination: PDF'; fi ;;\n"
                 "  -p) [ \"$2\" = PDF ] || { echo \"lpstat: Invalid destination name in list \\\"$2\\\".\" "
                 ">&2; exit 1; }\n"
                 "      if [ -f \"$d/disabled\" ]; then echo 'printer PDF disabled since today -'; "
                 "else echo 'printer PDF is idle.  enabled since today'; fi ;;\n"
                 "  -a) [ \"$2\" = PDF ] || exit 1\n"
                 "      if [ -f \"$d/rejecting\" ]; then echo 'PDF not accepting requests since today -'; "
                 "else echo 'PDF accepting requests since today'; fi ;;\n"
                 "esac\n");
    const char* path = std::getenv("PATH");
    // getenv may return null, from which a std::string must not be built. The copy is also needed
    // because setenv can invalidate the pointer.
    saved_path_ = path ? path : "";
    ::setenv("PATH", (bin.string() + ":" + saved_path_).c_str(), 1);
  }
  void TearDown() override { ::setenv("PATH", saved_path_.c_str(), 1); }
  void mark(const char* flag) { write_file(dir.path() / "bin" / flag, ""); }
  std::string bin_file(const char* name) { return read_file(dir.path() / "bin" / name); }

  zul_test::TempDir dir;
  std::string saved_path_;
};

TEST_F(Spooler, JobGoesToLpThroughAPipe) {
  auto printer = platform::make_print_device("lp:Office 2");
  ASSERT_EQ(printer->open(), 0);
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  // 300 writes of 256 bytes are 76,800 bytes, above the 65,536 a Linux pipe holds by default, so
  // lp has to read while the test is still writing.
  for (int i = 0; i < 300; ++i) ASSERT_EQ(printer->write(bytes), 0);  // more than a pipe holds
  // The record files are read right after this, so close has to wait until lp has ended.
  ASSERT_EQ(printer->close(), 0);
  EXPECT_EQ(bin_file("lp.args"), "[-s][-d][Office 2]");  // never through a shell
  const std::string job = bin_file("lp.job");
  ASSERT_EQ(job.size(), 300u * 256);
  EXPECT_EQ(job.substr(0, 256), bytes);

  auto default_queue = platform::make_print_device("");
  ASSERT_EQ(default_queue->open(), 0);
  ASSERT_EQ(default_queue->write("text\n"), 0);
  ASSERT_EQ(default_queue->close(), 0);
  EXPECT_EQ(bin_file("lp.args"), "[-s]");
  EXPECT_EQ(bin_file("lp.job"), "text\n");
}

TEST_F(Spooler, RefusedJobIsReportedNotFatal) {
  mark("lp.fail");  // lp leaves at once without reading its input
  auto printer = platform::make_print_device("");
  ASSERT_EQ(printer->open(), 0);
  int write_result = 0;
  // Nobody drains the pipe, and 200 writes of 4096 bytes would be 819,200 bytes, so the loop
  // cannot run to its end with every write succeeding.
  for (int i = 0; i < 200 && write_result == 0; ++i) write_result = printer->write(std::string(4096, 'x'));
  // lp seen gone (21), or its pipe broken (29): a failure, and no SIGPIPE.
  EXPECT_TRUE(write_result == 21 || write_result == 29) << write_result;
  EXPECT_EQ(printer->close(), 21);

  // A short job fits the pipe: the refusal shows at the end at the latest (at the write
  // already when lp has left by then).
  ASSERT_EQ(printer->open(), 0);
  const int short_write = printer->write("x");
  EXPECT_TRUE(short_write == 0 || short_write == 21 || short_write == 29) << short_write;
  EXPECT_EQ(printer->close(), 21);
}

TEST_F(Spooler, NoSpoolerInstalled) {
  ::setenv("PATH", (dir.path() / "empty").string().c_str(), 1);
  auto printer = platform::make_print_device("");
  EXPECT_FALSE(printer->ready());
  EXPECT_EQ(printer->trouble().kind, platform::PrinterTrouble::Kind::no_spooler);
  EXPECT_EQ(printer->open(), 2);
}

// What the spooler said when it is not ready, for the user to be told.
TEST_F(Spooler, NotReadyTellsWhy) {
  using Kind = platform::PrinterTrouble::Kind;
  const struct {
    const char* flag;
    const char* target;
    platform::PrinterTrouble want;
  } cases[] = {
      {nullptr, "", {}},
      {nullptr, "lp:Other", {Kind::unknown_queue, "Other", 0}},
      {"nodefault", "", {Kind::no_default, "", 0}},
      {"disabled", "", {Kind::queue_disabled, "PDF", 0}},
      {"rejecting", "lp:PDF", {Kind::queue_rejecting, "PDF", 0}},
      {"down", "lp:PDF", {Kind::no_scheduler, "", 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.flag ? c.flag : "-") << " " << c.target);
    for (const char* f : {"nodefault", "disabled", "rejecting", "down"}) std::filesystem::remove(dir.path() / "bin" / f);
    if (c.flag) mark(c.flag);
    auto printer = platform::make_print_device(c.target);
    EXPECT_EQ(printer->ready(), c.want.kind == Kind::none);
    EXPECT_EQ(printer->trouble(), c.want);
  }
}

TEST_F(Spooler, ReadyWhenTheSchedulerRunsAndTheDestinationExists) {
  EXPECT_TRUE(platform::make_print_device("")->ready());
  EXPECT_TRUE(platform::make_print_device("lp:PDF")->ready());
  EXPECT_FALSE(platform::make_print_device("lp:Other")->ready());
  mark("nodefault");
  EXPECT_FALSE(platform::make_print_device("")->ready());
  EXPECT_TRUE(platform::make_print_device("lp:PDF")->ready());
  mark("down");
  EXPECT_FALSE(platform::make_print_device("lp:PDF")->ready());
}

TEST_F(Spooler, ADisabledOrRejectingQueueIsNotReady) {
  const struct {
    const char* flag;
    bool ready;
  } cases[] = {{nullptr, true}, {"disabled", false}, {"rejecting", false}};
  for (const auto& c : cases) {
    // Flags are cleared before each round so that just one is in force. Removing a file that is
    // not there is no error.
    std::filesystem::remove(dir.path() / "bin" / "disabled");
    std::filesystem::remove(dir.path() / "bin" / "rejecting");
    if (c.flag) mark(c.flag);
    EXPECT_EQ(platform::make_print_device("")->ready(), c.ready) << (c.flag ? c.flag : "-");
    EXPECT_EQ(platform::make_print_device("lp:PDF")->ready(), c.ready) << (c.flag ? c.flag : "-");
  }
}

TEST_F(Spooler, AJobWhoseLpHasEndedIsDeadAndTheNextOpenStartsAnother) {
  mark("lp.fail");  // lp leaves at once
  auto printer = platform::make_print_device("");
  ASSERT_EQ(printer->open(), 0);
  int result = 0;
  // At most 500 single bytes are written, too few to fill the pipe, so only the end of lp can make
  // a write fail. The pauses give it about a second to leave.
  for (int i = 0; i < 500 && result == 0; ++i) {
    result = printer->write("x");
    if (result == 0) ::usleep(2000);
  }
  EXPECT_TRUE(result == 21 || result == 29) << result;  // noticed at the latest when the pipe breaks
  EXPECT_NE(printer->write("y"), 0) << "the dead job takes nothing more";
  std::filesystem::remove(dir.path() / "bin" / "lp.fail");
  // There is no close after the failed write: open itself must drop the dead job and start a new
  // lp, whose input is "rest\n" alone.
  ASSERT_EQ(printer->open(), 0);
  EXPECT_EQ(printer->write("rest\n"), 0);
  EXPECT_EQ(printer->close(), 0);
  EXPECT_EQ(bin_file("lp.job"), "rest\n");
}

}  // namespace
