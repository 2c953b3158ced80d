// Opening the application's databases at start-up, in their fixed order: the grade scale
// "OC" (then prepared), the service record "SERV" in memory with the institution name,
// the topics "QLS" with their two extra indexes, the subjects "KAT", the topics of a subject
// "TMK" in memory linked to the topics, the students "PERS" with their two extra indexes
// linked to the subjects. Descriptors come from the program directory, data from the data
// directory.
#pragma once

#include <cstdint>

#include "app/databases.h"
#include "app/session.h"
#include "db/registry.h"

namespace app {

// Opens every file into d, which must be the installed databases(), as s must be the
// installed session(): s gives the directories and takes the recalculation flag that an
// empty grade scale sets. Failures are fatal, as every engine error.
// Start-up calls it after the help system is opened and before the screen templates are
// loaded; CLOSE_ALL of the exit routine closes the files.
void open_application_databases(Session& s, Databases& d);

// Installs the engine's index rebuild notice as the toolkit shows it: the screen saved, a
// message box at row 5, centred, colour 70h, no title; the screen restored afterwards.
void install_index_notice(db::Registry& r);

}  // namespace app
