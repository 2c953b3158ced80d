/*
 * Exercises byte-range and whole-file locks on a flag file, flushing of an open file and erasing
 * files by mask. The Locking fixture opens one file through two variables, so a refusal can be
 * seen inside one process. LockBetweenProcesses goes further: it starts this same program again
 * with a request in the environment and reads the answer from a file. Fatal errors are checked as
 * caught messages or, once the reporter is told to return, as entries in its list.
 */
#include "support/locking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/process.h"
#include "support/file_helpers.h"
#include "support_env.h"
#include "temp_dir.h"

namespace {

using namespace support;
using support_test::fatal_message;

class Locking : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file is empty, so the bytes locked in these tests lie past its end; a lock needs no data
    // under it.
    dir.write("test.FLG", "");
    ASSERT_TRUE(TRY_RESET_FILE(a, flag(), 1));
    ASSERT_TRUE(TRY_RESET_FILE(b, flag(), 1));
  }
  std::string flag() const { return dir / "test.FLG"; }

  // Members are destroyed in reverse order: the two file variables go first, then the directory
  // that holds their file, then the library state.
  support_test::SupportEnv env;
  support_test::TempDir dir;
  DosFile a, b;  // two handles of one flag file, as two stations would hold it
};

// A second lock through a variable that already holds one is a fatal error, not a false result.
// The record outlives that error, so the unlock after it still finds the first lock.
TEST_F(Locking, OneLockPerFileVariable) {
  EXPECT_TRUE(LOCK_WHOLE(a));
  EXPECT_EQ(a.lock_record().offset, 0u);
  EXPECT_EQ(a.lock_record().length, 0x0FFF0FFFu);
  EXPECT_EQ(fatal_message([&] { LOCK_FILE_RANGE(a, 70000, 1); }), "File " + flag() + " already locked");
  UNLOCK_FILE(a);
  EXPECT_FALSE(a.lock_record().held());
  EXPECT_TRUE(LOCK_FILE_RANGE(a, 5, 1));
  EXPECT_EQ(a.lock_record().offset, 5u);
  EXPECT_EQ(a.lock_record().length, 1u);
  UNLOCK_FILE(a);
  UNLOCK_FILE(a);  // nothing held: nothing happens
  // The one entry is the double lock above: the reporter stores the message before it throws. The
  // unlock with nothing held added none.
  EXPECT_TRUE(env.reporter.fatals.size() == 1);
}

TEST_F(Locking, AnotherHandleIsRefusedAnOverlappingRange) {
  ASSERT_TRUE(LOCK_FILE_RANGE(a, 10, 1));
  // Both handles belong to this process, so the refusal shows that locks are told apart by handle
  // and not just by process.
  EXPECT_FALSE(LOCK_FILE_RANGE(b, 10, 1));
  EXPECT_FALSE(b.lock_record().held());  // nothing stored on refusal
  // A whole-file lock starts at offset 0 and covers byte 10, which the other handle still holds.
  EXPECT_FALSE(LOCK_WHOLE(b));
  EXPECT_TRUE(LOCK_FILE_RANGE(b, 11, 1));  // the neighbouring student's byte
  UNLOCK_FILE(b);
  UNLOCK_FILE(a);
  EXPECT_TRUE(LOCK_WHOLE(b));
  a.close();
  b.close();  // closing releases the handle's lock and forgets it
  EXPECT_FALSE(b.lock_record().held());
  // The reopened variable can lock the whole file only if closing the other one really gave up its
  // whole-file lock.
  ASSERT_TRUE(TRY_RESET_FILE(a, flag(), 1));
  EXPECT_TRUE(LOCK_WHOLE(a));
}

