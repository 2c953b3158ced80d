// The registry of open database files: 21 slots and LISTFILE, the occupied slot numbers in
// opening order. One Registry is created at start-up (and by each test) and installed with
// RegistryScope; the engine's operations reach it through registry().
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "db/dbfile.h"
#include "platform/installed.h"

namespace db {

inline constexpr int kMaxFiles = 21;
// Codes follow chains of codifier masters; a chain longer than the registry is a loop.
inline constexpr int kMaxChain = kMaxFiles;

// Where the rebuild notice is shown: a message box at this row, centred, in this colour,
// without a title, over a saved screen.
inline constexpr std::uint8_t kNoticeRow = 5;
inline constexpr std::uint8_t kNoticeColour = 0x70;

// A codifier link queued by PRESET_COD for the next OPEN_FILE.
struct PresetLink {
  std::string name;  // the slave's C variable
  std::uint8_t master_slot = 0;
  bool from_disk = false;
  std::uint8_t delete_rule = 0;
};

class Registry {
 public:
  Registry() = default;
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  // The file in slot n (1..21), or nullptr.
  DBFILE* file(int slot) const { return slot >= 1 && slot <= kMaxFiles ? slots_[slot] : nullptr; }
  // Occupied slots in opening order, and their count.
  const std::vector<std::uint8_t>& LISTFILE() const { return listfile_; }
  int count() const { return static_cast<int>(listfile_.size()); }
  // The lowest free slot, 0 when all are taken.
  int free_slot() const;

  // REG: enters f under its SLOT. Checks, in order: 21 registered, slot 0 or above 21, slot
  // busy; each is a fatal message, and false leaves the registry as it was.
  bool REG(DBFILE& f);
  // Removes f's slot from LISTFILE and empties it; false (with the fatal message) when the
  // slot is not in LISTFILE.
  bool unregister(DBFILE& f);
  // LISTFILE count := 0 (after CLOSE_ALL): no file is registered any more.
  void clear_listfile() {
    listfile_.clear();
    slots_ = {};
  }

  bool closing_down = false;  // CLOSE_ALL is running: CLOSE_FILE frees nothing

  // The notice an index rebuild of 500 records or more shows and removes: show_notice
  // saves the screen and draws the text (a box at kNoticeRow, centred, kNoticeColour, no
  // title; "/" in `text` starts a new line) followed by the index file's name as it is
  // (`path`, whose "/" are its own), hide_notice restores the screen. The application
  // installs both, since the engine draws nothing itself; either may be left empty.
  std::function<void(const std::string& text, const std::string& path)> show_notice;
  std::function<void()> hide_notice;

  // Links queued for the next OPEN_FILE (at most 12), emptied by every OPEN_FILE.
  std::vector<PresetLink> preset_queue;

 private:
  std::array<DBFILE*, kMaxFiles + 1> slots_{};
  std::vector<std::uint8_t> listfile_;
};

// The installed registry; using it with none installed is a programming error.
Registry& registry();

using RegistryScope = platform::Installed<Registry>::Scope;

// Over all slots in slot order 1..21 and in each over its variables in order: the first file
// and variable with this name. False when none has it.
bool find_var_anywhere(std::string_view name, int& slot, int& ilit);

}  // namespace db
