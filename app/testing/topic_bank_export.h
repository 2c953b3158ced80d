// The topics list's Alt-F6 (beside F6, the printing): the current topic's questions written out as a bank for the
// learning platforms (bank_export.h), GIFT or Aiken, UTF-8, into a file the teacher names in
// the form "ed-bank". Questions the file holds with errors are left out and named; so are the
// questions Aiken cannot hold, after the teacher has agreed to write the others.
#pragma once

#include "app/testing/topic_fields.h"

namespace app {

// True when the file was written.
bool EXPORT_TOPIC_BANK(const TopicFields& topic);

}  // namespace app
