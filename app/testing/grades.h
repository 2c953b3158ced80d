// The grade scale "OC" (ZC: the grade's text, 4 characters; ZMP: the minimum percentage)
// turned into a lookup from a percentage to a grade text. Works on the installed databases
// and session.
#pragma once

#include <cstdint>
#include <string>

#include "app/databases.h"

namespace app {

// The standard scale: "Уд" from 51, "Хор" from 67, "Отл" from 81.
// Rebuilds the lookup from "OC" (at most the first 10 grades in ascending order of minimum):
// each percentage gets the grade with the highest minimum not above it.
void BUILD_GRADE_LOOKUP();
// The text of the grade for a percentage on a lookup: the grade with the greatest minimum not
// above it; empty below every minimum (no grade reached).
std::string grade_text(const GradeLookup& grades, std::uint8_t percent);
// The same on the installed databases' lookup.
std::string GRADE_TEXT(std::uint8_t percent);
// Replaces the table by the standard scale, sets the recalculation flag, rebuilds the lookup.
void STANDARD_GRADES();
// At start-up: the standard scale when the table is empty (its file holds no record, or
// only deleted ones; a damaged one is left as it is, for the start-up's check to tell), then
// the lookup.
void PREPARE_GRADES();

}  // namespace app
