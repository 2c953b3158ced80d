// The regrade of a topic as the teacher asks for it from the topics list: what would change
// shown before anything is written, stored on confirmation, and what was stored shown after.
#pragma once

namespace app {

// The topic at QLS's list position `position`: its question file read for its shape (its
// warnings when it cannot be opened), its protocols judged again (plan_regrade). The report
// window "Перепроверка по теме" lists each student whose protocol changes (his per cent and
// grade on the topic, old -> new) and what stays as it was judged; Esc or F9 leaves it with
// nothing written, Enter asks "Записать новые результаты ... ?" («Да/Нет», "Нет" by default).
// On "Да" every student listed is regraded under his lock (store_regrade, with every student
// of the list in view), and the window "Перепроверка: итог" says for each whether he was
// stored or why he was left as he was.
void REGRADE_TOPIC(int position);

}  // namespace app
