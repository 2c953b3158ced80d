// The power switch under the files: what a cut leaves of writes and truncations not yet
// synced, page by page, and the steps after the power went off not made at all.
#include "platform/power_cut.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/files.h"
#include "tests/platform/os_test_util.h"

namespace {

using platform::File;
using platform::PowerCut;
using Lost = PowerCut::Lost;

// Sizes in these tests are built from the real page size, so they hold on systems with larger
// pages.
std::size_t page() { return platform::page_size(); }

// Three pages of 'o', on the disk before the switch is installed.
class PowerCutTest : public ::testing::Test {
 public:
  // Public, as are the members below, because the case lambdas reach them through a PowerCutTest
  // reference. It is also called by hand before each case to rebuild the file.
  void SetUp() override {
    zul_test::write_file(dir_.path() / "F", std::string(3 * page(), 'o'));
    ASSERT_EQ(file_.open(dir_.dos("F"), platform::Access::read_write), 0);
  }
  // Writes at an offset without seeking. It demands success even after the power is off, since
  // lost steps still report 0.
  void write(std::uint64_t at, std::size_t n) {
    const std::string bytes(n, 'n');
    std::size_t done = 0;
    ASSERT_EQ(file_.write_at(at, bytes.data(), n, done), 0);
  }
  std::string on_disk() const { return zul_test::read_file(dir_.path() / "F"); }

  zul_test::TempDir dir_;
  File file_;
};

// The base with n bytes of 'n' at `at` (zeros where the file had no bytes).
std::string with(std::string base, std::uint64_t at, std::size_t n, char c = 'n') {
  // Needed when the range ends beyond the base: replace alone can't start past the end of the
  // string.
  if (base.size() < at + n) base.resize(at + n, '\0');
  base.replace(at, n, n, c);
  return base;
}

TEST_F(PowerCutTest, ACutLeavesWhatTheLostPagesSay) {
  const std::string base(3 * page(), 'o');
  // The write at p - 10 of 20 bytes puts ten bytes on each side of a page boundary, so losing the
  // first or last page removes exactly one half.
  const std::size_t p = page();
  struct Case {
    const char* what;
    std::function<void(PowerCutTest&)> act;
    Lost lost;
    std::string expected;
  } cases[] = {
      {"across pages, all lost", [p](PowerCutTest& t) { t.write(p - 10, 20); }, Lost::all, base},
      {"across pages, none lost", [p](PowerCutTest& t) { t.write(p - 10, 20); }, Lost::none,
       with(base, p - 10, 20)},
      {"across pages, tail lost", [p](PowerCutTest& t) { t.write(p - 10, 20); }, Lost::last_page,
       with(base, p - 10, 10)},
      {"across pages, head lost", [p](PowerCutTest& t) { t.write(p - 10, 20); }, Lost::first_page,
       with(base, p, 10)},
      {"synced, then all lost",
       [p](PowerCutTest& t) {
         t.write(p - 10, 20);
         // What was synced before the cut survives even Lost::all.
         ASSERT_EQ(t.file_.commit_data(), 0);
       },
       Lost::all, with(base, p - 10, 20)},
      {"synced, then written again",
       [p](PowerCutTest& t) {
         t.write(p - 10, 20);
         ASSERT_EQ(t.file_.commit(), 0);
         t.write(p - 5, 2);
       },
       Lost::all, with(base, p - 10, 20)},
      {"growth, all lost", [p](PowerCutTest& t) { t.write(3 * p, p + 10); }, Lost::all, base},
      {"growth, tail lost", [p](PowerCutTest& t) { t.write(3 * p, p + 10); }, Lost::last_page,
       with(base, 3 * p, p)},
      {"growth, head lost", [p](PowerCutTest& t) { t.write(3 * p, p + 10); }, Lost::first_page,
       with(with(base, 3 * p, p, '\0'), 4 * p, 10)},
      {"truncation, all lost",
       [](PowerCutTest& t) {
         ASSERT_EQ(t.file_.seek(10), 0);
         ASSERT_EQ(t.file_.truncate(), 0);
       },
       Lost::all, base},
      {"truncation, tail lost",
       [](PowerCutTest& t) {
         ASSERT_EQ(t.file_.seek(10), 0);
         ASSERT_EQ(t.file_.truncate(), 0);
       },
       Lost::last_page, base.substr(0, 10)},
      {"truncation then a write, its page lost",
       [](PowerCutTest& t) {
         ASSERT_EQ(t.file_.seek(0), 0);
         ASSERT_EQ(t.file_.truncate(), 0);
         // The new length of 5 survives but the page's data does not, so the file reads as five
         // zeros, not as the old 'o' bytes.
         t.write(0, 5);
       },
       Lost::first_page, std::string(5, '\0')},
      {"power off after the first step",
       [p](PowerCutTest& t) {
         // Only the first write counts; the second write and the commit return success but change
         // nothing.
         platform::Installed<PowerCut>::get("").power_off_after(1);
         t.write(0, 5);
         t.write(2 * p, 5);
         ASSERT_EQ(t.file_.commit(), 0);
       },
       Lost::none, with(base, 0, 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // A new switch for each case, so no step count or unsynced write carries over.
    PowerCut cut;
    {
      // The scope ends before the next SetUp, which must write its base file with no switch
      // installed.
      platform::PowerCutScope scope(cut);
      c.act(*this);
      cut.cut(c.lost);
      write(0, 1);  // the power is off: made no more
    }
    // Compared inside EXPECT_TRUE so that a failure prints the sizes, not pages of file contents.
    EXPECT_TRUE(on_disk() == c.expected) << "size " << on_disk().size() << ", expected " << c.expected.size();
  }
}

TEST_F(PowerCutTest, EveryWriteTruncationAndSyncIsOneStep) {
  PowerCut cut;
  platform::PowerCutScope scope(cut);
  write(0, 1);
  ASSERT_EQ(file_.seek(5), 0);
  std::size_t done = 0;
  ASSERT_EQ(file_.write("ab", 2, done), 0);
  ASSERT_EQ(file_.truncate(), 0);
  ASSERT_EQ(file_.commit_data(), 0);
  // write_at, write, truncate and commit_data make four; the seek changes nothing on disk and is
  // not counted.
  EXPECT_EQ(cut.steps(), 4u);
}

}  // namespace
