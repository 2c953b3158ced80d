/*
 * Loads the four card forms in a fixed order, stopping at the first failure.
 */
#include "app/shell/card_forms.h"

#include "ui/form.h"

namespace app {

void load_card_forms(Forms& f) {
  if (!ui::LOAD_TBL(f.subject_header, kSubjectHeaderForm)) return;
  if (!ui::LOAD_TBL(f.subject_credits, kSubjectCreditsForm)) return;
  if (!ui::LOAD_TBL(f.student_header, kStudentHeaderForm)) return;
  ui::LOAD_TBL(f.student_credits, kStudentCreditsForm);
}

// If loading stopped early, forms that were not loaded are passed to FREE_TBL as well.
void free_card_forms(Forms& f) {
  for (db::TBL* t : {&f.subject_header, &f.subject_credits, &f.student_header, &f.student_credits})
    ui::FREE_TBL(*t);
}

}  // namespace app
