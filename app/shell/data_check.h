// The check of a data directory, read only: nothing is created, written, replayed or locked,
// so it may run beside working stations and on a copy kept for repair. It finds
//   - in the record files (grade scale, topics, subjects, students): records cut short,
//     marks the format does not know, strings longer than their fields, more records than
//     the program opens (record_findings.h);
//   - the links between them: subjects to topics, students to subjects, protocol files to
//     students and to their subjects' topics, and a grade scale the program does not grade
//     by (link_findings.h);
//   - journals left with a write in them, or without their record file;
//   - in the program directory, the descriptors the files are read with and the forms.
// One finding per file and kind of damage, each with what to do about it. The command-line
// tool zulcheck reports all of them; the manager's start-up those of the data directory
// (check_notice.h).
#pragma once

#include <string_view>

#include "app/shell/findings.h"

namespace app {

// program_dir and data_dir end in a separator. Runs under the installed runtime and memory
// budget; the engine's messages while it reads (a damaged descriptor) become findings and
// are shown nowhere.
Findings check_data_directory(std::string_view program_dir, std::string_view data_dir);

}  // namespace app
