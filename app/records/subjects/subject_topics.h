// The topics of the current subject, kept in TMK: assigning a topic of QLS, removing one,
// and the weights, whose sums the grades take in 8 bits: every sum of topic weights and of
// credit weights is kept at most 255, so that no grade wraps (with results and credit
// percents below 256, a weighted sum then stays below 65536 as well).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/cp866.h"

namespace app {

inline constexpr int kMaxWeightSum = 255;
inline constexpr std::string_view kTopicWeightsRefusal =
    "Сумма весов тем предмета не может быть больше 255"_cp;
inline constexpr std::string_view kCreditWeightsRefusal = "Сумма весов зачетов не может быть больше 255"_cp;

// A TMK record: the topic's code in QLS, its weight and its number of questions.
struct AssignedTopic {
  int code = 0;
  int weight = 0;
  int questions = 0;
};

// The TMK records in their order; TMK's current record is kept.
std::vector<AssignedTopic> assigned_topics();

enum class TopicRefusal {
  none,        // assigned
  no_topics,   // the topics list is empty (or the position names no topic)
  full,        // the subject has 10 topics
  duplicate,   // the topic is assigned already
  weight_sum,  // its weight of 1 would take the topic weights past 255
};

struct TopicAssignment {
  TopicRefusal refusal = TopicRefusal::none;
  std::string name;  // the topic's name, trailing blanks removed
};

// Assigns the topic at position `position` of QLS's order to the current subject: a TMK
// record of its code, weight 1 and its question count (SQ), and KKT the new count. A
// refusal changes nothing.
TopicAssignment assign_topic(int position);

// What the user is told of a refusal ("Тема " + name + " уже есть", ...); empty for none
// and for no_topics, which only beeps.
std::string refusal_text(const TopicAssignment& a);

// Removes the TMK record at the position and sets KKT to the new count; false when there is
// none there.
bool remove_topic(int position);

// The weights of the current subject's topics, without the record at except_position (0:
// all); and of its five credits, without slot except_slot (0-based; -1: all).
int topic_weight_sum(int except_position = 0);
int credit_weight_sum(int except_slot = -1);

}  // namespace app