// Codes 0 and 1 count as success, 32 and 33 as a refusal, and the other codes tried here are
// fatal, with the code written in hexadecimal. The second argument picks the word Lock or UnLock
// in the message.
TEST_F(Locking, PlatformAnswers) {
  EXPECT_TRUE(lock_answer(0, false));
  EXPECT_TRUE(lock_answer(1, false));  // no lock support: runs as if every lock succeeded
  EXPECT_TRUE(lock_answer(1, true));
  EXPECT_FALSE(lock_answer(32, false));
  EXPECT_FALSE(lock_answer(33, true));
  EXPECT_EQ(fatal_message([] { lock_answer(5, false); }), "Lock error 5h");
  EXPECT_EQ(fatal_message([] { lock_answer(0x24, true); }), "UnLock error 24h");
  DosFile closed;
  EXPECT_EQ(fatal_message([&] { LOCK_RANGE(closed, 0, 1); }), "Lock error 6h");
  EXPECT_EQ(fatal_message([&] { UNLOCK_RANGE(closed, 0, 1); }), "UnLock error 6h");
  // With a reporter that returns, the call runs on after the fatal report and must still answer
  // false, so the caller does not believe it has the lock.
  env.reporter.returning = true;
  EXPECT_FALSE(LOCK_RANGE(closed, 0, 1));
}

TEST_F(Locking, UnlockFailureIsFatal) {
  ASSERT_TRUE(LOCK_FILE_RANGE(a, 3, 1));
  DosFile moved = std::move(a);  // the record travels with the variable
  EXPECT_TRUE(moved.lock_record().held());
  EXPECT_FALSE(a.lock_record().held());
  // Closing the inner handle directly leaves the lock record in place, so the unlock below is
  // attempted and gets error 6.
  moved.handle().close();  // the handle gone behind the variable's back
  // Without this the first report would throw and the second, which names the file, would not be
  // reached.
  env.reporter.returning = true;
  UNLOCK_FILE(moved);
  ASSERT_EQ(env.reporter.fatals.size(), 2u);
  EXPECT_EQ(env.reporter.fatals[0], "UnLock error 6h");
  EXPECT_EQ(env.reporter.fatals[1], "Unlock share error " + flag());
  // A failed unlock keeps the record: it is cleared on success only.
  EXPECT_TRUE(moved.lock_record().held());
}

// The other station: a second process (this test program again) that tries the lock named
// by ZUL_LOCK_PROBE ("flag file|offset|length|answer file") and writes "1" or "0".
TEST(LockProbe, TryLock) {
  const char* probe = std::getenv("ZUL_LOCK_PROBE");
  // In an ordinary run the variable is not set, and the probe skips itself instead of failing.
  if (!probe) GTEST_SKIP() << "run by LockBetweenProcesses only";
  const std::string request(probe);
  // For "x.FLG|7|1|out" the bars stand at 5, 7 and 9, so the numbers are 7 and 1 and the answer
  // file is all that follows the third bar.
  const auto p1 = request.find('|'), p2 = request.find('|', p1 + 1), p3 = request.find('|', p2 + 1);
  support_test::SupportEnv env;
  env.runtime.file_mode = 0x42;
  DosFile f;
  ASSERT_TRUE(TRY_RESET_FILE(f, request.substr(0, p1), 1));
  const bool locked =
      LOCK_FILE_RANGE(f, static_cast<std::uint32_t>(std::stoul(request.substr(p1 + 1, p2 - p1 - 1))),
                      static_cast<std::uint32_t>(std::stoul(request.substr(p2 + 1, p3 - p2 - 1))));
  // A refused lock is written as an answer and is not a test failure, so the process ends with the
  // same code either way and the starter must read the file.
  ASSERT_EQ(WRITE_ONE_LINE(locked ? "1" : "0", request.substr(p3 + 1)), 0);
}

