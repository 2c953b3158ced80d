// EDIT_GRADES, the grade scale's editor (main menu item "Оценки"): the grades of "OC" edited
// in a list, added (F3), replaced by the standard scale (F7) and deleted (F8); leaving (Esc,
// F9) checks the scale and keeps the teacher in the list until it is consistent, then runs the
// recalculation of all results when something was changed.
#pragma once

namespace app {

void EDIT_GRADES();

}  // namespace app
