// A power switch under the files, for tests: while a PowerCut is installed (for a scope, as
// installed.h installs other state), every change made through platform::File is remembered
// until it is forced to disk (File::commit, File::commit_data), and cutting the power puts
// the files back as the disk would hold them. Without one installed, File pays a pointer check.
//
// The disk is modelled under a page cache: a change reaches the disk page by page (a page of
// page_size() bytes is written whole), in any order, at any time before the sync of its
// file, and surely at the sync (which the PowerCut stands in for: no real sync is made under
// it). What a cut leaves of the changes not yet synced (`Lost`):
//   all         none reached the disk: each file as at its last sync;
//   none        all of them did;
//   last_page   all but the highest changed page of each file (a write across pages torn,
//               its tail lost);
//   first_page  all but the lowest changed page of each file (its head lost).
// A file grows on the disk only as far as the data that reached it (file systems order data
// before the size); a truncation reaches the disk except in `all`. Creating, erasing and
// renaming files are taken as done at once; files as they were before the PowerCut was
// installed are taken as on the disk.
//
// The power can also go off at a chosen step: every write, truncation and sync of a file is
// one step, and the steps after the chosen one are not made (they report success: nobody
// is left to see the answer). A cut can so be placed between any two steps of a write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "platform/installed.h"

namespace platform {

class PowerCut {
 public:
  enum class Lost { all, none, last_page, first_page };

  PowerCut() = default;
  PowerCut(const PowerCut&) = delete;
  PowerCut& operator=(const PowerCut&) = delete;
  ~PowerCut();  // the files stay as they are

  // The steps made so far; the power goes off once `steps` steps have been made.
  std::size_t steps() const { return steps_; }
  void power_off_after(std::size_t steps) { limit_ = steps; }
  // The power has gone off: no step is made any more.
  bool is_off() const { return steps_ >= limit_; }
  // Puts every file changed since its last sync back as `lost` says the disk holds it, and
  // leaves the power off. One cut for each PowerCut.
  void cut(Lost lost);

  // From File, before it changes the file open as `fd`: false when the power is off (the
  // change is then not made).
  bool before_write(int fd, std::uint64_t at, std::size_t n);
  bool before_truncate(int fd, std::uint64_t size);
  // From File, in place of a sync of the file open as `fd`.
  void sync(int fd);

 private:
  // A file changed since its last sync: its pages as the disk holds them (the bytes of each
  // changed page as at the last sync, cut at the file's end then), its size then, and the
  // least size it has had since (below it, a truncation took the bytes away).
  struct Unsynced {
    int fd = -1;  // a handle of the PowerCut's own on the file
    std::uint64_t synced_size = 0;
    std::uint64_t least_size = 0;
    std::map<std::uint64_t, std::vector<std::uint8_t>> synced_pages;
  };
  bool step();
  Unsynced* unsynced(int fd);  // nothing when the file cannot be looked at
  void keep_page(Unsynced& u, std::uint64_t page, std::uint64_t size);
  void restore(Unsynced& u, Lost lost);

  std::size_t steps_ = 0;
  std::size_t limit_ = std::numeric_limits<std::size_t>::max();
  std::map<std::pair<std::uint64_t, std::uint64_t>, Unsynced> files_;  // by device and inode
};

using PowerCutScope = Installed<PowerCut>::Scope;

}  // namespace platform
