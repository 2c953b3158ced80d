// The pure rules of a student's card: his slots matched to the subject's topics, and a card
// stored over a record another workstation wrote meanwhile, on images of a small file's record
// (his names: person_names_test.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/records/students/record_rebase.h"
#include "app/records/students/topic_slots.h"
#include "db/variables.h"
#include "tests/db/db_fixture.h"

namespace {

using app::TopicResult;
using app::TopicSlots;

TopicSlots slots(std::initializer_list<app::TopicSlot> list) {
  TopicSlots s{};
  std::size_t i = 0;
  for (const app::TopicSlot& t : list) s[i++] = t;
  return s;
}

TEST(TopicSlots, ResultsMatchTheSubjectsTopicsByCode) {
  const TopicSlots stored = slots({{4, {70, 11}}, {7, {80, 12}}, {9, {90, 13}}});
  struct Row {
    const char* what;
    std::vector<int> topics;
    std::vector<TopicResult> expected;
  };
  const Row rows[] = {
      {"as stored", {4, 7, 9}, {{70, 11}, {80, 12}, {90, 13}}},
      {"a topic added: no result on it", {4, 5, 7, 9}, {{70, 11}, {}, {80, 12}, {90, 13}}},
      {"the first topic removed: the later ones keep theirs", {7, 9}, {{80, 12}, {90, 13}}},
      {"another order", {9, 4}, {{90, 13}, {70, 11}}},
      {"no topics", {}, {}},
  };
  for (const Row& r : rows) EXPECT_EQ(app::results_by_topic(r.topics, stored), r.expected) << r.what;
  // Empty slots (code 0) match nothing, also a topic code that is a multiple of 256.
  EXPECT_EQ(app::results_by_topic(std::vector<int>{256}, slots({{0, {50, 1}}})),
            std::vector<TopicResult>{{}});
}

TEST(TopicSlots, StoredInTheSubjectsOrderTheRestEmpty) {
  const std::vector<int> topics = {7, 9};
  const std::vector<TopicResult> results = {{80, 12}, {}};
  EXPECT_EQ(app::slots_of_topics(topics, results), slots({{7, {80, 12}}, {9, {}}}));
}

// The results on topics the subject lost to a damaged topics file go on after the written
// slots, while there is room; a lost topic he has no slot for takes none.
TEST(TopicSlots, LostTopicsKeepTheirSlotsAfterTheWrittenOnes) {
  const TopicSlots stored = slots({{4, {70, 11}}, {7, {80, 12}}, {9, {90, 13}}});
  const TopicSlots written = slots({{4, {75, 14}}});
  EXPECT_EQ(app::with_lost_topics_kept(written, stored, std::vector<int>{9, 5, 7}),
            slots({{4, {75, 14}}, {9, {90, 13}}, {7, {80, 12}}}));
  TopicSlots full{};
  for (int i = 0; i < app::kMaxSubjectTopics; ++i) full[i] = {static_cast<std::uint8_t>(20 + i), {}};
  EXPECT_EQ(app::with_lost_topics_kept(full, stored, std::vector<int>{9}), full);
}

TEST(TopicSlots, RebaseKeepsTheCardsChangesAndTakesTheOthers) {
  const std::vector<int> topics = {1, 2, 3};
  const TopicSlots read = slots({{1, {}}, {2, {}}, {3, {60, 5}}});
  // Another workstation stored topic 2 and annulled topic 3 meanwhile.
  const TopicSlots now = slots({{1, {}}, {2, {90, 7}}, {3, {}}});
  // The card took topic 1 and left the others as it read them.
  const std::vector<TopicResult> card = {{75, 8}, {}, {60, 5}};
  EXPECT_EQ(app::rebase_topic_results(topics, card, read, now),
            (std::vector<TopicResult>{{75, 8}, {90, 7}, {}}));
  // Both changed the same topic: the card's value is stored.
  const std::vector<TopicResult> card2 = {{}, {40, 8}, {60, 5}};
  EXPECT_EQ(app::rebase_topic_results(topics, card2, read, now), (std::vector<TopicResult>{{}, {40, 8}, {}}));
}

// Three texts and a number, in images of one small file's record.
class RecordRebase : public db::testing::DbTest {
 protected:
  RecordRebase() {
    write_file("R.DEF", db::testing::def_bytes({{"A", db::kTypeS, 4, 3},
                                                {"B", db::kTypeS, 4, 3},
                                                {"C", db::kTypeS, 4, 3},
                                                {"N", db::kTypeI, 2, 5}}));
    EXPECT_TRUE(open(f_, "R", db::MEM, "", ""));
  }
  db::RecordImage image(const char* a, const char* b, const char* c, int n) {
    db::put_str(f_, 1, a);
    db::put_str(f_, 2, b);
    db::put_str(f_, 3, c);
    db::put_int(f_, 4, n);
    return db::RecordImage(f_);
  }
  static std::string values(const db::RecordImage& r) {
    return r.get_str(1) + " " + r.get_str(2) + " " + r.get_str(3) + " " + std::to_string(r.get_int(4));
  }

  db::DBFILE f_;
};

TEST_F(RecordRebase, FieldsTheCardLeftTakeTheFilesValue) {
  const db::RecordImage read = image("A", "B", "C", 4);
  const db::RecordImage card = image("A", "b", "C", 5);
  const db::RecordImage now = image("A", "B", "c", 6);
  // C changed elsewhere only; N by both (the card's stays); B by the card only.
  EXPECT_EQ(values(app::rebased_card(read, card, now)), "A b c 5");
  EXPECT_EQ(values(app::rebased_card(read, card, read)), "A b C 5");
  EXPECT_EQ(values(app::rebased_card(read, read, now)), "A B c 6");
  // No read to compare with (another file's layout, or none): the card as it is.
  EXPECT_EQ(values(app::rebased_card(db::RecordImage(), card, now)), "A b C 5");
}

}  // namespace
