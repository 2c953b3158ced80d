// The students' view: all students, or those of one selected subject (the student filter),
// with the subject's caption for the screens' titles.
#pragma once

#include <string>

namespace app {

// Selects the subject with this code as the filter of "PERS" (decided on the cached values:
// the students whose subject is that code), or, with 0, removes the filter; then rebuilds
// the caption from the subject's cached values: '"' + name + '" :' + topics + " тем", empty
// without a subject.
void SET_KAT_FILTER(int code);

// The name of the subject with this code, from its cached values (empty for none).
std::string subject_name(int code);

// Every student in the view for the lifetime of the scope (the filter lifted), and the
// subject that was selected selected again at its end.
class AllStudentsScope {
 public:
  AllStudentsScope();
  ~AllStudentsScope();
  AllStudentsScope(const AllStudentsScope&) = delete;
  AllStudentsScope& operator=(const AllStudentsScope&) = delete;

 private:
  int selected_;
};

}  // namespace app
