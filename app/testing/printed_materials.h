// PRINT_TEST_MATERIALS: the printout of a topic's test materials for one variant (F6 in the
// topics list): the form "ed-prtq" with its defaults, then the questions, the answer key and
// the answer sheet, each in its number of copies to the printer or to its own file. A print
// failure the teacher gives up on, or his stop (Esc), ends the whole printout.
#pragma once

#include <cstdint>

namespace app {

// The topic at that position of the topics list. Nothing is printed when its question file
// cannot be opened (the warning has been shown) or the form is left with Esc; a part whose
// printer or file cannot be opened brings the form back.
void PRINT_TEST_MATERIALS(std::uint16_t topic_position);

}  // namespace app
