// A question reader on a harness: a reporter that keeps every warning (fatal errors still
// throw ProgramExit), the program's state (app/shell/program_state.h) with the session on the
// data directory, and helpers to write question files.
#pragma once

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/session.h"
#include "app/shell/program_state.h"
#include "app/testing/question_file.h"
#include "app/testing/question_index.h"
#include "app/testing/question_reader.h"
#include "app/testing/topic_fields.h"
#include "platform/cp866.h"
#include "support/fatal.h"
#include "support/runtime.h"
#include "tests/harness/harness.h"

namespace question_test {

namespace fs = std::filesystem;

inline std::string cp(std::string_view utf8) { return platform::utf8_to_cp866(utf8); }
inline std::string utf(std::string_view cp866) { return platform::cp866_to_utf8(cp866); }

// UTF-8 lines joined by a line end, as CP866 bytes.
inline std::string que_text(const std::vector<std::string>& lines, std::string_view end = "\r\n",
                            bool last_end = true) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    out += cp(lines[i]);
    if (i + 1 < lines.size() || last_end) out += end;
  }
  return out;
}

// The index scan of the bytes, fed in pieces of `piece` bytes.
inline app::QuestionIndexBuilder scan(std::string_view bytes, std::size_t piece = 7) {
  app::QuestionIndexBuilder b;
  for (std::size_t at = 0; at < bytes.size(); at += piece)
    if (!b.feed(std::span<const char>(bytes.data() + at, std::min(piece, bytes.size() - at)))) break;
  b.finish();
  return b;
}

inline std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
inline void write_bytes(const fs::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
inline fs::path fixture(const std::string& name) { return fs::path(ZUL_FIXTURES_DIR) / "questions" / name; }

class RecordingReporter final : public support::ErrorReporter {
 public:
  void fatal(std::string_view message) override {
    fatals.emplace_back(utf(message));
    throw support::ProgramExit{std::string(message)};
  }
  void warning(std::string_view message) override { warnings.emplace_back(utf(message)); }
  std::vector<std::string> fatals, warnings;
};

// A topic record held in plain fields.
struct FakeTopic final : app::TopicFields {
  std::string sn, sfn;
  std::uint16_t sq = 999;
  std::string name() const override { return sn; }
  void set_name(std::string_view n) override { sn = std::string(n); }
  std::string file_name() const override { return sfn; }
  void set_question_count(std::uint16_t c) override { sq = c; }
};

class QuestionTest : public ::testing::Test {
 protected:
  QuestionTest() : reporter_scope_(reporter) { session.data_dir = cp(h.data_dir().string()) + "/"; }

  fs::path file(const std::string& name) const { return h.data_dir() / name; }
  // The path without extension that OPEN_QUESTION_FILE takes.
  std::string path(const std::string& stem) const { return session.data_dir + stem; }
  void write_que(const std::string& stem, std::string_view bytes) { write_bytes(file(stem + ".que"), bytes); }
  void copy_fixture(const std::string& name) {
    fs::copy_file(fixture(name), file(name), fs::copy_options::overwrite_existing);
  }
  // Moves the file's time stamp by whole seconds (DOS stamps have 2-second steps).
  void age(const fs::path& p, int seconds) {
    fs::last_write_time(p, fs::last_write_time(p) - std::chrono::seconds(seconds));
  }

  // The reader's present lines as UTF-8.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const std::string& line : reader.layout().lines) out.push_back(utf(line));
    return out;
  }

  harness::Harness h;
  support::Runtime& runtime_ = h.runtime();
  RecordingReporter reporter;
  support::ErrorReporterScope reporter_scope_;
  app::ProgramState program_;
  app::Session& session = program_.session();
  app::QuestionReader& reader = program_.question_reader();
};

}  // namespace question_test
