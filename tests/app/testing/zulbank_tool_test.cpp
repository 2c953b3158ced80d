// The installed tool zulbank, run as a teacher runs it: a topic out as GIFT and back in gives
// the same question file; what is left out is printed with its line; exit codes 0, 1, 2.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/spawn.h"
#include "tests/harness/file_size_limit.h"
#include "tests/harness/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

class ZulBankTool : public ::testing::Test {
 protected:
  static platform::CaptureResult zulbank(const std::vector<std::string>& args) {
    std::vector<std::string> argv{std::string(ZUL_PROGRAM_DIR) + "/zulbank"};
    argv.insert(argv.end(), args.begin(), args.end());
    return platform::run_and_capture(argv, {}, "", std::chrono::seconds(30));
  }
  std::string at(const char* name) const { return (dir_.path() / name).string(); }
  static std::string bytes_of(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  harness::ScratchDir dir_{"zul-zulbank-"};
};

TEST_F(ZulBankTool, ExportAndImportGiveTheSameQuestionFile) {
  std::ofstream(at("GEO.que"), std::ios::binary)
      << "\x83\xa5\xae\xa3\xe0\xa0\xe4\xa8\xef\r\n# \x91\xe3\xac\xac\xa0?\r\n+ 180\r\n# 2+2?\r\n- 3\r\n+ 4\r\n";
  platform::CaptureResult r = zulbank({"export", at("GEO.que"), at("geo.gift")});
  EXPECT_EQ(r.exit.code, 0) << r.out << r.err;
  r = zulbank({"import", at("geo.gift"), at("BACK.que")});
  EXPECT_EQ(r.exit.code, 0) << r.out << r.err;
  EXPECT_EQ(bytes_of(at("BACK.que")), bytes_of(at("GEO.que")));

  r = zulbank({"export", at("GEO.que"), at("geo.txt"), "aiken"});
  EXPECT_EQ(r.exit.code, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("строка 2: ответ вводится с клавиатуры"), std::string::npos) << r.out;
  r = zulbank({"import", at("geo.txt"), at("BACK.que")});
  EXPECT_EQ(r.exit.code, 2) << "an existing question file is never replaced";
}

TEST_F(ZulBankTool, ImportPrintsWhatItLeftOutWithItsLine) {
  std::ofstream(at("bank.gift")) << "Q1 {=a ~b}\n\nQ2 {=a -> b =c -> d}\n";
  platform::CaptureResult r = zulbank({"import", at("bank.gift"), at("B.que")});
  EXPECT_EQ(r.exit.code, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("строка 3: сопоставление (matching)"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(at("B.que")));
  std::ofstream(at("ours.que")) << "Title\r\n# Q\r\n+ a\r\n";
  EXPECT_EQ(zulbank({"import", at("ours.que"), at("C.que")}).exit.code, 2);
  EXPECT_EQ(zulbank({"import"}).exit.code, 2);
}

// A write that fails part way (the disk full; here the file-size limit, whose signal ends the
// tool as a kill would) leaves no question file cut short, and the bank that was under the
// name as it was.
TEST_F(ZulBankTool, AWriteFailingPartWayLeavesNoFileCutShort) {
  std::string bank = "// big\n";
  for (int i = 1; i <= 40; ++i) bank += "Question " + std::to_string(i) + "? {=yes ~no}\n\n";
  std::ofstream(at("bank.gift"), std::ios::binary) << bank;
  std::ofstream(at("GEO.que"), std::ios::binary) << "Geo\r\n# 2+2?\r\n- 3\r\n+ 4\r\n";
  const std::string old_bank = "Old? {=a ~b}\n";
  std::ofstream(at("geo.gift"), std::ios::binary) << old_bank;
  EXPECT_EXIT(
      {
        if (!harness::limit_file_size(old_bank.size() + 5)) std::exit(3);
        const auto done = [](const platform::CaptureResult& r) { return r.exit.exited && r.exit.code == 0; };
        const bool imported = done(zulbank({"import", at("bank.gift"), at("B.que")}));
        const bool exported = done(zulbank({"export", at("GEO.que"), at("geo.gift")}));
        harness::lift_file_size_limit();
        std::fprintf(stderr, "%s %s, %s %s", imported ? "imported" : "not imported", exported ? "exported" : "not exported",
                     fs::exists(at("B.que")) ? "cut" : "none", bytes_of(at("geo.gift")) == old_bank ? "kept" : "lost");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "not imported not exported, none kept");
}

}  // namespace
