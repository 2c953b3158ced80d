// The program state the question-file fuzz targets run in: a headless machine (its speaker
// records), the support library's state with a small memory budget on it, and the program's
// state with the session on a scratch data directory and the reader.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/session.h"
#include "app/shell/program_state.h"
#include "app/testing/question_reader.h"
#include "platform/platform.h"
#include "support/runtime.h"
#include "support/support_state.h"

struct QuestionFuzzEnv {
  explicit QuestionFuzzEnv(const std::filesystem::path& data_dir) {
    session.data_dir = data_dir.string() + "/";
  }

  std::unique_ptr<platform::Platform> machine = platform::make_headless_platform(nullptr);
  support::SupportState support{{.machine = machine.get(), .memory_bytes = 1u << 20}};
  app::ProgramState program;  // after the budget: the reader takes its line table there
  support::Runtime& runtime = support.runtime();
  app::Session& session = program.session();
  app::QuestionReader& reader = program.question_reader();
};
