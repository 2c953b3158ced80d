#include "app/records/students/topic_slots.h"

#include <algorithm>

namespace app {

std::vector<TopicResult> results_by_topic(std::span<const int> topic_codes, const TopicSlots& slots) {
  std::vector<TopicResult> results(topic_codes.size());
  for (std::size_t t = 0; t < topic_codes.size(); ++t) {
    const auto slot = std::find_if(slots.begin(), slots.end(), [&](const TopicSlot& s) {
      return s.code != 0 && s.code == (topic_codes[t] & 0xFF);
    });
    if (slot != slots.end()) results[t] = slot->value;
  }
  return results;
}

TopicSlots slots_of_topics(std::span<const int> topic_codes, std::span<const TopicResult> results) {
  TopicSlots slots{};
  const std::size_t n = std::min({topic_codes.size(), results.size(), slots.size()});
  for (std::size_t t = 0; t < n; ++t)
    slots[t] = {static_cast<std::uint8_t>(topic_codes[t] & 0xFF), results[t]};
  return slots;
}

TopicSlots with_lost_topics_kept(TopicSlots written, const TopicSlots& stored,
                                 std::span<const int> lost_codes) {
  auto next = std::find_if(written.begin(), written.end(), [](const TopicSlot& s) { return s.code == 0; });
  for (const int code : lost_codes) {
    const auto kept = std::find_if(stored.begin(), stored.end(), [&](const TopicSlot& s) {
      return s.code != 0 && s.code == (code & 0xFF);
    });
    if (kept == stored.end() || next == written.end()) continue;
    *next++ = *kept;
  }
  return written;
}

std::vector<TopicResult> rebase_topic_results(std::span<const int> topic_codes,
                                              std::span<const TopicResult> card, const TopicSlots& read,
                                              const TopicSlots& now) {
  const std::vector<TopicResult> was = results_by_topic(topic_codes, read);
  const std::vector<TopicResult> is = results_by_topic(topic_codes, now);
  std::vector<TopicResult> out(card.begin(), card.end());
  for (std::size_t t = 0; t < out.size() && t < was.size(); ++t)
    if (out[t] == was[t]) out[t] = is[t];
  return out;
}

}  // namespace app
