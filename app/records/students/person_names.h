// A student's names as every store writes them: the surname trimmed and in capitals, the
// first name and the patronymic trimmed in small letters with a capital first letter, and the
// initials made of their first letters (each only when that name is not empty). CP866.
#pragma once

#include <string>
#include <string_view>

namespace app {

struct PersonName {
  std::string surname;     // P3
  std::string first_name;  // P4
  std::string patronymic;  // P5
  std::string initials;    // P6, at most 2 characters
};

PersonName normalised_name(std::string_view surname, std::string_view first_name,
                           std::string_view patronymic);

}  // namespace app
