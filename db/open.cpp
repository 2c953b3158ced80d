#include "db/open.h"

#include <algorithm>
#include <string>

#include "db/cache.h"
#include "db/codifier.h"
#include "db/descriptor.h"
#include "db/errors.h"
#include "db/filter.h"
#include "db/index.h"
#include "db/physical.h"
#include "db/records.h"
#include "db/registry.h"
#include "db/search.h"
#include "db/sharing.h"
#include "db/text.h"
#include "support/error_text.h"
#include "support/locking.h"
#include "support/number_agreement.h"

namespace db {

using namespace internal;

namespace {

// Every field back to its value in a zero-filled control record.
void zero(DBFILE& f) {
  f.MAXREC = f.STEP = f.TBLOCK = 0;
  f.SLOT = 0;
  f.DEFNAME.clear();
  f.DATNAME.clear();
  f.NLIT = f.LITLEN = f.RECLEN = 0;
  f.PARLIT.reset();
  f.variables.clear();
  f.LISTMAP = nullptr;
  f.LITCASH.reset();
  f.BUFFER.reset();
  f.NRL = f.HREC = f.DATSIZE = 0;
  f.DATFILE.close();
  f.DATFILE.lock_record() = {};
  f.journal.close();
  f.sequence.unmap();
  f.write_locks = 0;
  f.DATOPEN = false;
  f.MODE = 0;
  f.NUMRECL = f.NOWrecL = 0;
  f.COMMIT = f.ALLCASH = false;
  f.elsewhere = Elsewhere::none;
  f.refusal_returned = false;
  f.write_refused = 0;
  f.seen.clear();
  f.link_count = 0;
  f.links = {};
  f.user_count = 0;
  f.users = {};
  f.CMAPON = false;
  f.CMAP.reset();
  f.TEXTLIT = 0;
  f.TEXTON = false;
  f.TXD.reset();
  f.filter_on = false;
  f.filter_predicate = nullptr;
  f.filter_from_disk = false;
  f.FILTCOUNT = &f.NUMRECL;
  f.own_filtcount = 0;
  f.READMODE_cash = false;
  f.BEYOND = false;
  f.CASHLIST.clear();
  for (int i = 0; i < f.cash_count; ++i) f.caches[i] = CASH{};
  f.cash_count = 0;
  f.cash_order = {};
  f.CAPACITY = 0;
  f.NINDEX = -1;
  f.CURINDEX = 0;
  f.indexes = {};
  f.main_index = INDEX{};
}

// The .DAT in the file's mode; made_anew: it was created or emptied by this open.
bool open_dat(DBFILE& f, bool& made_anew) {
  const std::string name = f.DATNAME + ".DAT";
  int code = 0;
  made_anew = false;
  switch (f.MODE) {
    case RDO: code = f.DATFILE.assign_and_reset(name, 1); break;
    case RW:
      code = f.DATFILE.assign_and_reset(name, 1);
      if (code != 0) {
        code = f.DATFILE.assign_and_rewrite(name, 1);
        made_anew = true;
      }
      break;
    case RWN:
    case TMP:
      code = f.DATFILE.assign_and_rewrite(name, 1);
      made_anew = true;
      break;
    default:  // MEM, TMM: no data file
      f.DATSIZE = 0;
      return true;
  }
  if (code != 0) {
    std::string message =
        std::string("ОШИБКА ОТКРЫТИЯ #"_cp) + std::to_string(code) + std::string(" Файла "_cp) + name;
    // The number alone would not tell what stands in the file's place.
    if (code == platform::dos::kNotPlainFile)
      message += ": " + support::ERROR_TEXT(static_cast<std::uint16_t>(code));
    return fail(message);
  }
  f.DATOPEN = true;
  return true;
}

// Once the record length is known: a file that is written gets its journal, and a write a
// killed process left in it is finished first (or, not belonging there, set aside), before
// the records are counted. Without a journal (one that cannot be made) records are written
// directly. Then the size, and the write sequence shared with the other stations.
void open_journal(DBFILE& f, bool made_anew) {
  if (!f.DATOPEN) {
    f.DATSIZE = 0;
    return;
  }
  const std::string name = f.DATNAME + ".DAT";
  if (f.MODE != RDO) {
    const int journal = f.journal.open(name, f.RECLEN);
    if (journal == platform::dos::kOk) {
      if (made_anew)
        f.journal.discard();
      else
        f.journal.recover(f.DATFILE.handle());
    }
    report_refused_companion(journal, RecordJournal::name_for(name));
  }
  std::uint64_t size = 0;
  f.DATFILE.file_size(size);
  f.DATSIZE = static_cast<std::uint32_t>(std::min<std::uint64_t>(size, 0xFFFFFFFFu));
  open_sequence(f);
}

// The mode, and the names of the two files ("*": the descriptor's path).
bool take_names(DBFILE& f, std::uint8_t mode, std::string_view def_path, std::string_view dat_path) {
  if (mode == DEF || mode > TMM)
    return fail("ILLEGAL FILE MODE :" +
                (mode < kModeNames.size() ? std::string(kModeNames[mode]) : std::to_string(mode)) +
                " IN FILE " + std::string(dat_path));
  if (dat_path == "*") dat_path = def_path;
  f.DEFNAME = std::string(def_path);
  f.DATNAME = std::string(dat_path);
  return true;
}

// The lowest free registry slot.
bool take_slot(DBFILE& f) {
  Registry& reg = registry();
  if (reg.count() >= kMaxFiles) return fail("TOO MANY FILES");
  const int slot = reg.free_slot();
  if (slot == 0) return fail("CAN'T FIND FREE FILE SLOT");
  f.SLOT = static_cast<std::uint8_t>(slot);
  return true;
}

// The records the .DAT holds against the limit, the growth step, LITCASH.
bool count_records(DBFILE& f, std::uint16_t max_rec, std::uint16_t step) {
  f.NRL = f.DATSIZE / f.RECLEN;  // a partial last record is not a record
  f.HREC = 0;
  const std::uint32_t limit = max_rec == 0 ? kMaxRecords : max_rec;
  if (f.NRL > limit)
    return fail(std::string("В "_cp) + f.DATNAME + " " + std::to_string(f.NRL) + std::string(" апп. "_cp) +
                std::string(support::number_form(f.NRL, support::words::kRecords)) +
                std::string(" - много !"_cp));
  f.MAXREC = static_cast<std::uint16_t>(std::min<std::uint32_t>(limit, kMaxRecords));
  f.STEP = step;
  if (f.MODE == MEM) return true;
  f.LITCASH = support::GET_ZERO_AREA(f.NLIT, "СПИСКА LITCASH"_cp);
  return f.NLIT == 0 || !f.LITCASH.empty();
}

// The links PRESET_COD queued, in queue order.
bool link_presets(DBFILE& f, const std::vector<PresetLink>& presets) {
  f.link_count = 0;
  f.user_count = 0;
  f.CMAPON = false;
  for (const PresetLink& p : presets) {
    DBFILE* master = registry().file(p.master_slot);
    if (!master) return fail("SET_COD: " + p.name + " NOT FOUND IN " + f.DATNAME);
    if (!SET_COD(f, p.name, *master, p.from_disk, p.delete_rule)) return false;
  }
  return true;
}

// The text-block file of the first T variable.
bool open_first_text(DBFILE& f) {
  for (int a = 1; a <= f.NLIT; ++a)
    if (f.var(a).type == kTypeT) return open_text(f, a);
  return true;
}

// The caches and the main index, built from the .DAT; the free tail beyond NRL.
bool build_main_index(DBFILE& f, std::string_view index_list) {
  f.NOWrecL = 0;
  if (f.MODE == MEM) {
    f.CAPACITY = 0;
    return true;
  }
  f.CAPACITY = static_cast<std::uint16_t>(std::min<std::uint32_t>(f.NRL + f.STEP, f.MAXREC));
  f.NINDEX = -1;
  if (!index_list.empty() && index_list.front() == '-') index_list.remove_prefix(1);
  if (!SET_INDEX(f, f.main_index, index_list, "00")) return false;
  f.LISTMAP = f.main_index.positions();
  for (std::uint32_t p = f.NRL + 1; p <= f.CAPACITY; ++p) f.LISTMAP[p - 1] = static_cast<std::uint16_t>(p);
  return true;
}

// A file whose every variable is cached is read from its caches; in mode RDO its
// .DAT is then closed.
void mark_all_cached(DBFILE& f) {
  if (!f.DATOPEN || f.MODE == MEM) return;
  for (int a = 1; a <= f.NLIT; ++a)
    if (f.LITCASH.data()[a - 1] == 0) return;
  f.ALLCASH = true;
  if (f.MODE == RDO) {
    f.DATFILE.close();
    f.DATOPEN = false;
  }
}

// A failed open leaves no link behind in the masters.
class LinksDroppedUnlessKept {
 public:
  explicit LinksDroppedUnlessKept(DBFILE& f) : f_(f) {}
  ~LinksDroppedUnlessKept() {
    if (!kept_) internal::drop_links(f_);
  }
  LinksDroppedUnlessKept(const LinksDroppedUnlessKept&) = delete;
  LinksDroppedUnlessKept& operator=(const LinksDroppedUnlessKept&) = delete;
  void keep() { kept_ = true; }

