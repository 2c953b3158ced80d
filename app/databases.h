// The application's database files, open for the whole run, with their extra indexes, the
// tables of their variables and the grade lookup built from the grade scale. One Databases is created by the
// program's start (and by each test) and installed with DatabasesScope; the application reaches it through
// databases().
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/variables.h"
#include "db/dbfile.h"
#include "db/record_image.h"
#include "platform/installed.h"

namespace app {

// The most grades of the scale: the grade editor adds none beyond them, and the lookup takes
// no more from "OC".
inline constexpr int kMaxGrades = 10;

// The grade lookup: texts 1..count of the grades in ascending order of minimum (text 0 is
// the empty text: no grade), their minimums (low 8 bits), and the grade number of every
// percentage 0..255.
struct GradeLookup {
  std::array<std::string, kMaxGrades + 1> text{};
  std::array<std::uint8_t, kMaxGrades + 1> minimum{};
  std::array<std::uint8_t, 256> grade_of{};
  int count = 0;
};

// The students' view for the run: the subject selected as the filter (0 = all subjects), its
// caption ('"' + name + '" :' + topics + " тем", empty without a filter) and the sort order
// of the list (0 by name, 1 by subject, 2 by final grade).
struct StudentView {
  int subject = 0;
  std::string caption;
  int order = 0;
};

// A topic slot of a subject whose topic the topics file does not hold although nobody
// deleted it (a damaged or cut QLS.DAT): its code, weight and question count as stored.
struct LostTopic {
  int code = 0;
  int weight = 0;
  int questions = 0;
};

// The subject last loaded into KAT and TMK: whether a table of its card reported a change
// since, and its part weights as they were loaded. A save of an existing subject asks for
// the recalculation when either tells of a change. Its lost topics are left out of TMK, and
// kept in every store of the subject and of its students' results, so that they come back
// when the topics file is mended.
struct SubjectLoad {
  bool changed = false;
  int exam_weight = 1;
  int credit_weight = 1;
  std::vector<LostTopic> lost_topics;
};

// The student record as a card read it under its lock (GET_PERS kLoadStudent) or last stored
// it: its physical number and its image (empty for a new student). A store compares the file's
// record with the image to tell what another workstation wrote meanwhile.
struct CardRead {
  std::uint32_t record = 0;
  db::RecordImage image;
};

struct Databases {
  Databases() = default;
  Databases(const Databases&) = delete;
  Databases& operator=(const Databases&) = delete;

  db::DBFILE OC;               // the grade scale, by ascending minimum ("-ZMP/")
  db::DBFILE SERV;             // the service record, in memory
  db::DBFILE QLS;              // the topics ("-SN/SFN/")
  db::INDEX qls_by_file;       // "SFN/SN/"
  db::INDEX qls_by_questions;  // "SQ/SN/"
  db::DBFILE KAT;              // the subjects ("-KN/")
  db::DBFILE TMK;              // the topics of the subject being edited, in memory ("MKC/" -> QLS)
  db::DBFILE PERS;             // the students ("-P3/P6/PCK/", PCK -> KAT)
  db::INDEX pers_by_subject;   // "PCK/P3/P6/"
  db::INDEX pers_by_grade;     // "F/P3/P6/PCK/"

  // The variables of each file, resolved when it opens.
  OcVars oc_vars;
  ServVars serv_vars;
  QlsVars qls_vars;
  KatVars kat_vars;
  TmkVars tmk_vars;
  PersVars pers_vars;

  GradeLookup grades;

  StudentView student_view;
  SubjectLoad subject_load;
  // The read of GET_PERS and put_pers called without one of their own (the recalculation, the
  // import, a program that stores students as a card does); an open student card keeps its own.
  CardRead card_read;
  // Deletions marked as under way (PendingDeletion) and not ended: one within another is
  // covered by the outer one's mark.
  int deletions_marked = 0;
};

// The installed databases; using them with none installed is a programming error.
Databases& databases();
bool has_databases();

using DatabasesScope = platform::Installed<Databases>::Scope;

}  // namespace app
