// The students' view: all students, or those of one selected subject (the student filter),
// with the subject's caption for the screens' titles.
#pragma once

namespace app {

// Selects the subject with this code as the filter of "PERS" (decided on the cached values:
// the students whose subject is that code), or, with 0, removes the filter; then rebuilds
// the caption from the subject's cached values: '"' + name + '" :' + topics + " тем", empty
// without a subject.
void SET_KAT_FILTER(int code);

}  // namespace app
