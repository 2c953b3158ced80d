// A deletion of students with their protocol files (and of their subject) marked as under way,
// so that a kill in the middle of it, a student's record deleted and his protocols not yet,
// leaves no protocol behind for good: the mark "DELETE.FLG" in the data directory, on the
// disk before the first step and erased after the last, names what the deletion deletes, and
// the manager's next start-up finishes it. The mark, text lines (CR LF):
//   1      the subject's code; 0 when only students are deleted
//   2 ...  the students' codes
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

inline constexpr std::string_view kPendingDeletionName = "DELETE.FLG";

struct DeletionMark {
  int subject = 0;
  std::vector<int> students;
};

// The mark's lines read: nothing unless the first line is a code (0..65535); a student line
// that is not a code (1..65535) is passed over.
std::optional<DeletionMark> parse_deletion_mark(const std::vector<std::string>& lines);

// The mark written for its scope: written (on the disk) when it is made, erased when it ends
// (a deletion given up or refused is not finished later). A mark the system refuses (a full
// disk) leaves the deletion without one, as before.
class PendingDeletion {
 public:
  explicit PendingDeletion(const DeletionMark& mark);
  ~PendingDeletion();
  PendingDeletion(const PendingDeletion&) = delete;
  PendingDeletion& operator=(const PendingDeletion&) = delete;

 private:
  std::string name_;
  bool written_ = false;
};

// The mark the current students' view would carry: the filter's subject (0 for all) and
// every student of the view.
DeletionMark mark_of_view(int subject);

// The manager's start-up: a deletion a kill cut short is finished. The protocols of every
// student named whose record is gone are erased; a subject named and still there is deleted
// with its students (delete_subject); a student named of a deletion of students only and
// still there is deleted. Then the mark goes. Nothing without a mark.
void finish_pending_deletion();

}  // namespace app
