// The masks of protocol files (their names: app/testing/protocol.h), and where the protocols
// of a deleted topic are kept. A topic's code is its record number, which the next topic
// installed takes again: its protocols leave the names of that code, so that they are never
// shown as the next topic's, and stay where the teacher finds them.
#pragma once

#include <string>
#include <string_view>

namespace app {

// Erases every file of the student's tests (errors ignored): his protocols, a retake's protocol
// waiting for its result (".NEW") and the state of a test broken off (".RUN"), so that the
// next student given his code finds none of them as his own.
void erase_student_test_files(std::string_view data_dir, int student);

// Erases the states of the topic's tests broken off (".RUN", whoever the student; errors
// ignored): a topic given the deleted one's code must not go on with them.
void erase_topic_resume_states(std::string_view data_dir, int topic);

// Every protocol of the topic, whoever the student: data directory + "????-" + the topic's
// code in 2 digits + ".PRT".
std::string topic_protocols_mask(std::string_view data_dir, int topic);

// The directory that keeps the protocols of deleted topics of one question file: data
// directory + the file name + "-PRT" (a protocol's name has digits, "-", digits, ".PRT", so
// no protocol is ever named so).
std::string deleted_topic_protocols_dir(std::string_view data_dir, std::string_view question_file);

// The name of a kept protocol in that directory: its own name for try 1, else its own name
// with "-" + try before ".PRT" (when an earlier deletion kept one of the same name there).
std::string kept_protocol_name(std::string_view protocol, int attempt);

// Moves every protocol of the topic (topic_protocols_mask) into deleted_topic_protocols_dir,
// each under the first kept_protocol_name not taken. True when none is left under its old
// name; otherwise the warning "Протокол " + name + " не перенесен в " + directory + " " + the
// error's text, and false.
bool keep_deleted_topic_protocols(std::string_view data_dir, int topic, std::string_view question_file);

}  // namespace app
