// The control record of one open database file (DBFILE) and the structures it holds: the
// variable table (PARLIT), caches, index descriptors, the text-block control.
//
// The application owns one DBFILE per database file and passes it to every operation;
// OPEN_FILE fills it, CLOSE_FILE empties it. The application reads NUMRECL, NOWrecL,
// the filter-on flag and the filtered count, and writes no field. A DBFILE refers to
// itself (the index table holds its main index), so it neither copies nor moves.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/record_journal.h"
#include "platform/shared_bytes.h"
#include "support/file_access.h"
#include "support/memory.h"

namespace db {

// Variable type codes; their letters, in code order, are kTypeLetters.
enum VarType : std::uint8_t {
  kTypeI = 0,  // signed 16-bit integer
  kTypeR = 1,  // 6-byte real
  kTypeS = 2,  // string: length byte + up to width-1 characters
  kTypeD = 3,  // 16-bit packed date
  kTypeB = 4,  // unsigned 8-bit
  kTypeC = 5,  // codifier: physical record number in a master file
  kTypeT = 6,  // text: first block in the .TXD; the next variable (B) holds the block count
  kTypeH = 7,  // 16-bit, no behaviour of its own
  kTypeU = 8,  // no behaviour, not cacheable
};
inline constexpr std::string_view kTypeLetters = "IRSDBCTHU";

// File modes, in code order, and their names for messages.
enum FileMode : std::uint8_t { RDO = 0, RW = 1, RWN = 2, DEF = 3, MEM = 4, TMP = 5, TMM = 6 };
inline constexpr std::array<std::string_view, 7> kModeNames = {"RDO", "RW",  "RWN", "DEF",
                                                               "MEM", "TMP", "TMM"};

inline constexpr int kMaxVariables = 1500;
inline constexpr int kMaxLitLen = 10000;
inline constexpr int kMaxRecords = 32760;
inline constexpr int kMaxCaches = 40;
inline constexpr int kMaxKeys = 40;
inline constexpr int kMaxExtraIndexes = 5;
inline constexpr int kMaxLinks = 12;
inline constexpr int kMaxColumnBytes = 65521;  // a cache column or map is one memory area
inline constexpr int kParlitSize = 15;
inline constexpr int kMaxTextLines = 20;
inline constexpr int kMaxTextBlock = 65521;  // the highest block number a .TXD may reach
inline constexpr int kMaxTmapBytes = 8192;

// One PARLIT entry, 15 bytes in memory and in the .DEF:
//   0 type, 1 width (bytes in the record; S: capacity + 1), 2 display length,
//   3 decimals, 4-5 offset in the record buffer (set at load: byte 0 is the mark),
//   6-14 name (length byte + 8 characters, compared exactly).
struct Parlit {
  std::uint8_t type = 0;
  std::uint8_t width = 0;
  std::uint8_t length = 0;
  std::uint8_t decimals = 0;
  std::uint16_t offset = 0;
  std::string name;  // at most 8 characters

  static Parlit decode(const std::uint8_t* entry);
  void encode(std::uint8_t* entry) const;
};

// One cache: a column holding one variable's value for every record place. Record h is at
// (h - 1) * width of `values`; a string held by reference lives in `strings` (empty for
// none) while `values` keeps the 4-byte reference places the column's bound is counted on.
struct CASH {
  std::uint16_t variable = 0;
  std::uint8_t type = 0;  // the variable's type code, kept for the comparisons of keys
  std::uint8_t width = 0;
  std::uint8_t master_slot = 0;
  bool inline_string = false;
  support::Area values;
  std::vector<std::string> strings;
  support::Charge string_bytes;  // what the separate strings hold (length + 1 each)
};

// An index descriptor. The application owns one per extra index; the main one (postfix
// "00", number 0) lives in the DBFILE. The map holds CAPACITY physical numbers: positions
// 1..NUMRECL the list in index order, the rest the free tail.
struct INDEX {
  std::string postfix;
  bool all_keys_cached = false;
  std::string key_list;
  std::uint8_t key_count = 0;
  std::uint8_t number = 0;
  support::Area map;        // CAPACITY 16-bit physical numbers
  support::Area saved_map;  // the unfiltered map while a filter is on
  std::array<std::uint8_t, kMaxKeys> key_cash{};
  std::array<std::uint8_t, kMaxKeys> descending{};

  std::uint16_t* positions() { return reinterpret_cast<std::uint16_t*>(map.data()); }
};

// A codifier link of one of this file's C variables to a master file.
struct CodLink {
  std::uint16_t variable = 0;
  std::uint8_t master_slot = 0;
  bool from_disk = false;  // the master record is read from its .DAT, else from its caches
};

// A file that uses this file as its codifier, and what deleting a master record does to
// the slave records that refer to it.
struct CodUser {
  std::uint8_t slot = 0;
  std::uint16_t variable = 0;
  std::uint8_t delete_rule = 0;  // 1: delete them; 0: set their code to 0
};

// The text of the record in the buffer.
struct TextHolder {
  std::vector<std::string> lines;  // at most kMaxTextLines, each up to 255 characters
  std::uint16_t first_block = 0;
  std::uint16_t block_count = 0;
  std::uint32_t size = 0;
  std::uint16_t edit_line = 0;
  std::uint16_t edit_column = 0;
  bool modified = false;
};

// Text-block control of a file with a T variable.
struct TXDCONTROL {
  support::DosFile file;      // DATNAME + ".TXD", record size 1
  std::int32_t highest = -1;  // highest block number, -1 for an empty file
  support::Area tmap;         // one bit per block, 1 = in use
  bool written = false;
  TextHolder holder;
};

// What another station had done to the record an operation was asked for, since this
// station last read or wrote it (the operation was refused and changed nothing; re-reading
// the list with reread_list shows the file as it is now): deleted it, or written over it
// (which includes deleting it and appending another record that took its number).
enum class Elsewhere : std::uint8_t { none, deleted, changed };

struct DBFILE {
  DBFILE() = default;
  DBFILE(const DBFILE&) = delete;
  DBFILE& operator=(const DBFILE&) = delete;

