// A student's names as every store writes them.
#include <gtest/gtest.h>

#include "app/records/students/person_names.h"
#include "platform/cp866.h"

namespace {

struct NameCase {
  const char* surname;
  const char* first;
  const char* patronymic;
  const char* stored;  // surname, first name, patronymic and initials joined by "|"
};

TEST(PersonNames, Normalised) {
  const NameCase cases[] = {
      {"иванов", "петр", "сергеевич", "ИВАНОВ|Петр|Сергеевич|ПС"},
      {"  Морозова ", " АЛЁНА", "сергеевна ", "МОРОЗОВА|Алёна|Сергеевна|АС"},
      {"ёлкин", "ёжик", "", "ЁЛКИН|Ёжик||Ё"},
      {"Smith", "JOHN", "", "SMITH|John||J"},
      {"Петров", "", "Ильич", "ПЕТРОВ||Ильич|И"},
      {"о'коннор", "шон", "-", "О'КОННОР|Шон|-|Ш-"},
      {"", "   ", "", "|||"},
  };
  for (const NameCase& c : cases) {
    using platform::cp866_to_utf8;
    using platform::utf8_to_cp866;
    const app::PersonName n =
        app::normalised_name(utf8_to_cp866(c.surname), utf8_to_cp866(c.first), utf8_to_cp866(c.patronymic));
    EXPECT_EQ(cp866_to_utf8(n.surname + "|" + n.first_name + "|" + n.patronymic + "|" + n.initials), c.stored)
        << c.surname;
  }
}

}  // namespace
