// The readable sources of the demo data (data/demo): what each file says, read into CP866
// values. Every fault of a source is a SourceError naming its file and line.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/text_source.h"

namespace tools {

// topics.txt: one line per topic.
struct TopicSource {
  std::string file;  // the question file's name, upper case (CP866)
  double minutes = 0;
  int minimum = 0;
  std::string name;  // CP866; empty: the question file's title
  std::filesystem::path source;
};

struct SubjectTopic {
  std::string file;
  int weight = 1;
};

struct Credit {
  int weight = 1;
  int maximum = 0;
  std::string name;
};

// subjects.txt: a subject with its header fields, topics, credits and part weights.
struct SubjectSource {
  std::string name, course, group, specialty, examiner;
  bool retakes = false;
  std::vector<SubjectTopic> topics;
  std::vector<Credit> credits;
  int exam_weight = 1, credit_weight = 1;
};

// students.txt: a student of a subject, his names as written.
struct StudentSource {
  std::string subject;  // the subject's name (CP866)
  std::string surname, first_name, patronymic;
};

// history.txt: one thing a student did on a past school day.
struct HistoryEvent {
  std::size_t line = 0;                         // its line in history.txt
  int day = 1;                                  // school days before today (1: the last one)
  std::string surname, first_name, patronymic;  // the student, as written
  // A test: the topic's question file (upper case) and how well he answers (0..100 % of
  // the questions right). Credit scores: file empty, the scores in the subject's order.
  std::string file;
  int skill = 0;
  std::vector<int> scores;
};

std::vector<TopicSource> read_topics(const std::filesystem::path& dir);
std::vector<SubjectSource> read_subjects(const std::filesystem::path& dir);
std::vector<StudentSource> read_students(const std::filesystem::path& dir);
// The events in the order of the file; a missing history.txt is no history.
std::vector<HistoryEvent> read_history(const std::filesystem::path& dir);

// The path of history.txt in a source directory (for the messages about its lines).
std::string history_path(const std::filesystem::path& dir);

}  // namespace tools
