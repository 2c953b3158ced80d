// The database engine's state for one run: the support library's state (support_state.h) and
// then the registry of open files, installed in that order and put back in reverse. For the
// programs and tests that use the engine without the screen toolkit (the form compiler, the
// engine's own tests, fuzz targets and benchmarks). The files a user opens must be closed
// (CLOSE_ALL) before it ends, as the registry only points at them.
#pragma once

#include "db/registry.h"
#include "platform/installed.h"
#include "support/support_state.h"

namespace db {

class EngineState : public support::SupportState {
 public:
  explicit EngineState(const support::SupportOptions& options = {}) : SupportState(options) {}

  Registry& registry() { return *registry_; }

 private:
  platform::Installing<Registry> registry_;
};

}  // namespace db
