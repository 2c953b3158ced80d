// What a run with borrowed rights lends to nobody: a program it starts, and a file its user
// names. A forked child takes a borrowed group (real group 60201, effective root's) as a
// set-group-ID program has it.
#include "platform/rights.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "platform/files.h"
#include "platform/spawn.h"
#include "tests/harness/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr gid_t kRealGroup = 60201;

// Runs `check` in a child whose real group is kRealGroup and effective group root's; the
// child's exit code is the number of the first check that failed, 0 when none.
int with_borrowed_group(const std::function<int()>& check) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::setresgid(kRealGroup, 0, 0) != 0) ::_exit(100);
    ::_exit(platform::running_with_borrowed_rights() ? check() : 101);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 102;
}

class BorrowedRights : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to take another group";
  }
  harness::ScratchDir scratch_{"zul-rights-"};
};

TEST_F(BorrowedRights, AProgramStartedRunsWithoutThem) {
  EXPECT_EQ(with_borrowed_group([] {
              platform::SpawnOptions o;
              o.search_path = true;
              const platform::CaptureResult r = platform::run_and_capture({"id", "-g"}, o, "", 10s);
              if (r.start_error != 0 || !r.exit.exited) return 1;
              return r.out == std::to_string(kRealGroup) + "\n" ? 0 : 2;
            }),
            0);
}

TEST_F(BorrowedRights, AFileTheUserNamesIsReachedWithHisOwnRights) {
  const std::string dir = scratch_.path().string();
  EXPECT_EQ(with_borrowed_group([&] {
              platform::File mine, ours;
              if (mine.create(dir + "/typed", platform::NamedBy::user) != 0) return 1;
              if (ours.create(dir + "/made", platform::NamedBy::program) != 0) return 2;
              if (::getegid() != 0) return 3;  // the borrowed rights come back after the open
              return 0;
            }),
            0);
  struct stat typed {}, made {};
  ASSERT_EQ(::stat((scratch_.path() / "typed").c_str(), &typed), 0);
  ASSERT_EQ(::stat((scratch_.path() / "made").c_str(), &made), 0);
  EXPECT_EQ(typed.st_gid, kRealGroup) << "made with the user's own group";
  EXPECT_EQ(made.st_gid, 0u) << "made with the borrowed group";
}

TEST(RunnerRights, AnOpenRunHasNoneToLend) {
  EXPECT_FALSE(platform::running_with_borrowed_rights());
  EXPECT_TRUE(platform::drop_borrowed_rights_in_child());
}

}  // namespace
