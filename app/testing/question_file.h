// Opening a topic's question file through its index, and closing it. The file opened with its
// index travels as a value (IndexedQuestionFile) to the installed reader, which takes it.
#pragma once

#include <string>
#include <string_view>

#include "app/testing/question_reader.h"
#include "app/testing/topic_fields.h"

namespace app {

// TOPIC_FILE_NAME: the data directory + the topic's file name, trimmed, without extension.
std::string TOPIC_FILE_NAME(const TopicFields& topic);

// OPEN_INDEXED_QUESTION_FILE: opens path + ".que" (a warning with the DOS error text when it
// cannot) and loads path + ".ndh". An index that is missing or not usable
// (check_question_index) is rebuilt from the text and, when save_index is set, written (a
// failure to write is silent). The file comes back open when it is open and indexed, its
// encoding known from the index; opening with a usable index touches no byte of the text.
IndexedQuestionFile OPEN_INDEXED_QUESTION_FILE(std::string_view path, bool save_index);
// OPEN_QUESTION_FILE: the installed reader closes its file and takes the one
// OPEN_INDEXED_QUESTION_FILE gives; true when the file is open and indexed.
bool OPEN_QUESTION_FILE(std::string_view path, bool save_index);
// OPEN_TOPIC_QUESTIONS: OPEN_QUESTION_FILE(TOPIC_FILE_NAME(topic), true); a file name that is
// not plain (topic_file_name.h) is refused with its warning, and nothing is opened.
bool OPEN_TOPIC_QUESTIONS(const TopicFields& topic);
// CLOSE_QUESTION_FILE: closes the reader's question file; errors are ignored.
void CLOSE_QUESTION_FILE();

}  // namespace app
