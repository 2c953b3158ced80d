// Byte-range locks held per handle, as DOS holds them: between handles of one process and
// between processes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/files.h"
#include "tests/platform/os_test_util.h"

namespace {

using platform::Access;
using platform::File;
namespace dos = platform::dos;

constexpr std::uint32_t kWhole = 0x0FFF0FFF;  // the whole-file range of the flag files

class Locks : public ::testing::Test {
 protected:
  void SetUp() override { zul_test::write_file(dir.path() / "test.FLG", ""); }
  File open_flag() {
    File f;
    EXPECT_EQ(f.open(name, Access::read_write), 0);
    return f;
  }
  // Runs `body` in a child process and returns its exit code.
  template <typename Body>
  int in_child(Body body) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  zul_test::TempDir dir;
  std::string name = dir.dos("TEST.flg");
};

TEST_F(Locks, TwoHandlesOfOneProcessConflict) {
  File a = open_flag(), b = open_flag();
  ASSERT_EQ(a.lock(10, 5), 0);
  EXPECT_EQ(b.lock(14, 1), dos::kLockViolation);  // overlaps the last byte
  EXPECT_EQ(b.lock(9, 1), 0);                     // just before
  EXPECT_EQ(b.lock(15, 1), 0);                    // just after
  EXPECT_EQ(b.lock(0, kWhole), dos::kLockViolation);
  ASSERT_EQ(a.unlock(10, 5), 0);
  EXPECT_EQ(b.lock(12, 1), 0);
  EXPECT_EQ(a.lock(12, 1), dos::kLockViolation);
}

TEST_F(Locks, SharedLocksGoTogetherAndKeepExclusiveOnesOut) {
  File a = open_flag(), b = open_flag(), c = open_flag();
  ASSERT_EQ(a.lock_shared(100, 10), 0);
  EXPECT_EQ(b.lock_shared(105, 10), 0);            // shared beside shared
  EXPECT_EQ(c.lock(109, 1), dos::kLockViolation);  // exclusive over a shared one
  EXPECT_EQ(c.lock(110, 5), dos::kLockViolation);  // still b's
  ASSERT_EQ(b.unlock(105, 10), 0);
  EXPECT_EQ(c.lock(110, 5), 0);
  EXPECT_EQ(a.lock_shared(112, 1), dos::kLockViolation);  // shared over an exclusive one
  // The holder turns its own range into the other kind, then frees it.
  ASSERT_EQ(a.lock(100, 10), 0);
  EXPECT_EQ(b.lock_shared(100, 1), dos::kLockViolation);
  ASSERT_EQ(a.lock_shared(100, 10), 0);
  EXPECT_EQ(b.lock_shared(100, 1), 0);
  ASSERT_EQ(a.unlock(100, 10), 0);
  ASSERT_EQ(b.unlock(100, 1), 0);
  EXPECT_EQ(c.lock(100, 10), 0);
}

TEST_F(Locks, ClosingAHandleReleasesOnlyItsOwnLocks) {
  File a = open_flag(), b = open_flag(), c = open_flag();
  ASSERT_EQ(a.lock(1, 1), 0);
  ASSERT_EQ(b.lock(2, 1), 0);
  ASSERT_EQ(a.close(), 0);
  EXPECT_EQ(c.lock(1, 1), 0);
  EXPECT_EQ(c.lock(2, 1), dos::kLockViolation);
  {
    File moved = std::move(b);  // the lock goes with the handle, and ends with it
    EXPECT_EQ(c.lock(2, 1), dos::kLockViolation);
  }
  EXPECT_EQ(c.lock(2, 1), 0);
}

TEST_F(Locks, ConflictBetweenProcesses) {
  File a = open_flag();
  ASSERT_EQ(a.lock(0, kWhole), 0);  // as a manager holds MNG.FLG
  EXPECT_EQ(in_child([&] {
              File f;
              if (f.open(name, Access::read_write) != 0) return 100;
              return f.lock(5, 1);
            }),
            dos::kLockViolation);
  ASSERT_EQ(a.unlock(0, kWhole), 0);
  ASSERT_EQ(a.lock(7, 1), 0);  // as a workstation holds one student's byte

  // A child holds byte 3 while this process asks for it; the child's end releases it.
  int to_child[2], from_child[2];
  ASSERT_EQ(::pipe(to_child), 0);
  ASSERT_EQ(::pipe(from_child), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    File f;
    char c = f.open(name, Access::read_write) == 0 && f.lock(3, 1) == 0 && f.lock(7, 1) == dos::kLockViolation
                 ? 'y'
                 : 'n';
    if (::write(from_child[1], &c, 1) != 1) ::_exit(1);
    if (::read(to_child[0], &c, 1) != 1) ::_exit(1);
    ::_exit(0);
  }
  char answer = 0;
  ASSERT_EQ(::read(from_child[0], &answer, 1), 1);
  EXPECT_EQ(answer, 'y');
  File b = open_flag();
  EXPECT_EQ(b.lock(3, 1), dos::kLockViolation);
  EXPECT_EQ(b.lock(4, 1), 0);
  ASSERT_EQ(::write(to_child[1], "x", 1), 1);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_EQ(b.lock(3, 1), 0);
  for (int fd : {to_child[0], to_child[1], from_child[0], from_child[1]}) ::close(fd);
}

TEST_F(Locks, ForkedChildSharesTheHandlesLocks) {
  // Like a duplicated DOS handle: the child's copy is the same handle, so no conflict.
  File a = open_flag();
  ASSERT_EQ(a.lock(0, 1), 0);
  EXPECT_EQ(in_child([&] { return a.lock(0, 1); }), 0);
}

TEST_F(Locks, EmptyRangeAndReadOnlyHandle) {
  File a = open_flag(), b = open_flag();
  EXPECT_EQ(a.lock(0, 0), 0);  // nothing to lock
  EXPECT_EQ(b.lock(0, 1), 0);
  File r;
  ASSERT_EQ(r.open(name, Access::read), 0);
  EXPECT_EQ(r.lock(100, 1), dos::kAccessDenied);  // an exclusive lock needs write access
}

}  // namespace