class LockBetweenProcesses : public Locking {
 protected:
  // What the other process got for the range: "1" locked, "0" refused.
  std::string other_station(std::uint32_t offset, std::uint32_t length) {
    const std::string answer = dir / "answer";
    // Without this, a probe that failed before writing would leave the previous call's answer to
    // be read as its own.
    std::filesystem::remove(answer);
    const std::string request =
        flag() + "|" + std::to_string(offset) + "|" + std::to_string(length) + "|" + answer;
    ::setenv("ZUL_LOCK_PROBE", request.c_str(), 1);
    // The request is set in this process's environment for the child to inherit and is removed
    // right after the call. The filter keeps the child from running the other tests, this one
    // among them.
    const platform::ExecResult r =
        platform::load_and_execute(platform::own_program_path(nullptr), {"--gtest_filter=LockProbe.TryLock"});
    ::unsetenv("ZUL_LOCK_PROBE");
    EXPECT_EQ(r.dos_error, 0);
    EXPECT_EQ(r.return_code, 0);
    return READ_FIRST_LINE(answer);
  }
};

TEST_F(LockBetweenProcesses, ManagerFlagAndStudentBytes) {
  ASSERT_TRUE(LOCK_WHOLE(a));
  EXPECT_EQ(other_station(0, kWholeFileLength), "0");  // a second manager station
  UNLOCK_FILE(a);
  EXPECT_EQ(other_station(0, kWholeFileLength), "1");

  // This also needs the lock that the other process has just been granted to have gone with that
  // process.
  ASSERT_TRUE(LOCK_FILE_RANGE(a, 7, 1));
  EXPECT_EQ(other_station(7, 1), "0");  // the student is being tested elsewhere
  EXPECT_EQ(other_station(8, 1), "1");
}

// The text is read back through the file's name while the variable is still open, so it must have
// left any buffer. Flushing a variable that was never opened is fatal.
TEST_F(Locking, FlushCommitsAnOpenFile) {
  ASSERT_TRUE(WRITE_BLOCK(a, "x", 1));
  FLUSH(a);
  EXPECT_TRUE(env.reporter.fatals.empty());
  EXPECT_EQ(dir.read("test.FLG"), "x");
  DosFile closed;
  EXPECT_EQ(fatal_message([&] { FLUSH(closed); }), "FLUSH -- DUP ERROR");
}

TEST(EraseFiles, ErasesByMaskInPassesOfAHundred) {
  support_test::SupportEnv env;
  support_test::TempDir dir;
  for (int i = 0; i < 250; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "0042-%04d.PRT", i);
    dir.write(name, "p");
  }
  dir.write("0043-0001.PRT", "other student");
  dir.write("0042-0001.TXT", "other extension");
  std::filesystem::create_directory(dir.path() / "0042-dir.PRT");  // directories stay
  // The mask is given in lower case and after a backslash, while the names on disk end in upper
  // case and the directory path is the host's own.
  const EraseReport r = ERASE_FILES(dir.path().string() + "\\0042-????.prt");
  EXPECT_EQ(r.passes, 3);  // 100, 100 and 50
  EXPECT_EQ(r.erased, 250);
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    left.push_back(e.path().filename().string());
  // The directory iterator promises no order, so the names are sorted before they are compared.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"0042-0001.TXT", "0042-dir.PRT", "0043-0001.PRT"}));
}

// A full pass cannot tell whether more files remain, so another one has to look. For n matching
// files the passes are n / 100 + 1: 250 give 3, 100 give 2 and 0 give 1.
TEST(EraseFiles, ExactlyAHundredTakesASecondPassAndNoMatchOne) {
  support_test::SupportEnv env;
  support_test::TempDir dir;
  for (int i = 0; i < 100; ++i) dir.write("f" + std::to_string(i) + ".tmp", "");
  EraseReport r = ERASE_FILES(dir / "*.TMP");
  EXPECT_EQ(r.passes, 2);
  EXPECT_EQ(r.erased, 100);
  r = ERASE_FILES(dir / "*.TMP");
  EXPECT_EQ(r.passes, 1);
  EXPECT_EQ(r.erased, 0);
  // A directory that does not exist counts as nothing to erase.
  r = ERASE_FILES(dir / "missing-dir/*.*");
  EXPECT_EQ(r.erased, 0);
}

}  // namespace
