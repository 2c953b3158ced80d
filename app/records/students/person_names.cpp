#include "app/records/students/person_names.h"

#include "support/case.h"
#include "support/strings.h"

namespace app {
namespace {

std::string capitalised(std::string_view name) {
  std::string s = support::locased(support::trimmed(name));
  if (!s.empty()) s[0] = support::UPCASE_CHAR(s[0]);
  return s;
}

}  // namespace

PersonName normalised_name(std::string_view surname, std::string_view first_name,
                           std::string_view patronymic) {
  PersonName n;
  n.surname = support::upcased(support::trimmed(surname));
  n.first_name = capitalised(first_name);
  n.patronymic = capitalised(patronymic);
  if (!n.first_name.empty()) n.initials += n.first_name[0];
  if (!n.patronymic.empty()) n.initials += n.patronymic[0];
  return n;
}

}  // namespace app
