// The variables of each application database, by name and type: one table per file,
// resolved when the file opens (open_application_databases), so that a descriptor lacking
// one of them stops the start with the variable's name. The application reads and writes
// its records only through these, e.g. d.pers_vars.P3.get(d.PERS).
#pragma once

#include <array>

#include "db/dbfile.h"
#include "db/variables.h"

namespace app {

inline constexpr int kMaxSubjectTopics = 10;  // topic slots of a subject and of a student
inline constexpr int kCreditSlots = 5;        // credit slots of a subject and of a student
inline constexpr int kPrintParts = 3;         // parts of the printed test materials

// OC, the grade scale.
struct OcVars {
  OcVars() = default;
  explicit OcVars(const db::DBFILE& f);
  db::TextVar ZC;  // the grade's text (4 characters)
  db::IntVar ZMP;  // the minimum percentage from which it is given
};

// SERV, the service record: the values the test, report and import forms edit.
struct ServVars {
  ServVars() = default;
  explicit ServVars(const db::DBFILE& f);
  db::IntVar VNQ;     // current question number; the result entered by hand in the student card
  db::IntVar VFQ;     // first question of a trial run
  db::IntVar VVAR;    // variant of a trial run
  db::IntVar VNQT;    // questions of a trial run
  db::TextVar VANS;   // typed answer (40 characters); the list file of the student import
  db::TextVar VMRK;   // trial run: show the marks of correct answers (non-blank = on)
  db::TextVar VNAZV;  // the institution name (70 characters)
  db::IntVar VPVAR;   // printed test materials: variant
  db::IntVar VPQ;     //   questions
  db::IntVar VPLN;    //   lines per page, 0 = no page breaks
  std::array<db::IntVar, kPrintParts> VPK;   // copies of parts 1..3
  std::array<db::TextVar, kPrintParts> VPF;  // output files of parts 1..3, empty = printer
  db::TextVar VSF;                           // examination sheet: output file, empty = printer
  db::DateVar VSD1;                          //   first date, 0 = no lower bound
  db::DateVar VSD2;                          //   last date, 0 = no upper bound
  db::TextVar VAF;                           // item analysis: printout file, empty = printer
  db::TextVar VACF;                          //   the CSV file of its table
  db::TextVar VCF;                           // the sheet's table for a spreadsheet: its CSV file
  db::TextVar VBF;                           // a topic written out as a bank: its file
  db::IntVar VBK;                            //   its format, 1 = GIFT, 2 = Aiken
};

// QLS, the topics.
struct QlsVars {
  QlsVars() = default;
  explicit QlsVars(const db::DBFILE& f);
  db::TextVar SN;   // topic name (30 characters)
  db::TextVar SFN;  // question file name without extension (8 characters)
  db::IntVar SQ;    // questions found by the last successful check; 0 = not installed
  db::RealVar SMQ;  // minutes per question; 0 = no time limit
  db::IntVar SMP;   // minimum percentage of right answers
};

// KAT, the examination subjects.
struct KatVars {
  KatVars() = default;
  explicit KatVars(const db::DBFILE& f);
  db::TextVar KN;     // subject name (40 characters)
  db::IntVar KKT;     // topics assigned, 0..10
  db::TextVar KFB;    // feedback on weighted topics: non-blank = the test shows each outcome
  db::TextVar KPER;   // retake permission: non-empty = a passed topic may be taken again
  db::TextVar KKURS;  // course
  db::TextVar KGR;    // group
  db::TextVar KSPEC;  // specialty
  db::TextVar KEXAM;  // examiner
  std::array<db::TextVar, kCreditSlots> KZN;      // credit names; empty = no credit in the slot
  std::array<db::IntVar, kCreditSlots> KZM;       // credit maximum scores
  std::array<db::IntVar, kCreditSlots> KZV;       // credit weights
  std::array<db::IntVar, kMaxSubjectTopics> KTC;  // topic codes (physical record numbers in QLS)
  std::array<db::IntVar, kMaxSubjectTopics> KTH;  // topic weights
  std::array<db::IntVar, kMaxSubjectTopics> KTQ;  // topic question counts
  db::IntVar KVE;                                 // weight of the exam part in the final grade
  db::IntVar KVZ;                                 // weight of the credit part in the final grade
  db::IntVar KNP;                                 // credits in use
};

// TMK, the topics of the current subject, with the current student's results.
struct TmkVars {
  TmkVars() = default;
  explicit TmkVars(const db::DBFILE& f);
  db::IntVar MKC;   // topic code (physical record number in QLS; the codifier)
  db::IntVar MKH;   // weight of the topic
  db::IntVar MKQ;   // questions of the topic
  db::IntVar MKR;   // the student's result, 0..100 %; 0 = none
  db::DateVar MKD;  // date of that result; 0 = none
};

// PERS, the students.
struct PersVars {
  PersVars() = default;
  explicit PersVars(const db::DBFILE& f);
  db::TextVar P3;  // surname, in capitals
  db::TextVar P4;  // first name
  db::TextVar P5;  // patronymic
  db::TextVar P6;  // initials
  db::IntVar PCK;  // code of the student's subject (physical record number in KAT; the codifier)
  std::array<db::IntVar, kMaxSubjectTopics> PTC;   // topic codes of the slots
  std::array<db::IntVar, kMaxSubjectTopics> PTR;   // results of the slots, 0..100 %
  std::array<db::DateVar, kMaxSubjectTopics> PTD;  // dates of those results
  db::IntVar PS;                                   // slots with a result
  db::IntVar PE;                                   // exam percent
  db::TextVar B;                                   // exam grade text
  std::array<db::IntVar, kCreditSlots> PZ;         // credit scores
  db::IntVar PZP;                                  // credit percent
  db::TextVar D;                                   // credit grade text
  db::IntVar PI;                                   // final percent
  db::TextVar F;                                   // final grade text
  db::DateVar PDT;  // day the final grade text last changed to a grade; 0 = none
};

}  // namespace app
