// The current subject: the "KAT" record buffer, and in "TMK" its topics (code, weight,
// questions), to which a student's card adds his results. The student screens, the
// recalculation and the examination sheet read the subject from there.
#pragma once

#include <cstdint>

namespace app {

// A blank subject (exam and credit weight 1, as loaded too), an empty "TMK", the subject's
// changed flag cleared.
void CLEAR_KAT();

// Makes the subject at position n of "KAT" current with its topics (mode 1), or a blank one
// (mode 0, or n 0). n outside the list is fatal ("ILLEGAL CKAT IN GET_KAT:" + n), and so is a
// record with more than 10 topics ("ОШИБКА 1 В КАТЕГОРИИ " + n). A topic that is no longer
// in the topics list is dropped; the subject is then stored again at once (in manager mode:
// a testing workstation never writes subjects) and the recalculation flag is set. Before a
// topic is taken for gone, the topics list is read afresh once, so that a workstation whose
// list is older than the subject does not drop a topic added since. False when the record
// could not be read.
bool GET_KAT(int n, int mode);

// Stores the current subject with its topics from "TMK" (their count, codes, weights and
// question counts into its slots) and its count of credits in use: mode 1 rewrites the record
// at position n, setting the recalculation flag when the subject changed or its part weights
// differ from those loaded; another mode appends it. n becomes the record's position.
bool PUT_KAT(int& n, int mode);

// The subject with this code (physical record number in "KAT"; 0 or one that is gone: a
// blank subject) made current, as GET_KAT does.
bool load_subject_by_code(std::uint32_t code);

// Whether the current subject has a credit in slot j (0-based): its name is not blank.
bool credit_named(int j);
// The credits in use of the current subject: its credit slots that are named.
int credits_in_use();

}  // namespace app
