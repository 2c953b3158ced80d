#include <gtest/gtest.h>

#include "db/descriptor.h"
#include "db_fixture.h"
#include "platform/cp866.h"

namespace db::testing {
namespace {

class Descriptor : public DbTest {};

const std::vector<VarSpec> kTwo = {{"ZC", kTypeS, 5, 4}, {"ZMP", kTypeI, 2, 3}};

TEST_F(Descriptor, ReadsEntriesAndSetsOffsetsFromWidths) {
  DBFILE f;
  f.DEFNAME = "X";
  Bytes b = def_bytes(kTwo, 512);
  b.push_back(0x99);  // anything after the last field is ignored
  ASSERT_TRUE(parse_descriptor(f, b, "X"));
  EXPECT_EQ(f.NLIT, 2);
  EXPECT_EQ(f.LITLEN, 7);
  EXPECT_EQ(f.RECLEN, 8);
  EXPECT_EQ(f.TBLOCK, 512);
  EXPECT_EQ(f.var(1).offset, 1);  // byte 0 is the deletion mark
  EXPECT_EQ(f.var(2).offset, 6);  // the stored 0xEEEE is not used
  EXPECT_EQ(f.var(2).name, "ZMP");
  EXPECT_EQ(f.BUFFER.size(), 8u);
  EXPECT_EQ(find_var(f, "ZMP"), 2);
  EXPECT_EQ(find_var(f, "zmp"), 0);  // names compare exactly
}

TEST_F(Descriptor, NoVariablesAtAll) {
  DBFILE f;
  ASSERT_TRUE(parse_descriptor(f, def_bytes({}), "X"));
  EXPECT_EQ(f.NLIT, 0);
  EXPECT_EQ(f.RECLEN, 1);
}

TEST_F(Descriptor, DamageIsReportedWithItsMessage) {
  Bytes three_declared_two_given = def_bytes(kTwo, 0, 3);
  three_declared_two_given.resize(three_declared_two_given.size() - 2);
  Bytes too_many_vars;
  put16(too_many_vars, 1501);
  put16(too_many_vars, 0);
  Bytes negative_width;
  put16(negative_width, 1);
  put16(negative_width, -1);
  Bytes wide;  // widths run past the 10000-byte buffer before the count ends
  put16(wide, 41);
  put16(wide, 10000);
  for (int i = 0; i < 41; ++i) wide.insert(wide.end(), {2, 250, 249, 0, 0, 0, 1, 'W', 0, 0, 0, 0, 0, 0, 0});
  put16(wide, 0);
  Bytes no_block_size = def_bytes(kTwo);
  no_block_size.pop_back();
  struct Case {
    const char* what;
    Bytes bytes;
    std::string_view message;
  } cases[] = {
      {"three bytes", {1, 0, 7}, "ОШИБКА 1 ЧТЕНИЯ X.DEF"_cp},
      {"N above 1500", too_many_vars, "ФАЙЛ X.DEF ИСПОРЧЕН (1)"_cp},
      {"negative W", negative_width, "ФАЙЛ X.DEF ИСПОРЧЕН (1)"_cp},
      {"N=3, two entries", three_declared_two_given, "Ошибка чтения файла X.DEF"_cp},
      {"widths one over W", def_bytes(kTwo, 0, 2, 6), "ФАЙЛ X.DEF ИСПОРЧЕН (2)"_cp},
      {"widths below W", def_bytes(kTwo, 0, 2, 8), "ФАЙЛ X.DEF ИСПОРЧЕН (2)"_cp},
      {"buffer overflow", wide, "ПЕРЕПОЛНЕНИЕ БУФЕРА НА:W"_cp},
      {"block size cut", no_block_size, "Ошибка чтения файла X.DEF"_cp},
  };
  for (const auto& c : cases) {
    DBFILE f;
    EXPECT_EQ(fatal_of([&] { parse_descriptor(f, c.bytes, "X"); }), c.message) << c.what;
    EXPECT_EQ(f.NLIT, 0) << c.what << ": nothing of a damaged descriptor is kept";
  }
}

TEST_F(Descriptor, ShortHeaderCountReadsTheNextEntryAsBlockSize) {
  // N = 2 with W matching two entries, followed by three: the third's first two bytes
  // are taken as the block size.
  std::vector<VarSpec> three = kTwo;
  three.push_back({"X", kTypeB, 1, 3});
  DBFILE f;
  ASSERT_TRUE(parse_descriptor(f, def_bytes(three, 0, 2, 7), "X"));
  EXPECT_EQ(f.NLIT, 2);
  EXPECT_EQ(f.TBLOCK, kTypeB | (1 << 8));
}

TEST_F(Descriptor, MissingFile) {
  DBFILE f;
  f.DEFNAME = path("NONE");
  EXPECT_EQ(fatal_of([&] { read_descriptor(f); }), std::string("Нет описателя для "_cp) + path("NONE"));
}

TEST_F(Descriptor, InstalledDescriptorsOpen) {
  // The application's descriptors as the build installs them, with the widths their
  // screens and reports rely on.
  struct Expect {
    const char* name;
    int nlit, litlen;
    std::vector<std::string> vars;
  } expect[] = {
      {"OC", 2, 7, {"ZC", "ZMP"}},
      {"QLS", 5, 50, {"SN", "SFN", "SQ", "SMQ", "SMP"}},
      {"KAT", 56, 275, {"KN", "KKT", "KNP", "KZN5", "KTQ10"}},
      {"TMK", 5, 8, {"MKC", "MKH", "MKQ", "MKR", "MKD"}},
      {"PERS", 48, 134, {"P3", "P6", "PS", "PCK", "B", "D", "F", "PDT", "PI"}},
      {"SERV", 24, 609, {"VNQ", "VANS", "VNAZV", "VAF", "VACF", "VCF", "VBF"}},
  };
  for (const auto& e : expect) {
    DBFILE f;
    f.DEFNAME = std::string(ZUL_PROGRAM_DIR) + "/" + e.name;
    ASSERT_TRUE(read_descriptor(f)) << e.name;
    EXPECT_EQ(f.NLIT, e.nlit) << e.name;
    EXPECT_EQ(f.LITLEN, e.litlen) << e.name;
    for (const auto& v : e.vars) EXPECT_NE(find_var(f, v), 0) << e.name << " " << v;
  }
  DBFILE serv;
  serv.DEFNAME = std::string(ZUL_PROGRAM_DIR) + "/SERV";
  ASSERT_TRUE(read_descriptor(serv));
  EXPECT_EQ(find_var(serv, "VNQ"), 1);   // the first 16-bit field
  EXPECT_EQ(find_var(serv, "VANS"), 5);  // the typed answer is variable 5
  EXPECT_EQ(serv.var(find_var(serv, "VNAZV")).length, 70);
}

}  // namespace
}  // namespace db::testing
