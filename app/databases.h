// The application's database files, open for the whole run, with their extra indexes, the
// tables of their variables and the grade lookup built from the grade scale. One Databases is
// made and installed by the program's state (app/shell/program_state.h) for each run and each
// test; the application reaches it through databases().
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/variables.h"
#include "db/dbfile.h"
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
};

// The installed databases; using them with none installed is a programming error.
Databases& databases();
bool has_databases();

using DatabasesScope = platform::Installed<Databases>::Scope;

}  // namespace app
