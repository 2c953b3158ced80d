// Russian nouns (and the words that agree with them) after a number: 1 вопрос, 3 вопроса,
// 5 вопросов. Texts are CP866.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cp866.h"

namespace support {

// The three forms of a word after a number: after 1 (and 21, 31, 101 ...), after 2..4 (and
// 22..24 ...), and after every other whole number, 11..14 among them.
struct NumberForms {
  std::string_view one, few, many;
};

// The form that agrees with n; the sign does not count.
std::string_view number_form(std::int64_t n, const NumberForms& forms);

// The form that agrees with a number as it is written: a decimal fraction ("4.5", "10.0")
// takes the few form (4.5 минуты), whole numbers as number_form.
std::string_view number_form(std::string_view number, const NumberForms& forms);

// n as text, a blank and the agreeing form: "3 вопроса".
std::string counted(std::int64_t n, const NumberForms& forms);

// The words the program counts, each written once.
namespace words {
inline constexpr NumberForms kQuestions{"вопрос"_cp, "вопроса"_cp, "вопросов"_cp};
inline constexpr NumberForms kErrors{"ошибка"_cp, "ошибки"_cp, "ошибок"_cp};
inline constexpr NumberForms kTopics{"тема"_cp, "темы"_cp, "тем"_cp};
inline constexpr NumberForms kMinutes{"минута"_cp, "минуты"_cp, "минут"_cp};
inline constexpr NumberForms kPersons{"человек"_cp, "человека"_cp, "человек"_cp};
inline constexpr NumberForms kStudentsToDelete{"студента"_cp, "студентов"_cp, "студентов"_cp};  // удалять 3 студентов
inline constexpr NumberForms kRecords{"запись"_cp, "записи"_cp, "записей"_cp};
inline constexpr NumberForms kBytes{"байт"_cp, "байта"_cp, "байт"_cp};
// The verbs before them: найден 1 вопрос, найдена 1 ошибка, прочитан 1 человек; найдено 3 ...
inline constexpr NumberForms kFoundMasculine{"найден"_cp, "найдено"_cp, "найдено"_cp};
inline constexpr NumberForms kFoundFeminine{"найдена"_cp, "найдено"_cp, "найдено"_cp};
inline constexpr NumberForms kRead{"прочитан"_cp, "прочитано"_cp, "прочитано"_cp};
}  // namespace words

}  // namespace support