  std::uint16_t MAXREC = 0;
  std::uint16_t STEP = 0;
  std::uint16_t TBLOCK = 0;
  std::uint8_t SLOT = 0;
  std::string DEFNAME;
  std::string DATNAME;
  std::uint16_t NLIT = 0;
  std::uint16_t LITLEN = 0;
  std::uint16_t RECLEN = 0;
  support::Area PARLIT;
  // PARLIT's entries decoded once, as the descriptor is read: every access to a variable
  // takes its entry from here, never decoding the bytes again.
  std::vector<Parlit> variables;
  std::uint16_t* LISTMAP = nullptr;  // the current index's map (positions from 1: LISTMAP[p-1])
  support::Area LITCASH;             // per variable: cache number 1..40, 0 = none
  support::Area BUFFER;              // byte 0 the deletion mark, then the variables
  std::uint32_t NRL = 0;
  std::uint32_t HREC = 0;
  std::uint32_t DATSIZE = 0;
  support::DosFile DATFILE;  // DATNAME + ".DAT", record size 1, with its lock record
  RecordJournal journal;     // keeps record writes of DATFILE whole under a kill
  // DATNAME + ".SEQ" mapped, when the .DAT is not on a network drive: the write sequence
  // (physical.h). Unmapped: reads take the record's lock instead.
  platform::SharedBytes sequence;
  int write_locks = 0;  // WriteLock scopes open (the lock is held from the first)
  // Under the write lock: bytes the .DAT is known to hold at least (a record read whole
  // there, or written), so that a rewrite within them asks the system for no size; 0 while
  // not known, and whenever the lock is not held.
  std::uint64_t known_end = 0;
  // Whether the outermost WriteLock has the lock, and where the lock of a record it writes
  // begins: that one is given back with the write lock, in one call.
  bool write_lock_held = false;
  std::optional<std::uint64_t> record_lock_at;
  bool DATOPEN = false;
  std::uint8_t MODE = 0;
  std::uint16_t NUMRECL = 0;
  std::uint16_t NOWrecL = 0;
  bool COMMIT = false;
  bool ALLCASH = false;
  // Set by GET_RECORD, PUT_RECORD and DELETE_RECORD (none on every other outcome).
  Elsewhere elsewhere = Elsewhere::none;
  // While a RefusedWriteReturned scope is open (records.h), a record write the system refuses
  // returns with its DOS code here (0 after every other outcome of APPEND_RECORD and
  // PUT_RECORD).
  bool refusal_returned = false;
  int write_refused = 0;
  // By physical number: a hash of the record as this station last read or wrote it, 0 for
  // none known; a record on disk that no longer hashes so was written by another station.
  std::vector<std::uint64_t> seen;

  std::uint8_t link_count = 0;
  std::array<CodLink, kMaxLinks> links{};
  std::uint8_t user_count = 0;
  std::array<CodUser, kMaxLinks> users{};
  bool CMAPON = false;
  support::Area CMAP;       // physical number 0..CAPACITY -> position in the full current order
  int links_suspended = 0;  // while above 0, reads do not follow this file's links

  std::uint16_t TEXTLIT = 0;
  bool TEXTON = false;
  std::unique_ptr<TXDCONTROL> TXD;

  bool filter_on = false;
  std::function<bool()> filter_predicate;
  bool filter_from_disk = false;  // the predicate was decided on records read from disk
  std::uint16_t* FILTCOUNT = &NUMRECL;
  std::uint16_t own_filtcount = 0;
  bool READMODE_cash = false;  // reads through the caches (GET_CASH) rather than the disk
  bool BEYOND = false;

  std::string CASHLIST;
  std::uint8_t cash_count = 0;
  std::array<CASH, kMaxCaches> caches;
  std::array<std::uint8_t, kMaxCaches> cash_order{};
  std::uint16_t CAPACITY = 0;
  std::int8_t NINDEX = -1;
  std::uint8_t CURINDEX = 0;
  std::array<INDEX*, kMaxExtraIndexes + 1> indexes{};
  INDEX main_index;

  // The variable table entry of variable ilit (1..NLIT); an empty entry for any other number.
  const Parlit& var(int ilit) const {
    if (ilit < 1 || ilit > NLIT || variables.size() < static_cast<std::size_t>(ilit)) return kNoVariable;
    return variables[static_cast<std::size_t>(ilit - 1)];
  }
  static const Parlit kNoVariable;
  // The cache of variable ilit, or nullptr.
  CASH* cash_of(int ilit);
  std::uint8_t* record() { return BUFFER.data(); }
  std::uint16_t filtered_count() const { return *FILTCOUNT; }
  // CMAP's entry for physical number h (0 when it has none).
  std::uint16_t cmap_at(std::uint32_t h) const {
    return h < CMAP.size() / 2 ? reinterpret_cast<const std::uint16_t*>(CMAP.data())[h] : 0;
  }
};

// The variable number of a name in a file (exact comparison), 0 when absent.
int find_var(const DBFILE& f, std::string_view name);

}  // namespace db
