// A fresh engine for each test: runtime, memory budget, registry and a temporary directory,
// with helpers that write descriptors and data files byte by byte.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "db/dbfile.h"
#include "db/engine_state.h"
#include "db/open.h"
#include "db/records.h"
#include "db/registry.h"
#include "support/fatal.h"
#include "tests/harness/scratch_dir.h"

namespace db::testing {

using Bytes = std::vector<std::uint8_t>;

struct VarSpec {
  std::string name;
  std::uint8_t type, width, length, decimals = 0;
};

inline void put16(Bytes& b, int v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xFF));
  b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// The .DEF bytes of a variable list (N and W from the list unless given).
inline Bytes def_bytes(const std::vector<VarSpec>& vars, int tblock = 0, int n = -1, int w = -1) {
  int total = 0;
  for (const auto& v : vars) total += v.width;
  Bytes b;
  put16(b, n < 0 ? static_cast<int>(vars.size()) : n);
  put16(b, w < 0 ? total : w);
  for (const auto& v : vars) {
    b.insert(b.end(), {v.type, v.width, v.length, v.decimals, 0xEE, 0xEE});  // offset ignored
    b.push_back(static_cast<std::uint8_t>(v.name.size()));
    for (int k = 0; k < 8; ++k) b.push_back(k < static_cast<int>(v.name.size()) ? v.name[k] : 0);
  }
  put16(b, tblock);
  return b;
}

// What a process of a test's own (a child started from the test program) needs of the
// engine, as the program sets it up: the run time with the program's file mode, a memory
// budget, a registry.
struct ChildEngine {
  ChildEngine() { engine.runtime().file_mode = 0x42; }
  EngineState engine{{.memory_bytes = 64u << 20}};
};

class DbTest : public ::testing::Test {
 protected:
  DbTest() { engine_.runtime().file_mode = 0x42; }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  void write_file(const std::string& name, const Bytes& b) const {
    std::ofstream o(path(name), std::ios::binary | std::ios::trunc);
    o.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
  Bytes read_file(const std::string& name) const {
    std::ifstream i(path(name), std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(i)), std::istreambuf_iterator<char>());
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }
  std::uintmax_t size_of(const std::string& name) const { return std::filesystem::file_size(path(name)); }

  // The message of the fatal error an action reports ("" when none).
  static std::string fatal_of(const std::function<void()>& action) {
    try {
      action();
    } catch (const support::ProgramExit& e) {
      return e.message;
    }
    return {};
  }

  // Opens NAME (descriptor and data in the temporary directory).
  bool open(DBFILE& f, const std::string& name, FileMode mode, const std::string& cash,
            const std::string& index, std::uint16_t max_rec = 0, std::uint16_t step = 10,
            const std::string& dat = "") {
    const std::string def = path(name);
    return OPEN_FILE(f, {.def_path = def,
                         .dat_path = dat.empty() ? std::string_view(def) : std::string_view(dat),
                         .mode = mode,
                         .max_rec = max_rec,
                         .step = step,
                         .cash_list = cash,
                         .index_list = index});
  }

  EngineState engine_{{.memory_bytes = 64u << 20}};
  Registry& registry_ = engine_.registry();
  harness::ScratchDir scratch_{"zul-db-"};
  const std::filesystem::path& dir_ = scratch_.path();
};

}  // namespace db::testing
