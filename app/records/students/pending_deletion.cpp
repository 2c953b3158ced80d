#include "app/records/students/pending_deletion.h"

#include <algorithm>
#include <cctype>

#include "app/databases.h"
#include "app/records/records_state.h"
#include "app/records/results/protocol_files.h"
#include "app/records/students/list_position.h"
#include "app/records/students/pin_file.h"
#include "app/records/students/student_delete.h"
#include "app/records/students/student_limit.h"
#include "app/records/subjects/subjects_list.h"
#include "app/session.h"
#include "app/workstation_flags.h"
#include "db/records.h"
#include "support/file_access.h"
#include "support/file_helpers.h"
#include "support/locking.h"
#include "support/numbers.h"
#include "support/strings.h"

namespace app {
namespace {

// More lines than a mark can hold (the subject's line and a line for each student the
// students file can hold) are no mark.
constexpr std::size_t kMaxMarkLines = kMostStudents + 1;

std::string mark_name() { return session().data_dir + std::string(kPendingDeletionName); }

std::optional<int> code_of(const std::string& line, int least) {
  const std::string s = support::trimmed(line);
  if (s.empty() || s.size() > 5 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  const int v = std::stoi(s);
  if (v < least || v > 0xFFFF) return std::nullopt;
  return v;
}

}  // namespace

std::optional<DeletionMark> parse_deletion_mark(const std::vector<std::string>& lines) {
  if (lines.empty() || lines.size() > kMaxMarkLines) return std::nullopt;
  const std::optional<int> subject = code_of(lines[0], 0);
  if (!subject) return std::nullopt;
  DeletionMark mark{*subject, {}};
  for (std::size_t i = 1; i < lines.size(); ++i)
    if (const std::optional<int> code = code_of(lines[i], 1)) mark.students.push_back(*code);
  return mark;
}

PendingDeletion::PendingDeletion(const DeletionMark& mark) {
  if (records_state().deletions_marked++ > 0) return;
  name_ = mark_name();
  support::DosFile file;
  if (!support::TRY_REWRITE_TEXT(file, name_)) return;
  bool whole = file.write_line(support::LONG_STR(mark.subject)) == 0;
  for (const int code : mark.students) whole = whole && file.write_line(support::LONG_STR(code)) == 0;
  whole = whole && file.handle().commit() == 0;
  file.close();
  if (whole)
    written_ = true;
  else
    support::ERASE_QUIET(name_);
}

PendingDeletion::~PendingDeletion() {
  --records_state().deletions_marked;
  if (written_) support::ERASE_QUIET(name_);
}

DeletionMark mark_of_view(int subject) {
  const db::DBFILE& pers = databases().PERS;
  DeletionMark mark{subject, {}};
  for (int p = 1; p <= pers.filtered_count(); ++p) mark.students.push_back(pers.LISTMAP[p - 1]);
  return mark;
}

void finish_pending_deletion() {
  const std::string name = mark_name();
  if (!support::FILE_EXISTS(name)) return;
  std::vector<std::string> lines;
  {
    support::DosFile file;
    std::string line;
    if (support::TRY_RESET_TEXT(file, name))
      while (lines.size() <= kMaxMarkLines && support::READ_TEXT_LINE(file, line)) lines.push_back(line);
  }
  const std::optional<DeletionMark> mark = parse_deletion_mark(lines);
  if (!mark) {
    support::ERASE_QUIET(name);  // not a mark this program wrote: nothing it knows to finish
    return;
  }
  {
    Databases& d = databases();
    // Marked again for the time of the finishing, a kill in it leaves the same work.
    const PendingDeletion again(*mark);
    std::vector<int> gone;
    for (const int code : mark->students)
      if (list_position(d.PERS, static_cast<std::uint32_t>(code)) == 0) {
        erase_student_test_files(session().data_dir, code);
        gone.push_back(code);
      }
    forget_pins(session().data_dir, gone);
    if (mark->subject != 0) {
      if (const int position = list_position(d.KAT, static_cast<std::uint32_t>(mark->subject)))
        delete_subject(position);
    } else {
      for (const int code : mark->students) {
        const int position = list_position(d.PERS, static_cast<std::uint32_t>(code));
        if (position == 0 || !LOCK_STUDENT(position)) continue;
        if (db::GET_RECORD(d.PERS, position)) delete_student();
        UNLOCK_STUDENT();
      }
    }
  }
  support::ERASE_QUIET(name);
}

}  // namespace app
