// What a topic's deletion takes along on the side of subjects, students and results. A
// topic's code is its record number in "QLS", and the next topic installed takes the number
// again: nothing that names the code may outlive the topic, or it would be read as the next
// topic's (its results credited, its protocols shown, a retake refused as "already passed").
#pragma once

namespace app {

// Before the topic of this code leaves "QLS": it is taken out of every subject; every student
// whose subject had it, or who holds a result slot for it, has that slot emptied and his
// grades computed again, each under his lock (a student held at another workstation is waited
// for, lock_student_waiting); then its protocols move to the directory that keeps a deleted
// topic's protocols (keep_deleted_topic_protocols). The students' filter is the same
// afterwards. True when nothing names the code any more and the record may go. False when
// the user gave up waiting for a student ("Тема исключена из предметов, но не удалена./Удалите
// ее снова, когда студенты освободятся.") or a protocol could not be moved (its warning): the
// topic is then kept, out of every subject, and deleting it again finishes the work.
bool release_topic(int code);

}  // namespace app
