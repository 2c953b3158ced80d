// Opening a topic's question file through its index, and closing it: open_question_file
// opens a file with its index as a value, and the installed reader takes it.
#pragma once

#include <string>
#include <string_view>

#include "app/testing/question_reader.h"
#include "app/testing/topic_fields.h"

namespace app {

// TOPIC_FILE_NAME: the data directory + the topic's file name, trimmed, without extension.
std::string TOPIC_FILE_NAME(const TopicFields& topic);

// Opens path + ".que" (a warning with the DOS error text when it cannot) and loads path +
// ".ndh". An index that is missing or not usable (check_question_index) is rebuilt from the
// text and, when save_index is set, written (a failure to write is silent). The file comes
// back open when it is open and indexed, its encoding known from the index; opening with a
// usable index touches no byte of the text.
IndexedQuestionFile open_question_file(std::string_view path, bool save_index);
// OPEN_QUESTION_FILE: the installed reader closes its file and takes open_question_file's;
// true when the file is open and indexed.
bool OPEN_QUESTION_FILE(std::string_view path, bool save_index);
// OPEN_TOPIC_QUESTIONS: OPEN_QUESTION_FILE(TOPIC_FILE_NAME(topic), true); a file name that is
// not plain (topic_file_name.h) is refused with its warning, and nothing is opened.
bool OPEN_TOPIC_QUESTIONS(const TopicFields& topic);
// CLOSE_QUESTION_FILE: closes the reader's question file; errors are ignored.
void CLOSE_QUESTION_FILE();

}  // namespace app
