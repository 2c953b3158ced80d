// Bytes of a file shared through memory: between two mappings of one process and between
// processes, the file made or lengthened as needed and never cut.
#include "platform/shared_bytes.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <filesystem>

#include "platform/files.h"
#include "tests/platform/os_test_util.h"

namespace {

namespace fs = std::filesystem;
using platform::SharedBytes;

// Treats the first four bytes as an atomic counter, so at least four must be mapped and data()
// must be suitably aligned. The returned reference owns nothing: the SharedBytes has to stay
// mapped while it is used.
std::atomic_ref<std::uint32_t> counter(const SharedBytes& b) {
  return std::atomic_ref<std::uint32_t>(*reinterpret_cast<std::uint32_t*>(b.data()));
}

TEST(SharedBytes, StoresAreSeenByOtherMappingsAndProcesses) {
  zul_test::TempDir dir;
  SharedBytes a, b;
  ASSERT_EQ(a.map(dir.dos("S.SEQ"), 4), 0);
  ASSERT_EQ(b.map(dir.dos("s.seq"), 4), 0);  // the same file, found as DOS finds names
  EXPECT_EQ(fs::file_size(dir.path() / "S.SEQ"), 4u);
  counter(a).store(41);
  EXPECT_EQ(counter(b).load(), 41u);

  const pid_t pid = ::fork();
  if (pid == 0) {
    // The child makes a mapping of its own instead of using the inherited ones, and reports
    // through its exit status, since a failed expectation here would not reach the parent. _exit
    // skips the exit handlers and output buffers copied from the parent.
    SharedBytes c;
    if (c.map(dir.dos("S.SEQ"), 4) != 0 || counter(c).load() != 41) ::_exit(1);
    counter(c).store(42);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(counter(a).load(), 42u);
}

TEST(SharedBytes, ALongerFileKeepsItsBytesAndADirectoryIsRefused) {
  zul_test::TempDir dir;
  zul_test::write_file(dir.path() / "L.SEQ", "ABCDEFGH");
  SharedBytes a;
  ASSERT_EQ(a.map(dir.dos("L.SEQ"), 4), 0);
  EXPECT_EQ(a.data()[0], 'A');
  // Mapping four bytes of an eight-byte file must not shorten it.
  EXPECT_EQ(fs::file_size(dir.path() / "L.SEQ"), 8u);
  fs::create_directory(dir.path() / "D.SEQ");
  SharedBytes d;
  EXPECT_NE(d.map(dir.dos("D.SEQ"), 4), 0);
  EXPECT_FALSE(d.mapped());
}

TEST(SharedBytes, ALocalFileIsNotOnANetworkDrive) {
  zul_test::TempDir dir;
  zul_test::write_file(dir.path() / "F", "x");
  platform::File f;
  ASSERT_EQ(f.open(dir.dos("F"), platform::Access::read), 0);
  EXPECT_FALSE(f.on_network_drive());
}

}  // namespace
