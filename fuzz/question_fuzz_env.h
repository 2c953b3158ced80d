// The program state the question-file fuzz targets run in: runtime, a small memory budget, a
// machine with a recording speaker, a session on a scratch data directory, the reader.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/session.h"
#include "app/testing/question_reader.h"
#include "platform/platform.h"
#include "support/memory.h"
#include "support/runtime.h"

struct QuestionFuzzEnv {
  explicit QuestionFuzzEnv(const std::filesystem::path& data_dir) {
    machine.speaker = std::make_unique<platform::RecordingSpeaker>();
    session.data_dir = data_dir.string() + "/";
  }

  support::Runtime runtime;
  support::RuntimeScope runtime_scope{runtime};
  support::MemoryBudget memory{1u << 20};
  support::MemoryScope memory_scope{memory};
  platform::Platform machine;
  platform::PlatformScope platform_scope{machine};
  app::Session session;
  app::SessionScope session_scope{session};
  app::QuestionReader reader;  // after the budget: it takes its line table there
  app::QuestionReaderScope reader_scope{reader};
};
