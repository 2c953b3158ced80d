// The card forms, loaded at start-up from the program directory and kept for the whole run:
// the subject card's header and credits, the student card's header and credit scores. One
// Forms is made and installed by the program's state (app/shell/program_state.h) for each run
// and each test; the cards reach it through forms(). The forms are bound to the application's databases and
// are freed when those close.
#pragma once

#include <array>
#include <string_view>

#include "db/table.h"
#include "platform/installed.h"

namespace app {

inline constexpr std::string_view kSubjectHeaderForm = "ED-hk2";
inline constexpr std::string_view kSubjectCreditsForm = "ED-hkz";
inline constexpr std::string_view kStudentHeaderForm = "ED_hP2";
inline constexpr std::string_view kStudentCreditsForm = "ED-zch";
// The forms loaded when their screens open.
inline constexpr std::string_view kTopicForm = "ED-QLS";            // a new topic
inline constexpr std::string_view kTrialForm = "ed-tsto";           // a trial run
inline constexpr std::string_view kMaterialsForm = "ed-prtq";       // printed test materials
inline constexpr std::string_view kSheetForm = "ed-prtvd";          // the examination sheet
inline constexpr std::string_view kAnalysisPrintForm = "ed-prtan";  // the item analysis printed
inline constexpr std::string_view kAnalysisCsvForm = "ed-csvan";    // the item analysis as CSV
inline constexpr std::string_view kSheetTableForm = "ed-csvvd";     // the sheet's table for a spreadsheet
inline constexpr std::string_view kBankForm = "ed-bank";            // a topic written out as a bank
// Every form of the program directory (each NAME.TBL).
inline constexpr std::array<std::string_view, 12> kProgramForms = {
    kTopicForm,         kTrialForm,          kMaterialsForm,     kStudentCreditsForm,
    kSubjectHeaderForm, kSubjectCreditsForm, kStudentHeaderForm, kSheetForm,
    kAnalysisPrintForm, kAnalysisCsvForm,    kSheetTableForm,    kBankForm};

struct Forms {
  Forms() = default;
  Forms(const Forms&) = delete;
  Forms& operator=(const Forms&) = delete;

  db::TBL subject_header;   // name, course, group, specialty, examiner, retakes, part weights
  db::TBL subject_credits;  // the five credits: weight, name, maximum score
  db::TBL student_header;   // the names, with the subject and the grades shown
  db::TBL student_credits;  // the five credit scores, beside each credit's name and maximum
};

// The installed forms; using them with none installed is a programming error.
Forms& forms();
bool has_forms();

using FormsScope = platform::Installed<Forms>::Scope;

}  // namespace app