 private:
  DBFILE& f_;
  bool kept_ = false;
};

}  // namespace

bool OPEN_FILE(DBFILE& f, const OpenRequest& request) {
  const FileMode mode = request.mode;
  zero(f);
  f.MODE = mode;
  Registry& reg = registry();
  // The queue is for this open only, whatever becomes of it.
  const std::vector<PresetLink> presets = std::move(reg.preset_queue);
  reg.preset_queue.clear();
  if (!take_names(f, mode, request.def_path, request.dat_path)) return false;
  bool made_anew = false;
  if (!open_dat(f, made_anew) || !read_descriptor(f)) return false;
  open_journal(f, made_anew);
  if (!take_slot(f) || !count_records(f, request.max_rec, request.step)) return false;
  LinksDroppedUnlessKept links(f);
  if (!link_presets(f, presets)) return false;
  f.filter_on = false;
  f.FILTCOUNT = &f.NUMRECL;
  SET_ACCESS(f, kOpenedAccess);
  if (!open_first_text(f)) return false;
  f.CASHLIST = std::string(mode == TMM ? "*" : request.cash_list);
  if (!build_main_index(f, request.index_list)) return false;
  f.HREC = 0;
  CLEAR_RECORD(f);
  mark_all_cached(f);
  if (!reg.REG(f)) return false;
  links.keep();
  return true;
}

void RAISE_MAXREC(DBFILE& f, std::uint16_t max_rec) {
  int bound = kMaxRecords;
  for (int i = 0; i < f.cash_count; ++i)
    if (f.caches[i].width > 0) bound = std::min(bound, kMaxColumnBytes / f.caches[i].width);
  const int room = std::min<int>(max_rec, bound);
  if (room > f.MAXREC) f.MAXREC = static_cast<std::uint16_t>(room);
}

bool CLOSE_FILE(DBFILE& f) {
  Registry& reg = registry();
  const bool closing_down = reg.closing_down;
  bool ok = true;
  if (!closing_down) {
    if (f.user_count > 0)
      ok = fail(std::string("Закрытие кодификатора "_cp) + f.DATNAME +
                std::string(" с неразорванными связями"_cp));
    break_all_links(f);
  }
  if (f.NINDEX >= 0) {
    reset_filter(f);
    USE_MAIN_INDEX(f);
  }
  if (f.DATOPEN) {
    support::UNLOCK_FILE(f.DATFILE);
    const std::string name = f.DATFILE.name();
    f.DATFILE.close();
    f.journal.close();
    close_sequence(f, f.MODE == TMP);
    f.DATOPEN = false;
    if (f.MODE == TMP) {
      platform::erase_file(name);
      platform::erase_file(RecordJournal::name_for(name));
    }
  }
  for (int i = 0; i <= f.NINDEX; ++i) {
    f.indexes[i]->map.reset();
    f.indexes[i]->saved_map.reset();
  }
  // No list from here on: a master closed later during CLOSE_ALL leaves this file alone.
  f.NINDEX = -1;
  f.LISTMAP = nullptr;
  close_text(f);
  if (closing_down) return ok;
  f.PARLIT.reset();
  f.variables.clear();
  f.LITCASH.reset();
  f.BUFFER.reset();
  f.CMAP.reset();
  for (int i = 0; i < f.cash_count; ++i) f.caches[i] = CASH{};
  f.cash_count = 0;
  f.LISTMAP = nullptr;
  f.NINDEX = -1;
  f.indexes = {};
  if (!reg.unregister(f)) return false;
  return ok;
}

void CLOSE_ALL() {
  Registry& reg = registry();
  reg.closing_down = true;
  for (int s = kMaxFiles; s >= 1; --s)
    if (DBFILE* f = reg.file(s); f && f->DATOPEN) support::UNLOCK_FILE(f->DATFILE);
  for (int s = kMaxFiles; s >= 1; --s)
    if (DBFILE* f = reg.file(s)) CLOSE_FILE(*f);
  reg.clear_listfile();
}

}  // namespace db
