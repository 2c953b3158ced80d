// The flag-file locks: a student's byte of test.FLG, and the exit routine giving both
// flag files' locks back while the files are still open.
#include <gtest/gtest.h>

#include "app/databases.h"
#include "app/session.h"
#include "app/shell/exit_routine.h"
#include "app/shell/manager_flag.h"
#include "app/shell/open_databases.h"
#include "app/shell/program_state.h"
#include "app/workstation_flags.h"
#include "db/open.h"
#include "db/records.h"
#include "support/locking.h"
#include "tests/app/app_fixture.h"

namespace app_test {
namespace {

// The students file holds ten students added in reverse alphabetical order, so that a
// position of the list (alphabetical) is not the student's physical number: phys(n) is the
// physical number of the student at position n, the byte LOCK_STUDENT must lock.
class FlagLockTest : public AppTest {
 protected:
  FlagLockTest() {
    runtime_.file_mode = 0x42;
    s_.program_dir = cp(h.program_dir()) + "/";
    s_.data_dir = cp(h.data_dir()) + "/";
    app::open_application_databases(s_, d_);
    const int surname = db::find_var(d_.PERS, "P3");
    for (char c = 'J'; c >= 'A'; --c) {
      db::CLEAR_RECORD(d_.PERS);
      db::put_str(d_.PERS, surname, std::string(1, c));
      EXPECT_TRUE(db::APPEND_RECORD(d_.PERS));
    }
    app::open_flag_file(s_.test_flag, s_.data_dir, app::kTestFlagName);
    EXPECT_TRUE(support::TRY_RESET_FILE(other_, s_.data_dir + "test.FLG", 1));
  }
  ~FlagLockTest() override { db::CLOSE_ALL(); }

  static std::uint32_t phys(int position) { return app::student_physical_number(position); }
  // Whether another workstation could take the byte now (it lets it go again at once).
  bool other_can_take(std::uint32_t byte) {
    if (!support::LOCK_FILE_RANGE(other_, byte, 1)) return false;
    support::UNLOCK_FILE(other_);
    return true;
  }

  app::ProgramState program_;
  app::Session& s_ = program_.session();
  app::Databases& d_ = program_.databases();
  support::DosFile other_;  // another workstation's handle of test.FLG
};

TEST_F(FlagLockTest, PositionsMapToPhysicalNumbersThroughTheStudentsList) {
  EXPECT_EQ(phys(1), 10u);  // "A", added last
  EXPECT_EQ(phys(10), 1u);
  EXPECT_EQ(phys(0), 0u);
  EXPECT_EQ(phys(11), 0u);
}

TEST_F(FlagLockTest, OpenFlagFileMakesAnEmptyFileOnce) {
  EXPECT_TRUE(fs::exists(h.data_dir() / "test.FLG"));
  EXPECT_EQ(fs::file_size(h.data_dir() / "test.FLG"), 0u);
  touch(h.data_dir() / "MNG.FLG");  // an existing flag file is opened, not made again
  support::DosFile mng;
  app::open_flag_file(mng, s_.data_dir, app::kManagerFlagName);
  EXPECT_TRUE(mng.is_open());
  EXPECT_EQ(fs::file_size(h.data_dir() / "MNG.FLG"), 1u);
}

TEST_F(FlagLockTest, LockStudentHoldsOneByteAtATime) {
  EXPECT_TRUE(app::LOCK_STUDENT(3));
  EXPECT_FALSE(other_can_take(phys(3)));
  EXPECT_TRUE(other_can_take(3)) << "the position is not the byte";
  EXPECT_TRUE(other_can_take(phys(3) - 1));
  EXPECT_TRUE(other_can_take(phys(3) + 1));

  EXPECT_TRUE(app::LOCK_STUDENT(4));  // the previous student is let go first
  EXPECT_TRUE(other_can_take(phys(3)));
  EXPECT_FALSE(other_can_take(phys(4)));

  EXPECT_TRUE(app::LOCK_STUDENT(0));  // no student: nothing held
  EXPECT_TRUE(other_can_take(phys(4)));
  EXPECT_FALSE(s_.test_flag.lock_record().held());
}

TEST_F(FlagLockTest, LockStudentRefusedWhileAnotherWorkstationHoldsHim) {
  ASSERT_TRUE(support::LOCK_FILE_RANGE(other_, phys(7), 1));
  EXPECT_TRUE(app::LOCK_STUDENT(6));
  EXPECT_FALSE(app::LOCK_STUDENT(7));
  support::UNLOCK_FILE(other_);
  EXPECT_TRUE(other_can_take(phys(6))) << "6 was let go before 7 was tried";
  EXPECT_FALSE(s_.test_flag.lock_record().held());
  EXPECT_TRUE(app::LOCK_STUDENT(-5)) << "outside the list";
  EXPECT_TRUE(app::LOCK_STUDENT(11)) << "outside the list";
  EXPECT_FALSE(s_.test_flag.lock_record().held());
}

TEST_F(FlagLockTest, UnlockStudentLetsGo) {
  ASSERT_TRUE(app::LOCK_STUDENT(1));
  app::UNLOCK_STUDENT();
  EXPECT_TRUE(other_can_take(phys(1)));
  app::UNLOCK_STUDENT();  // nothing held: nothing to do
}

TEST_F(FlagLockTest, ExitRoutineReleasesBothFlagLocksOnce) {
  s_.mode = app::Mode::manager;
  app::open_flag_file(s_.manager_flag, s_.data_dir, app::kManagerFlagName);
  ASSERT_TRUE(support::LOCK_WHOLE(s_.manager_flag));
  ASSERT_TRUE(app::LOCK_STUDENT(9));
  const std::uint32_t byte = phys(9);
  app::install_exit_routine(s_);

  app::run_exit_routine(s_);
  EXPECT_TRUE(s_.test_flag.is_open()) << "the files stay open until the process ends";
  EXPECT_TRUE(other_can_take(byte));
  support::DosFile other_manager;
  ASSERT_TRUE(support::TRY_RESET_FILE(other_manager, s_.data_dir + "MNG.FLG", 1));
  EXPECT_TRUE(support::LOCK_WHOLE(other_manager));
  EXPECT_EQ(count_of(after_exit(), "\"ЗОРНАВИТЕЛЬ\" V1.0"), 1);

  app::run_exit_routine(s_);  // taken off the exit chain: nothing more
  EXPECT_EQ(count_of(after_exit(), "\"ЗОРНАВИТЕЛЬ\" V1.0"), 1);
}

}  // namespace
}  // namespace app_test
