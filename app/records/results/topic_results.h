// What the card does with the result of the topic under the cursor (the current record of
// "TMK", the current student in "PERS"): store a test's result, annul it, enter one by hand.
// Each changes the card only; the card is stored as a whole (put_pers), and the caller
// recomputes and shows the grades (CALC_RESULTS) when one of these reports a change. The
// protocol file of a result annulled or replaced by hand is left: the card erases it when it
// is stored (protocols_owed.h).
#pragma once

#include <cstdint>
#include <string_view>

namespace app {

// A result of 0 or more becomes the topic's result with today's date; a negative one (no
// test took place) changes nothing. True when stored.
bool store_topic_result(int result);

// "Аннулировать результаты /по теме " + '"' + topic name + '"' + "?" ("Нет" by default);
// "Да" clears the topic's result and date. True when annulled.
bool annul_result(std::string_view topic_name);

// The one-line form "? Введите результат(0-100 %): #vnq" at row 11, column 31, starting at
// 100. Enter: the value, limited to 0..100, is stored as the topic's result with today's
// date. Esc: nothing. True when stored.
bool manual_result();

// The protocol file of the current student on the topic under the cursor.
std::string topic_protocol_file();

}  // namespace app
