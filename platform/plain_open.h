// The one open(2) of platform's files (File, SharedBytes), with the rule of NamedBy
// (files.h). Only platform/ uses it.
#pragma once

#include <string>

#include "platform/files.h"

namespace platform::internal {

// Opens the host path with the open(2) flags (O_CLOEXEC is added; `mode` for O_CREAT). A
// directory is refused as DOS refuses it (kAccessDenied). For a name the program made, a link
// in the path's last place is not followed and nothing but a regular file is opened: a link,
// FIFO, socket or device there is left as it is (never waited on, never written) and the
// answer is kNotPlainFile. A user's file of secrets (NamedBy::user_private) keeps that rule,
// is made owner-only (0600), and another user's file there is refused (kAccessDenied) before
// it is emptied. `fd` gets the descriptor on success (-1 otherwise). DOS error code.
int open_host(const std::string& host, int flags, int mode, NamedBy named_by, int& fd);

}  // namespace platform::internal
