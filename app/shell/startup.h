// The main program's start-up, in its fixed order: file-open mode, data directory, mode,
// test.FLG, the exit routine, MNG.FLG and its lock (manager mode), the loading banner, the
// help file, the application's databases, the card forms, a deletion a kill cut short
// finished (manager mode, pending_deletion.h), the notice of a damaged data directory
// (manager mode, check_notice.h), the start-up signal files, the display's 16 background
// colours.
#pragma once

#include "app/session.h"
#include "app/shell/startup_files.h"

namespace app {

// The file-open mode of every file opened after the start: read/write, deny-none.
inline constexpr std::uint8_t kSharedReadWrite = 0x42;

inline constexpr std::string_view kZeronFlagName = "ZERON.FLG";

// Runs the start-up on the session (its params set). No parameters, or a key that is
// neither mode's, is fatal ("НЕДОПУСТИМЫЙ ВЫЗОВ") before any file is touched.
void start_up(Session& s);

// RECALC.FLG (kRecalcFlagName, app/records/results/recalculation.h) sets the recalculation
// flag and ZERON.FLG is only noted; the results are recomputed when the flag is set (RECALC,
// which clears it); then both files are erased (failures ignored) and the notes cleared.
// Only the files `present` names are looked for.
void take_startup_signals(Session& s, const StartupFiles& present);

}  // namespace app
