// A topic's protocols judged again against its question file as it stands now (a key mended
// after the tests), and the new results stored: first what would change is found without a
// write (plan_regrade), then each student is done under his lock (store_regrade).
//
// One student's regrade writes in this order: the new protocol whole under its pending name
// (pending_protocol_file_name, as a retake's); the record with the new result and grades,
// on the disk when the store returns (card_store.h); then the pending protocol put in the
// protocol's place in one rename. So the protocol never shows a result the record does not
// hold: a refusal or a stop before the store leaves both old (the pending file is dropped, or
// replaced by the next test's), and the rename after the store cannot tear the file. A rename
// the system refuses has the old result stored again, so that the student is old throughout;
// only when that store is refused too does the record keep the new result beside the old
// protocol, the new one left under its pending name, and the outcome says so. A regrade
// stopped between its store and its rename (the machine off) is finished by the next regrade
// of the topic: a record holding the new result with its new protocol pending has the pending
// one put in place.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/records/results/answer_replay.h"
#include "app/records/results/protocol_reading.h"
#include "app/records/results/regrade_rules.h"

namespace app {

// A protocol of the topic whose lines a regrade changes.
struct RegradeCase {
  int student = 0;   // his code, from the protocol's name
  std::string file;  // the protocol file
  std::string name;  // the protocol's first line: surname and name
  ProtocolRegrade regrade;
  std::vector<std::string> lines;  // the protocol's lines with the regrade in them
};

struct RegradePlan {
  std::vector<RegradeCase> cases;  // in the order of the students' codes
  std::vector<std::string> notes;  // what stays as it was judged, and why: one line each
  int protocols = 0;               // protocols of the topic found
};

// Every protocol (topic_protocols_mask) of the topic of this code read, replayed on the
// file's shape and judged again; nothing is written. A protocol that cannot be read whole,
// has no result, a result its lines do not give, or lines the replay cannot map (another
// version of the file: a question the file no longer has, or whose variants changed in
// number) gives a note; its mapped lines are still judged again.
RegradePlan plan_regrade(std::string_view data_dir, int topic, const TopicShape& file);

enum class RegradeStored : std::uint8_t {
  stored,            // protocol and record new
  held,              // held at another workstation, not waited for: old
  not_listed,        // no student of that code: old
  record_differs,    // the record does not hold the protocol's result (or the topic file is damaged): old
  protocol_changed,  // the protocol changed since it was planned (a retake meanwhile): old
  retake_waiting,    // a retake's protocol waits beside the stored one (under way or broken off): old
  refused,           // the system refused a write; old
  torn,              // the record new, the protocol old (the new one under its pending name)
};

struct RegradeOutcome {
  RegradeStored stored = RegradeStored::refused;
  std::string why;  // the system's reason, for refused and torn
};

// One student's regrade, as the header says: his record found by his code in "PERS" among
// every student (the caller holds AllStudentsScope), locked and read afresh (GET_PERS
// kLoadStudent: a student held at another workstation asks whether to try again, "Нет"
// passes him over), the protocol read again and judged again on `file` (it must give the
// planned lines), the record's result on the topic checked against the protocol's old one,
// then the writes, the grades computed (CALC_RESULTS); his lock let go. A record that holds
// the new result already, its protocol pending, only has the pending one put in place.
RegradeOutcome store_regrade(const RegradeCase& c, int topic, const TopicShape& file);

}  // namespace app
