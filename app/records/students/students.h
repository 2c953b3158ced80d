// The current student: the "PERS" record buffer with his subject made current ("KAT", and
// in "TMK" its topics with his results on them), and storing him back.
//
// A card opens only on a record this workstation holds locked (LOCK_STUDENT) and read from
// the file under that lock, and keeps what it read as a value (CardRead: the physical number
// and an image of the record); a store writes the record it read (by its physical number, the
// list's positions may have moved meanwhile) and takes into the card first whatever another
// workstation wrote to that record since, so that no result stored elsewhere is lost.
#pragma once

#include <cstdint>

#include "app/records/records_state.h"
#include "app/records/students/topic_slots.h"
#include "db/record_image.h"

namespace app {

// GET_PERS modes.
enum StudentRead : std::uint8_t {
  kBlankStudent = 0,  // a new student
  kLoadStudent = 1,   // the student at a position, locked and read afresh
  kKeptStudent = 2,   // the student in the buffer, his subject resolved again
};

// Makes a student current. kBlankStudent, or kLoadStudent with n 0: a blank student (of the
// filter's subject when one is selected). kLoadStudent: the student at position n of "PERS",
// locked and read afresh; while another workstation holds him, "Запись " + surname + " " +
// initials + " заблокирована/Повторить ?" asks whether to try again ("Нет": false, nothing
// locked). kKeptStudent: the buffer kept, only its subject resolved again. Then his subject is
// loaded and his results are matched to its topics by topic code (a topic he has no result on
// shows none). n outside the list (kLoadStudent or kKeptStudent) is fatal: "ILLEGAL CPERS IN
// GET_PERS:" + n. A record another workstation deleted, or replaced by another student, gives
// that warning, the list read afresh and false. `read` is the card's: kBlankStudent empties
// it, kLoadStudent holds in it the record as read, kKeptStudent keeps it. Without it, the
// records room's card_read (records_state.h).
bool GET_PERS(int n, StudentRead mode, CardRead& read);
bool GET_PERS(int n, StudentRead mode);

// put_pers modes.
enum StudentStore : std::uint8_t {
  kAppendStudent = 0,
  kRewriteStudent = 1,  // the record the card read
};

// Stores the current student: without a subject the warning "НЕТ КАТЕГОРИИ" (with how to
// choose one) and false.
// Otherwise his names normalised (person_names.h), his grades computed (CALC_RESULTS), his topic
// slots written from "TMK" in the subject's order (the passed count with them), and the
// record rewritten (kRewriteStudent) or appended; n becomes its position. Before a rewrite
// the record is read afresh, and what another workstation wrote to it since the card read it
// (a result, a score, a name the card left unchanged) is taken into the card. The record is
// stored as card_store.h says: on the disk when put_pers returns, a refusal of the system
// warned of (false, the card kept). `read` is the card's (GET_PERS): the record a rewrite
// stores, the copy it compares the file's with; once stored, the record as stored. `card` is
// the card's record as its forms left it (an image of "PERS"); the names and the rebase are
// done on it, and it goes into the buffer for the grades and the write, where it stays as the
// card's when the store fails. Without them, the records room's card_read and the buffer.
bool put_pers(int& n, StudentStore mode, CardRead& read, db::RecordImage card);
bool put_pers(int& n, StudentStore mode);

// The topic slots of the student in PERS's record buffer.
TopicSlots stored_topic_slots();

}  // namespace app
