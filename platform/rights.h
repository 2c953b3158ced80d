// Whose rights the program runs with. A closed installation gives the program file the lab
// group's rights (set-group-ID): the students reach the data only through the program, and
// the program decides what its user may do from who he is (his real user and groups), never
// from what he typed or set.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The run holds rights its user does not have (a set-group-ID or set-user-ID program file):
// what the user controls (environment, current directory) is not to be trusted.
bool running_with_borrowed_rights();

// The user who runs the program (his real user, real group and supplementary groups) is root
// or a member of the group, given by name or number (CP866). False for a group that does not
// exist.
bool runner_belongs_to(std::string_view group);

// Files and directories the program creates from now on are closed to others and writable by
// their group (mask 007): in the lab group's data directory every station may write them.
void close_new_files_to_others();

// The text of a file only root can have written: a regular file (not reached through a link)
// owned by root and writable by nobody else, in a directory whose every level up to "/" is
// owned by root and writable by nobody else (above its own directory also a sticky one, as
// /tmp). Nothing, with the reason in
// Russian (CP866), otherwise; a file above `limit` bytes is refused unread.
std::optional<std::string> read_root_owned_file(std::string_view name, std::size_t limit, std::string& why_not);

// The existing directory's absolute path with every link and "." or ".." resolved (CP866);
// nothing when it is no directory.
std::optional<std::string> canonical_directory(std::string_view name);

// While it lives, the program acts with its user's own rights (effective group = real group):
// for the files the user names himself, which the borrowed rights must not reach.
class RunnerRightsScope {
 public:
  RunnerRightsScope();
  ~RunnerRightsScope();
  RunnerRightsScope(const RunnerRightsScope&) = delete;
  RunnerRightsScope& operator=(const RunnerRightsScope&) = delete;

 private:
  bool switched_ = false;
  unsigned borrowed_ = 0;
};

// In a child process about to run another program: gives up the borrowed rights for good, so
// that the program started runs with its user's rights alone; false when they could not be
// given up (the child must not go on). Async-signal-safe.
bool drop_borrowed_rights_in_child();

}  // namespace platform
