// A student's topic slots and the topics of his subject. The slots are positional (slot i
// holds the result on the i-th topic of his subject as it stood when his card was last
// stored); the subject's topics may have changed since, so a card matches them by topic code
// and a store writes them again in the subject's present order. Pure functions.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "app/variables.h"

namespace app {

struct TopicResult {
  std::uint8_t result = 0;  // 0..100 %, 0 = none
  std::uint16_t date = 0;   // packed date, 0 = none
  friend bool operator==(const TopicResult&, const TopicResult&) = default;
};

struct TopicSlot {
  std::uint8_t code = 0;  // the topic's code, 0 = an empty slot
  TopicResult value;
  friend bool operator==(const TopicSlot&, const TopicSlot&) = default;
};
using TopicSlots = std::array<TopicSlot, kMaxSubjectTopics>;

// The student's result on each topic of the subject (codes in the working list's order):
// the value of the slot holding that code, none when no slot does. Every slot is searched,
// also those beyond the subject's present number of topics: a topic removed ahead of others
// leaves the later topics' results in slots past the new count.
std::vector<TopicResult> results_by_topic(std::span<const int> topic_codes, const TopicSlots& slots);

// The slots a store writes: one per topic in order (its code's low 8 bits), the rest empty.
TopicSlots slots_of_topics(std::span<const int> topic_codes, std::span<const TopicResult> results);

// The slots a store writes (`written`, one per topic of the working list) with the stored
// slots of topics the subject has lost to a damaged topics file (`lost_codes`) kept in the
// empty slots after them, so that those results come back with their topics.
TopicSlots with_lost_topics_kept(TopicSlots written, const TopicSlots& stored,
                                 std::span<const int> lost_codes);

// The results to store when another workstation wrote the student's record after the card
// read it: a topic whose result the card left as it read it (`read`) takes the file's
// present one (`now`); a topic the card changed keeps the card's.
std::vector<TopicResult> rebase_topic_results(std::span<const int> topic_codes,
                                              std::span<const TopicResult> card, const TopicSlots& read,
                                              const TopicSlots& now);

}  // namespace app
