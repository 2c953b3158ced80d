// A GIFT or Aiken bank installed as a topic: the teacher puts the bank in the data directory
// under the topic's file name (NAME.que) and installs the topic as any other; the file is
// known as a bank by its content. Its import is shown first (what it takes, what it leaves out
// and why, with the lines of the bank) and written only when the teacher confirms it: the
// question file made takes the bank's place, the bank itself is kept beside it (NAME.gft or
// NAME.aik) and the findings in NAME.ERB, in the bank's encoding.
#pragma once

#include "app/testing/topic_fields.h"

namespace app {

// The most a bank file may hold; a bigger file is left to the check as it is.
inline constexpr std::size_t kMaxBankBytes = std::size_t{8} << 20;

// True when the topic's file is ready for its check: a question file of ours, or a bank just
// turned into one. False when the teacher declined the import, when it took no question, or
// when the file made could not be written (a warning says why).
bool BRING_BANK_IN(TopicFields& topic);

}  // namespace app
