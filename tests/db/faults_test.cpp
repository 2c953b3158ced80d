// Faults under the engine: a .DAT cut short while open, a disk that refuses writes, a commit
// that fails, the block map of a .TXD that grows and overflows, and the rebuild notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "db/errors.h"
#include "db/index.h"
#include "db/text.h"
#include "db_fixture.h"
#include "platform/cp866.h"
#include "platform/files.h"

namespace db::testing {
namespace {

// KEY I, NAME S(10), TX T + TN B: records of 17 bytes; text blocks of 16 bytes.
const std::vector<VarSpec> kVars = {
    {"KEY", kTypeI, 2, 4}, {"NAME", kTypeS, 11, 10}, {"TX", kTypeT, 2, 0}, {"TN", kTypeB, 1, 3}};
constexpr int kRecLen = 17;

class Faults : public DbTest {
 public:
  Faults() { write_file("F.DEF", def_bytes(kVars, 16)); }

  void open_f(std::uint16_t step = 10) { ASSERT_TRUE(open(f, "F", RW, "NAME/", "KEY/", 0, step)); }
  void append(int key, const std::string& name = "n") {
    CLEAR_RECORD(f);
    put_int(f, 1, key);
    put_str(f, 2, name);
    ASSERT_TRUE(APPEND_RECORD(f));
  }
  // The file's handle replaced by one on a device: /dev/full refuses every write with "disk
  // full", /dev/null takes every write and refuses to commit; or by one that reads the file
  // and refuses to write it.
  static void swap_handle(support::DosFile& file, const std::string& device,
                          platform::Access access = platform::Access::read_write) {
    platform::File h;
    ASSERT_EQ(h.open(device, access, platform::NamedBy::user), 0);
    file.handle() = std::move(h);
  }

