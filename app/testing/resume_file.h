// The resume state's file (resume_state.h gives its bytes) while a test writes it, and read
// back by whoever goes on with the test or looks at it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/testing/resume_state.h"
#include "platform/files.h"

namespace app {

class ResumeFile {
 public:
  ResumeFile() = default;
  ResumeFile(const ResumeFile&) = delete;
  ResumeFile& operator=(const ResumeFile&) = delete;

  // A new file (one of an earlier test replaced), or the file of a test that goes on; the
  // sequence goes on from `last` (the state read back, 0 for a new file). DOS error code.
  int create(std::string_view name);
  int open(std::string_view name, std::uint32_t last);
  // The state into the slot the last write did not use, with the next sequence (s.sequence is
  // set), and on the disk when it returns: a kill or a power cut at any point leaves the state
  // before it or this one. DOS error code; after a refusal nothing more is written.
  int write(ResumeState& s);
  // While a station asks its questions it holds the file's running mark; a test whose mark
  // nobody holds has lost its station (the file is open without it elsewhere: the manager's look).
  void hold_running_mark();
  void close() { file_.close(); }
  // Closes and erases the file: the test it stood for has ended and is stored.
  void erase();
  bool is_open() const { return file_.is_open(); }
  int error() const { return error_; }
  const std::string& name() const { return name_; }

 private:
  platform::File file_;
  std::string name_;
  std::uint32_t sequence_ = 0;
  int error_ = 0;
};

// The state in the file `name`; nothing when there is none (no file, or no whole slot).
std::optional<ResumeState> read_resume_state(std::string_view name);
// Whether a station holds the running mark of the file `name` now (its test is being asked).
bool resume_state_running(std::string_view name);

}  // namespace app
