// ADD_TOPIC: a new topic installed from the form "ED-QLS": its question file (a GIFT or Aiken
// bank brought in first, bank_install.h) is checked (and
// the form edited again until the check passes or the teacher leaves), the teacher is told
// how many questions were found, and the record is appended.
#pragma once

namespace app {

// True when the topic was appended; it is then the current record of "QLS".
bool ADD_TOPIC();

}  // namespace app
