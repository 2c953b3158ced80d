// Small rules of the students' screens, as pure functions.
#pragma once

#include <cstdint>
#include <string_view>

namespace app {

// Sort orders of the students list.
inline constexpr int kOrderByName = 0, kOrderBySubject = 1, kOrderByGrade = 2;

// The order Left (right false) or Right leads to: without a subject filter name -> subject
// -> final grade -> name (Right) and back (Left); with one both keys toggle between name and
// final grade (all the students shown are of one subject). A testing station has no order by
// final grade, which would tell the grades it does not show: both keys toggle between name
// and subject, and with a filter the order stays by name.
int next_student_order(int order, bool filtered, bool right, bool station = false);

// Whether a student at a testing station is refused a test on a topic: he passed it (it has
// a result date), it counts (its weight is not 0), and the subject gives no retakes (its
// permission is blank). The manager is never refused.
bool retake_refused(bool testing, std::string_view retake_permission, std::uint16_t result_date, int weight);

}  // namespace app
