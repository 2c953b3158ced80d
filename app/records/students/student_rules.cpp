#include "app/records/students/student_rules.h"

#include "support/strings.h"

namespace app {

int next_student_order(int order, bool filtered, bool right, bool station) {
  if (station) return filtered || order != kOrderByName ? kOrderByName : kOrderBySubject;
  if (filtered) return order == kOrderByName ? kOrderByGrade : kOrderByName;
  constexpr int kOrders = 3;
  return (order + (right ? 1 : kOrders - 1)) % kOrders;
}

bool retake_refused(bool testing, std::string_view retake_permission, std::uint16_t result_date, int weight) {
  return testing && support::trimmed(retake_permission).empty() && result_date != 0 && weight != 0;
}

}  // namespace app
