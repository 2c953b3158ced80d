// A screen meeting a record another workstation has deleted: the warning, and the list as
// the file now holds it.
#include "app/elsewhere.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "db/open.h"
#include "db/records.h"
#include "db/registry.h"
#include "platform/cp866.h"
#include "tests/harness/harness.h"

namespace {

namespace fs = std::filesystem;

class Elsewhere : public ::testing::Test {
 protected:
  Elsewhere() { h.runtime().file_mode = 0x42; }
  ~Elsewhere() override { db::CLOSE_ALL(); }

  // The subjects' file of the installation, in the harness's data directory.
  void open_subjects(db::DBFILE& f) {
    const std::string dat = platform::utf8_to_cp866((h.data_dir() / "KAT").string());
    ASSERT_TRUE(db::OPEN_FILE(f, {.def_path = std::string(ZUL_PROGRAM_DIR) + "/KAT",
                                  .dat_path = dat,
                                  .max_rec = 20,
                                  .step = 20,
                                  .cash_list = "KN/",
                                  .index_list = "-KN/"}));
  }

  harness::Harness h;
  platform::Installing<db::Registry> registry_;
  db::DBFILE here, there;  // two handles on the file, as two workstations hold it
};

TEST_F(Elsewhere, DeletedRecordIsWarnedOfAndTheListReadAfresh) {
  open_subjects(here);
  for (const char* name : {"A", "B", "C"}) {
    db::CLEAR_RECORD(here);
    db::put_str(here, 1, name);
    ASSERT_TRUE(db::APPEND_RECORD(here));
  }
  open_subjects(there);
  ASSERT_TRUE(db::DELETE_RECORD(there, 2));

  EXPECT_FALSE(app::warn_and_reread(here)) << "nothing refused yet";
  ASSERT_FALSE(db::GET_RECORD(here, 2));
  EXPECT_EQ(app::elsewhere_text(here), app::kDeletedElsewhere);
  h.script().expect("Запись удалена на другом рабочем месте").press("Enter");
  EXPECT_TRUE(app::warn_and_reread(here));
  ASSERT_EQ(here.NUMRECL, 2);
  ASSERT_TRUE(db::GET_RECORD(here, 2));
  EXPECT_EQ(db::get_str(here, 1), "C");
}

}  // namespace
