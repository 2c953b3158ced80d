// The check of a topic's question file: every question is read, the errors go to the error
// listing path + ".ERQ", and the topic's question count (and an empty name) is set.
#pragma once

#include "app/testing/topic_fields.h"

namespace app {

// CHECK_TOPIC_FILE: true when the file opens and every question reads without error; then
// the listing is deleted, SQ := n and an empty name takes the file's title (30 characters).
// Otherwise SQ := 0; with errors the listing stays, a box tells their number and the key
// that closes it is kept in the reader's last_check_key. The screen is restored.
bool CHECK_TOPIC_FILE(TopicFields& topic);

}  // namespace app
