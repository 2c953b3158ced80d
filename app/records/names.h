// A student's names as they are stored, whatever way they were typed: the surname trimmed
// and in capitals, the first name and the patronymic trimmed with one capital first letter,
// and the initials: the first letters of the first name and the patronymic, each only when
// that name is there (CP866 letters included).
#pragma once

#include <string>
#include <string_view>

namespace app {

struct StudentNames {
  std::string surname;     // P3
  std::string first_name;  // P4
  std::string patronymic;  // P5
  std::string initials;    // P6, at most 2 characters
  friend bool operator==(const StudentNames&, const StudentNames&) = default;
};

StudentNames normalise_names(std::string_view surname, std::string_view first_name, std::string_view patronymic);

}  // namespace app