  DBFILE f;
};

TEST_F(Faults, DatCutShortUnderTheEngineGivesTheReadError) {
  open_f();
  append(1, "one");
  append(2, "two");
  ASSERT_TRUE(GET_RECORD(f, 1));
  const Bytes buffer(f.record(), f.record() + f.RECLEN);
  std::filesystem::resize_file(path("F.DAT"), kRecLen + 5);  // record 2 is now 5 bytes
  EXPECT_EQ(fatal_of([&] { GET_RECORD(f, 2); }), "READ ERROR IN " + path("F"));
  // A failed read leaves the buffer and the current record as they were.
  EXPECT_EQ(Bytes(f.record(), f.record() + f.RECLEN), buffer);
  EXPECT_EQ(f.NOWrecL, 1);
  EXPECT_EQ(f.HREC, 1u);
  ASSERT_TRUE(GET_RECORD(f, 1));
  EXPECT_EQ(get_str(f, 2), "one");
}

TEST_F(Faults, OpenScanOfACutFileStopsAtTheLastWholeRecord) {
  open_f();
  append(1);
  append(2);
  CLOSE_FILE(f);
  std::filesystem::resize_file(path("F.DAT"), 2 * kRecLen - 1);
  open_f();
  EXPECT_EQ(f.NRL, 1u);
  EXPECT_EQ(f.NUMRECL, 1);
}

// A mark the format does not know (neither live nor deleted) keeps the record out of the
// list, and its place is never taken for a new record: what is left of it stays for whoever
// repairs the file. A deleted place beside it is reused as ever.
TEST_F(Faults, ARecordWithAnUnknownMarkIsNeverTakenForANewOne) {
  open_f();
  for (int key : {1, 2, 3}) append(key, "r" + std::to_string(key));
  ASSERT_TRUE(DELETE_RECORD(f, 3));
  CLOSE_FILE(f);
  Bytes dat = read_file("F.DAT");
  dat[kRecLen] = 'A';  // record 2
  write_file("F.DAT", dat);
  const Bytes damaged(dat.begin() + kRecLen, dat.begin() + 2 * kRecLen);

  open_f();
  EXPECT_EQ(f.NUMRECL, 1);
  append(4, "new");
  EXPECT_EQ(f.HREC, 3u) << "the deleted place";
  append(5, "newer");
  EXPECT_EQ(f.HREC, 4u) << "past the damaged one, the file grows";
  dat = read_file("F.DAT");
  EXPECT_EQ(Bytes(dat.begin() + kRecLen, dat.begin() + 2 * kRecLen), damaged);
  EXPECT_EQ(mark_on_disk(f, 2), MarkOnDisk::damaged);
  EXPECT_EQ(mark_on_disk(f, 3), MarkOnDisk::live);
  EXPECT_EQ(mark_on_disk(f, 9), MarkOnDisk::none);
}

TEST_F(Faults, RefusedWritesGiveTheirMessages) {
  // A rewrite and a delete first read the record on disk (to learn whether another station
  // has changed it): their handle reads the file and refuses to write it.
  struct Case {
    const char* what;
    std::function<void(Faults&)> call;
    std::string message;
    bool reads_first;
  } cases[] = {
      {"append", [](Faults& t) { t.append(9); }, "WRITE ERROR IN ", false},
      {"rewrite", [](Faults& t) { PUT_RECORD(t.f, 1); }, "WRITE ERROR IN ", true},
      {"delete", [](Faults& t) { DELETE_RECORD(t.f, 1); }, "WRITE ERROR DURING DELETE IN ", true},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(path("F.DAT"));
    open_f();
    append(1);
    const Bytes before = read_file("F.DAT");
    if (c.reads_first)
      swap_handle(f.DATFILE, path("F.DAT"), platform::Access::read);
    else
      swap_handle(f.DATFILE, "/dev/full");
    EXPECT_EQ(fatal_of([&] { c.call(*this); }), c.message + path("F")) << c.what;
    EXPECT_EQ(read_file("F.DAT"), before) << c.what;
    CLOSE_FILE(f);
  }
}

TEST_F(Faults, CommitIsOffAtOpenAndCommittedWritesReadBack) {
  open_f();
  EXPECT_FALSE(f.COMMIT);
  set_commit_switch(f, true);
  set_text_switch(f, true);
  append(1, "a");
  append(2, "b");
  ASSERT_TRUE(GET_RECORD(f, 1));
  f.TXD->holder.lines = {"text"};
  ASSERT_TRUE(PUTC_RECORD(f));
  ASSERT_TRUE(DELETE_RECORD(f, 2));
  append(3, "c");
  // A device that takes writes and has nothing to commit: the commit is no error.
  swap_handle(f.DATFILE, "/dev/null");
  append(4, "d");
  CLOSE_FILE(f);
  open_f();
  set_text_switch(f, true);
  ASSERT_EQ(f.NUMRECL, 2);
  ASSERT_TRUE(GET_RECORD(f, 1));
  EXPECT_EQ(f.TXD->holder.lines, (std::vector<std::string>{"text"}));
  ASSERT_TRUE(GET_RECORD(f, 2));
  EXPECT_EQ(get_str(f, 2), "c");
}

TEST_F(Faults, TextBlockMapGrowsByTheStep) {
  open_f(1);
  set_text_switch(f, true);
  // An empty .TXD: (-1 div 8) + 1 + STEP = 2 bytes, blocks 0..15.
  EXPECT_EQ(f.TXD->tmap.size(), 2u);
  for (int k = 0; k < 17; ++k) {
    CLEAR_RECORD(f);
    put_int(f, 1, k);
    f.TXD->holder.lines = {"line " + std::to_string(k)};
    ASSERT_TRUE(APPEND_RECORD(f));
  }
  EXPECT_EQ(get_int(f, 3), 16);  // the 17th text takes block 16, one past the first map
  EXPECT_EQ(f.TXD->tmap.size(), 3u);
  EXPECT_EQ(size_of("F.TXD"), 17u * 16);
  CLOSE_FILE(f);
  open_f(1);
  set_text_switch(f, true);
  EXPECT_EQ(f.TXD->tmap.size(), 4u);  // 16 div 8 + 1 + 1
  ASSERT_TRUE(GET_RECORD(f, 17));
  EXPECT_EQ(f.TXD->holder.lines, (std::vector<std::string>{"line 16"}));
}

TEST_F(Faults, TextBlockMapOverflowIsRefusedAndKeepsTheOldRun) {
  // Blocks of 2 bytes; 65522 blocks (0..65521) all in use by 257 records of up to 255 blocks.
  write_file("F.DEF", def_bytes(kVars, 2));
  constexpr int kBlocks = 65522;
  Bytes dat;
  for (int first = 0, key = 1; first < kBlocks; first += 255, ++key) {
    Bytes r(kRecLen, 0);
    r[1] = static_cast<std::uint8_t>(key);
    r[2] = static_cast<std::uint8_t>(key >> 8);
    r[14] = static_cast<std::uint8_t>(first);
    r[15] = static_cast<std::uint8_t>(first >> 8);
    r[16] = static_cast<std::uint8_t>(std::min(255, kBlocks - first));
    dat.insert(dat.end(), r.begin(), r.end());
  }
  write_file("F.DAT", dat);
  write_file("F.TXD", Bytes(2u * kBlocks, 0));
  ASSERT_EQ(fatal_of([&] { open_f(); }), "");
  set_text_switch(f, true);
  EXPECT_EQ(f.TXD->tmap.size(), 8192u);
  EXPECT_EQ(f.TXD->highest, kBlocks - 1);
  // A new text finds no free run and would need block 65522.
  CLEAR_RECORD(f);
  f.TXD->holder.lines = {"x"};
  EXPECT_EQ(fatal_of([&] { APPEND_RECORD(f); }), "PUT_TEXT: TMAP OVERFLOW!");
  EXPECT_EQ(f.NUMRECL, 257);
  // A text that grows past its run is refused too, and its old run stays marked in use.
  set_text_switch(f, false);  // the runs hold no real texts: only the map matters here
  ASSERT_TRUE(GET_RECORD(f, 1));
  set_text_switch(f, true);
  f.TXD->holder.lines.assign(20, std::string(200, 'a'));
  EXPECT_EQ(fatal_of([&] { PUTC_RECORD(f); }), "PUT_TEXT: TMAP OVERFLOW!");
  EXPECT_EQ(f.TXD->tmap.data()[0], 0xFF);
  EXPECT_EQ(get_int(f, 4), 255);
}

TEST_F(Faults, ARefusedTextWriteKeepsTheOldRunInUse) {
  open_f();
  set_text_switch(f, true);
  CLEAR_RECORD(f);
  put_int(f, 1, 1);
  f.TXD->holder.lines = {"old"};
  ASSERT_TRUE(APPEND_RECORD(f));
  ASSERT_TRUE(GET_RECORD(f, 1));
  f.TXD->holder.lines = {"new"};
  swap_handle(f.TXD->file, "/dev/full");
  EXPECT_EQ(fatal_of([&] { PUTC_RECORD(f); }), "ОШИБКА ЗАПИСИ ТЕКСТОВОГО БЛОКА"_cp);
  // The record still names block 0, so no other text may take it.
  EXPECT_EQ(f.TXD->tmap.data()[0] & 1, 1);
  EXPECT_EQ(get_int(f, 3), 0);
  EXPECT_EQ(get_int(f, 4), 1);
}

class Notice : public Faults {
 protected:
  Notice() {
    registry_.show_notice = [this](const std::string& text, const std::string& path) {
      events.push_back("show " + text + path);
    };
    registry_.hide_notice = [this] { events.push_back("hide"); };
  }
  void make_records(int n) {
    Bytes dat;
    for (int k = 0; k < n; ++k) {
      Bytes r(kRecLen, 0);
      r[1] = static_cast<std::uint8_t>(n - k);
      r[2] = static_cast<std::uint8_t>((n - k) >> 8);
      dat.insert(dat.end(), r.begin(), r.end());
    }
    write_file("F.DAT", dat);
  }
  std::vector<std::string> events;
};

TEST_F(Notice, RebuildFromFiveHundredRecordsShowsAndRemovesTheNotice) {
  make_records(499);
  open_f();
  EXPECT_TRUE(events.empty());
  CLOSE_FILE(f);
  make_records(500);
  open_f();
  // The index file's name comes apart from the text, as it is: the box keeps its "/".
  const std::string name = path("F");
  const std::string main = "show " + std::string("Ж Д И Т Е./Восстанавливаю индекс/"_cp) + name + ".I00";
  EXPECT_EQ(events, (std::vector<std::string>{main, "hide"}));
  INDEX by_name;
  ASSERT_TRUE(SET_INDEX(f, by_name, "NAME/KEY/", "n"));
  EXPECT_EQ(events.size(), 4u);
  EXPECT_EQ(events[2], "show " + std::string("Ж Д И Т Е./Восстанавливаю индекс/"_cp) + name + ".IN");
  EXPECT_EQ(f.NUMRECL, 500);
  // A failed scan still takes the notice away.
  CLOSE_FILE(f);
  events.clear();
  write_file("F.DEF", def_bytes(kVars, 16));
  write_file("F.TXD", {});
  Bytes dat = read_file("F.DAT");
  dat[16] = 1;  // record 1 claims a block the empty .TXD does not have
  write_file("F.DAT", dat);
  DBFILE g;
  EXPECT_NE(fatal_of([&] { open(g, "F", RW, "NAME/", "KEY/"); }), "");
  ASSERT_EQ(events.size(), 2u);  // taken away while the fatal message unwinds
  EXPECT_EQ(events[1], "hide");
}

}  // namespace
}  // namespace db::testing
