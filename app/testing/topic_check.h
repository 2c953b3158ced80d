// The check of a topic's question file: every question is read, the errors go to the error
// listing path + ".ERQ" (in UTF-8 for a UTF-8 file, else CP866), and the topic's question
// count (and an empty name) is set.
#pragma once

#include <cstdint>

#include "app/testing/topic_fields.h"

namespace app {

// The room a question file's name takes in the box "Проверка файла ...": 8 characters and
// ".que". A shorter name is followed by blanks, never padded before its ".que".
inline constexpr int kShownFileChars = 12;

// What one check found.
struct TopicCheck {
  bool clean = false;            // the file opened and every question read without error
  int errors = 0;                // errors of the questions (written to the listing)
  std::uint8_t closing_key = 0;  // the command key that closed the error box; 0 when none was shown
};

// The check: when the file opens and every question reads without error, the listing is
// deleted, SQ := n and an empty name takes the file's title (30 characters; a longer title
// is cut, and a warning says so). Otherwise
// SQ := 0; with errors the listing stays and a box tells their number until a command key
// closes it (the check of all topics stops when that key is Esc). The screen is restored.
TopicCheck check_topic_file(TopicFields& topic);

// CHECK_TOPIC_FILE: the check; true when the file is clean.
bool CHECK_TOPIC_FILE(TopicFields& topic);

}  // namespace app
