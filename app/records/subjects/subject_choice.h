// Choosing a subject from the list of subjects, as the students list's filter and the item
// analysis of a topic take it.
#pragma once

#include <optional>

namespace app {

// The subjects list in a box (10 rows, typed search, "Предмет/Тем/Зачетов"); Enter gives the
// code of the subject under the cursor, Esc nothing. KAT's current record is the one chosen.
std::optional<int> CHOOSE_SUBJECT();

}  // namespace app
