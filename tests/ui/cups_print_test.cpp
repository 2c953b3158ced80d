// Printing through a real CUPS scheduler with a virtual PDF queue that the test sets up: the
// packages are installed when they are missing and the test may (root, apt-get), and the
// test is skipped only where they cannot be had. One test case, so that no two test
// programs drive the scheduler at once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/printer.h"
#include "platform/spawn.h"
#include "support/print.h"
#include "tests/harness/harness.h"
#include "ui/print_output.h"

namespace {

constexpr const char* kQueue = "ZulTest";

std::string output_of(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen((command + " 2>/dev/null").c_str(), "r")) {
    std::array<char, 512> buf;
    while (const std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    ::pclose(p);
  }
  return out;
}
bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }
bool installed() {
  return ::access("/usr/sbin/cupsd", X_OK) == 0 && ::access("/usr/sbin/lpadmin", X_OK) == 0 &&
         ::access("/usr/bin/lp", X_OK) == 0 && ::access("/usr/lib/cups/backend/cups-pdf", F_OK) == 0;
}
bool scheduler_running() {
  return output_of("LC_ALL=C lpstat -r").find("scheduler is running") != std::string::npos;
}

// The scheduler this test starts (in the foreground, as its child) and the queue it adds;
// both are taken away at the end.
class Cups {
 public:
  ~Cups() {
    if (queue_added_) run(std::string("lpadmin -x ") + kQueue);
    stop();
  }

  // Empty when the spooler is up with the queue, else why not.
  std::string set_up() {
    if (!installed() && ::geteuid() == 0 && ::access("/usr/bin/apt-get", X_OK) == 0)
      run("DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends cups cups-bsd "
          "cups-client printer-driver-cups-pdf");
    if (!installed()) return "CUPS with cups-pdf cannot be installed here";
    if (!scheduler_running() && !start()) return "the scheduler did not start";
    queue_added_ =
        run(std::string("lpadmin -p ") + kQueue + " -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd");
    if (!queue_added_) return "the PDF queue could not be added";
    return {};
  }

  bool start() {
    platform::SpawnOptions o;
    o.out = o.err = platform::SpawnOptions::Stream::null;
    if (scheduler_.start({"/usr/sbin/cupsd", "-f"}, o) != 0) return false;
    for (int i = 0; i < 200; ++i) {
      if (scheduler_running()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
  }
  void stop() {
    if (scheduler_.running()) scheduler_.kill_and_reap();
  }
  // The scheduler is this test's own (one that ran already is used, never stopped).
  bool own_scheduler() const { return scheduler_.running(); }

  // Jobs the queue has taken, finished or not.
  static int jobs() {
    const std::string list = output_of(std::string("LC_ALL=C lpstat -W all -o ") + kQueue);
    int n = 0;
    for (char c : list) n += c == '\n' ? 1 : 0;
    return n;
  }

 private:
  platform::ChildProcess scheduler_;
  bool queue_added_ = false;
};

// The real spooler device, with a hand that switches the printer on (once) when it is found
// not ready: what a teacher does while the question is on the screen.
class Switched final : public platform::PrintDevice {
 public:
  explicit Switched(std::unique_ptr<platform::PrintDevice> real) : real_(std::move(real)) {}
  bool ready() override {
    const bool r = real_->ready();
    if (!r && switch_on) std::exchange(switch_on, nullptr)();
    not_ready += r ? 0 : 1;
    return r;
  }
  int open() override {
    ++opens;
    return real_->open();
  }
  int write(std::string_view bytes) override { return real_->write(bytes); }
  int close() override { return real_->close(); }

  std::function<void()> switch_on;
  int not_ready = 0, opens = 0;

 private:
  std::unique_ptr<platform::PrintDevice> real_;
};

TEST(RealSpooler, ReadyMeansTheQueueAcceptsAndARefusedJobIsPrintedOnceThePrinterIsBack) {
  Cups cups;
  if (const std::string why = cups.set_up(); !why.empty()) GTEST_SKIP() << why;
  harness::Harness h;
  h.environment().vars["ZUL_PRINTER"] = std::string("lp:") + kQueue;
  auto device = std::make_unique<Switched>(platform::make_print_device(std::string("lp:") + kQueue));
  Switched& printer = *device;
  h.machine().printer = std::move(device);
  support::PrintOutput out(h.environment());
  support::PrintOutputScope scope(out);

  // A disabled queue is not ready: the question comes before any job; enabled during it,
  // "Продолжить" prints.
  ASSERT_TRUE(run(std::string("cupsdisable ") + kQueue));
  EXPECT_FALSE(ui::PRINTER_READY());
  printer.switch_on = [] { run(std::string("cupsenable ") + kQueue); };
  const int before = Cups::jobs();
  h.script().expect("Принтер не готов").press("Enter");
  ASSERT_TRUE(ui::OPEN_PRINT(3, "Ведомость"));
  EXPECT_EQ(printer.opens, 1);
  EXPECT_TRUE(ui::PRINT_LINE("Иванов 5"));
  ui::END_PRINT();
  EXPECT_EQ(Cups::jobs(), before + 1);

  // The scheduler goes away in the middle of a job. `lp` then cannot finish the job (or, when
  // it had not reached the scheduler yet, gives it up at once): "Ошибка печати" asks until
  // the scheduler is back, and a new job takes the whole printout (or the rest of it).
  if (!cups.own_scheduler()) GTEST_SKIP() << "the scheduler that ran already is not stopped";
  ASSERT_TRUE(ui::OPEN_PRINT(3, "Протокол"));
  EXPECT_TRUE(ui::PRINT_LINE("1"));
  for (int i = 0; i < 80 && Cups::jobs() < before + 2; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  const bool job_listed = Cups::jobs() == before + 2;
  printer.switch_on = [&cups] { EXPECT_TRUE(cups.start()); };
  h.script().expect("Ошибка печати").press("Enter").expect("Ошибка печати").press("Enter");
  cups.stop();
  EXPECT_TRUE(ui::PRINT_LINE("2"));
  ui::END_PRINT();
  EXPECT_EQ(printer.opens, 3);
  EXPECT_GE(printer.not_ready, 3);
  EXPECT_EQ(Cups::jobs() - before, job_listed ? 3 : 2)
      << "the new job is taken (the one given up stays listed)";
}

}  // namespace
