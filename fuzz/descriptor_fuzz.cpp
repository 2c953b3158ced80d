// The descriptor reader, and opening a .DAT/.TXD pair under a descriptor, on arbitrary bytes:
// every outcome is an open file or a reported error, never a crash.
//
// Input: two bytes giving the descriptor's length, the descriptor, two bytes giving the
// .DAT's length, the .DAT, and the rest as the .TXD.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "db/descriptor.h"
#include "db/engine_state.h"
#include "db/filter.h"
#include "db/index.h"
#include "db/open.h"
#include "db/records.h"
#include "db/search.h"
#include "db/text.h"
#include "fuzz/fuzz_kit.h"
#include "support/fatal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path dir = fuzz::make_scratch_dir("descriptor_fuzz");
  const db::EngineState engine({.memory_bytes = 8u << 20});

  const std::uint8_t* p = data;
  std::size_t left = size;
  const auto def = fuzz::take_part(p, left);
  const auto dat = fuzz::take_part(p, left);
  const std::span<const std::uint8_t> txd(p, left);

  try {
    db::DBFILE f;
    db::parse_descriptor(f, def, "F");
  } catch (const support::ProgramExit&) {
  }

  fuzz::write_file(dir / "F.DEF", def);
  fuzz::write_file(dir / "F.DAT", dat);
  fuzz::write_file(dir / "F.TXD", txd);
  const std::string base = (dir / "F").string();
  db::INDEX extra;  // outlives the file's use of it, CLOSE_ALL included
  db::DBFILE f;
  try {
    if (db::OPEN_FILE(f,
                      {.def_path = base, .mode = db::RW, .step = 4, .cash_list = "*", .index_list = "-"})) {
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
        db::set_filter(
            f, [&f] { return f.RECLEN > 1 && (f.record()[1] & 1); }, size % 2 == 0);
        db::FIND_RECORD(f, 1);
        int first = 0, last = 0;
        db::FIND_RANGE(f, 0, first, last);
        db::SFIND_IP(
            f, 0, 0,
            std::string(reinterpret_cast<const char*>(txd.data()), std::min<std::size_t>(txd.size(), 3)));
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
