// The installation a run belongs to. An open one (no `zul.conf` beside the program) works as
// it always did: the environment gives the settings. A closed one is named by its file
// (installation_file.h): the file gives the settings no user may change, the data
// directories it serves, and the teachers' group; the environment gives only what touches
// the user's own screen (colours, sound, print encoding).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/environment.h"
#include "platform/installation_file.h"

namespace platform {

struct Installation {
  InstallationFile file;
  // The user who runs the program is a teacher: root, or of the file's teachers' group.
  bool runner_is_teacher = false;
};

// What the program directory says about the installation.
struct FoundInstallation {
  std::optional<Installation> closed;  // nothing: an open installation
  // Set when the program must not start: the file is unsound, or the run borrows rights
  // without a sound file (Russian, CP866).
  std::string refusal;
};

// Looks for the installation file in `program_dir` (CP866, ending in "/"). With borrowed
// rights the file must be root's alone (rights.h) and present; without them any readable
// file is taken, and a missing one means an open installation.
FoundInstallation find_installation(const std::string& program_dir, bool borrowed_rights);

// The environment of a closed installation: the installation's settings from its file (the
// data directory ZUL is the file's first), the settings of the user's own screen from the
// process environment, nothing else.
std::unique_ptr<Environment> make_installed_environment(const InstallationFile& file,
                                                        std::unique_ptr<Environment> process);

}  // namespace platform
