// The descriptor reader, and opening a .DAT/.TXD pair under a descriptor, on arbitrary bytes:
// every outcome is an open file or a reported error, never a crash.
//
// Input: two bytes giving the descriptor's length, the descriptor, two bytes giving the
// .DAT's length, the .DAT, and the rest as the .TXD.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <string>

#include "db/descriptor.h"
#include "db/filter.h"
#include "db/index.h"
#include "db/open.h"
#include "db/records.h"
#include "db/registry.h"
#include "db/search.h"
#include "db/text.h"
#include "support/fatal.h"
#include "support/memory.h"
#include "support/runtime.h"

namespace {

std::span<const std::uint8_t> take(const std::uint8_t*& p, std::size_t& left) {
  if (left < 2) {
    std::span<const std::uint8_t> all(p, left);
    p += left;
    left = 0;
    return all;
  }
  std::size_t n = p[0] | (p[1] << 8);
  p += 2;
  left -= 2;
  n = std::min(n, left);
  std::span<const std::uint8_t> part(p, n);
  p += n;
  left -= n;
  return part;
}

void write(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
  std::ofstream o(file, std::ios::binary | std::ios::trunc);
  o.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("zul_descriptor_fuzz_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(d);
    return d;
  }();
  support::Runtime runtime;
  support::RuntimeScope runtime_scope(runtime);
  support::MemoryBudget memory(8u << 20);
  support::MemoryScope memory_scope(memory);
  db::Registry registry;
  db::RegistryScope registry_scope(registry);

  const std::uint8_t* p = data;
  std::size_t left = size;
  const auto def = take(p, left);
  const auto dat = take(p, left);
  const std::span<const std::uint8_t> txd(p, left);

  try {
    db::DBFILE f;
    db::parse_descriptor(f, def, "F");
  } catch (const support::ProgramExit&) {
  }

  write(dir / "F.DEF", def);
  write(dir / "F.DAT", dat);
  write(dir / "F.TXD", txd);
  const std::string base = (dir / "F").string();
  db::INDEX extra;  // outlives the file's use of it, CLOSE_ALL included
  db::DBFILE f;
  try {
    std::uint8_t* ref = nullptr;
    if (db::OPEN_FILE(f, base, "*", ref, db::RW, 0, 4, "*", "-")) {
      db::set_text_switch(f, true);
      for (int i = 1; i <= f.NUMRECL; ++i) db::GET_RECORD(f, i);
      if (f.NUMRECL > 0) {
        db::GET_RECORD(f, 1);
        db::PUT_RECORD(f, 1);
        db::DELETE_RECORD(f, f.NUMRECL);
      }
      db::APPEND_RECORD(f);
      // An index on the first variables, a filter, the searches, and writes under the filter.
      std::string keys;
      for (int i = 1; i <= f.NLIT && i <= 3; ++i) keys += f.var(i).name + (i % 2 ? "/" : "\\");
      if (db::SET_INDEX(f, extra, keys, "X")) {
        db::set_filter(f, [&f] { return f.RECLEN > 1 && (f.record()[1] & 1); }, size % 2 == 0);
        db::FIND_RECORD(f, 1);
        int first = 0, last = 0;
        db::FIND_RANGE(f, 0, first, last);
        db::SFIND_IP(f, 0, 0, std::string(reinterpret_cast<const char*>(txd.data()), std::min<std::size_t>(txd.size(), 3)));
        db::APPEND_RECORD(f);
        if (f.NUMRECL > 0) db::DELETE_RECORD(f, 1);
        db::USE_MAIN_INDEX(f);
        db::reset_filter(f);
      }
    }
  } catch (const support::ProgramExit&) {
  }
  try {
    db::CLOSE_ALL();
  } catch (const support::ProgramExit&) {
  }
  return 0;
}
