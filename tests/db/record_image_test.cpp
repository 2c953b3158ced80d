// A record as a value: an image of a buffer, read and written through the variables' handles,
// compared variable by variable, and put back into a buffer of its file.
#include <gtest/gtest.h>

#include <cstring>

#include "db/record_image.h"
#include "db/variables.h"
#include "db_fixture.h"

namespace db::testing {
namespace {

// One variable of each type the handles take.
const std::vector<VarSpec> kVars = {{"I", kTypeI, 2, 5}, {"R", kTypeR, 6, 7, 2}, {"B", kTypeB, 1, 3},
                                    {"D", kTypeD, 2, 8}, {"S", kTypeS, 6, 5},    {"H", kTypeH, 2, 5}};

class Images : public DbTest {
 protected:
  Images() { EXPECT_TRUE(opened_); }
  bool open_v() {
    write_file("V.DEF", def_bytes(kVars));
    return open(v, "V", MEM, "", "");
  }
  Bytes buffer() const { return Bytes(v.BUFFER.bytes().begin(), v.BUFFER.bytes().end()); }

  DBFILE v;
  const bool opened_ = open_v();  // before the handles resolve their names in it
  const IntVar i{v, "I"}, b{v, "B"}, h{v, "H"};
  const RealVar r{v, "R"};
  const DateVar d{v, "D"};
  const TextVar s{v, "S"};
};

TEST_F(Images, HandlesWriteAnImageAsTheyWriteTheBuffer) {
  const auto put_all = [&](auto& record) {
    i.put(record, -12);
    r.put(record, 2.5);
    b.put(record, 200);
    d.put(record, 95 * 512 + 3 * 32 + 5);
    s.put(record, "abcdefgh");  // cut to the capacity of 5
    h.put(record, 65535);
  };
  RecordImage image(v);  // a blank record
  put_all(image);
  EXPECT_EQ(buffer(), Bytes(v.BUFFER.size(), 0)) << "the buffer keeps its own record";
  EXPECT_EQ(i.get(image), -12);
  EXPECT_EQ(r.get(image), 2.5);
  EXPECT_EQ(b.get(image), 200);
  EXPECT_EQ(d.get(image), 95 * 512 + 3 * 32 + 5);
  EXPECT_EQ(s.get(image), "abcde");
  EXPECT_EQ(h.get(image), 65535);

  put_all(v);
  const Bytes written = buffer();
  CLEAR_RECORD(v);
  ASSERT_TRUE(image.put_into(v));
  EXPECT_EQ(buffer(), written);
  // Taken again, the buffer's record reads as the image did.
  EXPECT_EQ(s.get(RecordImage(v)), "abcde");
}

TEST_F(Images, OnlyAnImageOfTheFilesLayoutGoesIntoItsBuffer) {
  write_file("W.DEF", def_bytes({{"I", kTypeI, 2, 5}, {"S", kTypeS, 6, 5}}));
  DBFILE w;
  ASSERT_TRUE(open(w, "W", MEM, "", ""));
  put_str(w, 2, "other");
  i.put(v, 7);
  const Bytes before = buffer();
  EXPECT_FALSE(RecordImage(w).put_into(v));
  EXPECT_FALSE(RecordImage().put_into(v));
  EXPECT_EQ(buffer(), before);
  // A number the image has no variable for reads as 0 or ""; an empty image has none.
  EXPECT_EQ(RecordImage().get_str(1), "");
  EXPECT_EQ(s.get(RecordImage()), "");
  EXPECT_EQ(RecordImage(w).get_int(5), 0);
}

TEST_F(Images, VariablesCompareByTheirValues) {
  s.put(v, "ab");
  const RecordImage read(v);
  // The same text with other bytes past its length, and another deletion mark: no change.
  std::memset(v.record() + v.var(s.number()).offset + 3, 'x', 3);
  v.record()[0] = 1;
  const RecordImage same(v);
  EXPECT_EQ(same.value(s.number()), read.value(s.number()));
  EXPECT_TRUE(same_values(read, same));
  EXPECT_TRUE(same_values(RecordImage(), RecordImage()));

  RecordImage changed = read;
  h.put(changed, 1);
  EXPECT_FALSE(same_values(read, changed));
  EXPECT_NE(read.value(h.number()), changed.value(h.number()));

  // A text taken from another image comes without the bytes past its length.
  RecordImage card = changed;
  card.take_value(s.number(), same);
  EXPECT_EQ(card.value(s.number()), "ab");
  ASSERT_TRUE(card.put_into(v));
  EXPECT_EQ(v.record()[v.var(s.number()).offset + 3], 0);
  EXPECT_EQ(h.get(card), 1);
}

}  // namespace
}  // namespace db::testing
