#include "platform/signals.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

#include "platform/files.h"
#include "tests/platform/os_test_util.h"

namespace platform {
namespace {

// Each case runs in a child process: the handlers are process-wide.
TEST(SignalsDeathTest, InterruptsAreNotedAndTakenOldestFirst) {
  // SIGTERM and SIGHUP both come out as terminate, SIGINT as ctrl_break. TERM, INT, TERM gives
  // terminate, ctrl_break, none: the repeat neither adds an entry nor moves the first one back.
  EXPECT_EXIT(
      {
        install_signal_handlers();
        bool ok = take_interrupt() == Interrupt::none && !interrupt_pending();
        std::raise(SIGTERM);
        std::raise(SIGINT);
        std::raise(SIGTERM);  // one of a kind is kept: the older one
        ok = ok && interrupt_pending();
        ok = ok && take_interrupt() == Interrupt::terminate;
        ok = ok && take_interrupt() == Interrupt::ctrl_break;
        ok = ok && take_interrupt() == Interrupt::none && !interrupt_pending();
        std::raise(SIGHUP);
        ok = ok && take_interrupt() == Interrupt::terminate;
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(SignalsDeathTest, CrashRestoresTheTerminalThenDiesBySignal) {
  EXPECT_EXIT(
      {
        install_signal_handlers();
        set_emergency_restore("<restore>");
        std::raise(SIGSEGV);
      },
      ::testing::KilledBySignal(SIGSEGV), "<restore>\r\nОшибка выполнения: сигнал 11 \\(SIGSEGV\\)");
  EXPECT_EXIT(
      {
        install_signal_handlers();
        set_emergency_restore("<restore>");
        __builtin_trap();  // a fault the processor reports, with its address
      },
      ::testing::KilledBySignal(SIGILL), "<restore>.*сигнал 4 \\(SIGILL\\), адрес [0-9A-F]+");
}

TEST(SignalsDeathTest, UncaughtExceptionIsARunTimeError) {
  EXPECT_EXIT(
      {
        install_signal_handlers();
        set_emergency_restore("<restore>");
        try {
          throw std::runtime_error("boom");
        } catch (...) {
          // Called inside the catch block, where std::current_exception still gives the exception,
          // so its text can be reported.
          std::terminate();  // what an exception leaving main comes to
        }
      },
      ::testing::KilledBySignal(SIGABRT), "<restore>.*Ошибка выполнения: необработанное исключение: boom");
}

// A write past the file-size limit is refused as a full disk, and the program goes on to say
// so: the kernel's SIGXFSZ would have ended it where it stood, the terminal left raw.
TEST(SignalsDeathTest, AWritePastTheFileSizeLimitIsAWriteErrorNotAnEnd) {
  zul_test::TempDir dir;
  EXPECT_EXIT(
      {
        install_signal_handlers();
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        const rlim_t was = limit.rlim_cur;
        limit.rlim_cur = 16;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        File f;
        if (f.create(dir.dos("big.dat")) != dos::kOk) std::exit(2);
        std::size_t done = 0;
        const int code = f.write(std::string(64, 'x').data(), 64, done);
        limit.rlim_cur = was;  // the test's own report is a file too
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::fprintf(stderr, "code %d, %zu written", code, done);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "code 39, 16 written");
}

// The process has to die by SIGINT itself; a plain exit with 130 would look like a normal end to a
// parent that uses waitpid.
TEST(SignalsDeathTest, InterruptedExitLooksLikeCtrlC) {
  EXPECT_EXIT(
      {
        install_signal_handlers();
        exit_as_interrupted();
      },
      ::testing::KilledBySignal(SIGINT), "");
}

// The second run finds nothing left to write, and "xyz" is replaced before any run, so "abc"
// appears once and alone.
TEST(Signals, EmergencyRestoreRunsOnceAndCanBeCleared) {
  testing::internal::CaptureStderr();
  set_emergency_restore("abc");
  run_emergency_restore();
  run_emergency_restore();
  set_emergency_restore("xyz");
  set_emergency_restore("");
  run_emergency_restore();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "abc");
}

}  // namespace
}  // namespace platform
