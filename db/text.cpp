#include "db/text.h"

#include <algorithm>
#include <string>
#include <vector>

#include "db/errors.h"
#include "db/variables.h"
#include "support/locking.h"
#include "support/strings.h"

namespace db {

namespace {

bool block_used(const TXDCONTROL& t, std::uint32_t k) {
  // Blocks beyond the end of TMAP count as free. Block 10 is bit 2 of byte 1.
  return k / 8 < t.tmap.size() && (t.tmap.data()[k / 8] >> (k % 8)) & 1;
}

void mark_run(TXDCONTROL& t, std::uint32_t first, std::uint32_t count, bool used) {
  for (std::uint32_t k = first; k < first + count; ++k) {
    // Blocks beyond TMAP are skipped without a report, so cover has to make room before a run
    // there is marked.
    if (k / 8 >= t.tmap.size()) break;
    const auto bit = static_cast<std::uint8_t>(1u << (k % 8));
    if (used)
      t.tmap.data()[k / 8] |= bit;
    else
      t.tmap.data()[k / 8] &= static_cast<std::uint8_t>(~bit);
  }
}

// Grows TMAP by STEP bytes at a time until it has a bit for block k.
bool cover(DBFILE& f, std::uint32_t k) {
  TXDCONTROL& t = *f.TXD;
  while (k / 8 >= t.tmap.size()) {
    const auto count = static_cast<std::uint16_t>(t.tmap.size());
    // At least one byte is added, as a STEP of 0 would never bring the loop to its end.
    const std::uint16_t step = std::max<std::uint16_t>(f.STEP, 1);
    if (support::EXTEND_AREA(t.tmap, 1, count, step, "TMAP") <= count) return false;
  }
  return true;
}

std::uint16_t blocks_for(std::uint32_t size, std::uint16_t tblock) {
  // Rounds up: with blocks of 32 bytes, size 64 gives 63 / 32 + 1 = 2 and size 65 gives 3. Size 0
  // is tested first because size - 1 would wrap around.
  return size == 0 ? 0 : static_cast<std::uint16_t>((size - 1) / tblock + 1);
}

// A file longer than the format's 65536 blocks is damaged; the blocks past it stay unused.
std::int64_t last_usable(const TXDCONTROL& t) { return std::min<std::int64_t>(t.highest, 65535); }

// The first run of n free blocks among the file's blocks, -1 when there is none.
std::int64_t first_fit(const TXDCONTROL& t, std::uint32_t n) {
  std::uint32_t run = 0;
  for (std::int64_t k = 0; k <= last_usable(t); ++k) {
    // run counts the free blocks ending at k. For n = 3 with blocks 4 to 6 the first free ones, it
    // reaches 3 at k = 6 and the result is 4. n must be at least 1.
    run = block_used(t, static_cast<std::uint32_t>(k)) ? 0 : run + 1;
    if (run == n) return k - n + 1;
  }
  return -1;
}

// A run of n blocks at the end of the file, taking the free blocks already there; the
// highest block and TMAP grow to it.
bool run_at_end(DBFILE& f, std::uint32_t n, std::int64_t& start) {
  TXDCONTROL& t = *f.TXD;
  const std::int64_t last = last_usable(t);
  std::int64_t free_at_end = 0;
  for (std::int64_t k = last; k >= 0 && !block_used(t, static_cast<std::uint32_t>(k)); --k) ++free_at_end;
  // With highest block 9, blocks 8 and 9 free and n = 5, the run starts at 8 and the highest block
  // becomes 12. In an empty file last is -1 and the start is 0.
  start = last - free_at_end + 1;
  if (start + n - 1 > kMaxTextBlock) return fail("PUT_TEXT: TMAP OVERFLOW!");
  const std::int64_t new_highest = std::max<std::int64_t>(t.highest, start + n - 1);
  // TMAP grows before the highest block is raised, so a failure here leaves the highest block
  // unchanged.
  if (!cover(f, static_cast<std::uint32_t>(new_highest))) return false;
  t.highest = static_cast<std::int32_t>(new_highest);
  return true;
}

// The holder's text as its run at block `start`, in one write: the count, the lines and the
// padding (written where the run ends the file).
bool write_run(DBFILE& f, std::int64_t start, std::uint32_t padding) {
  TXDCONTROL& t = *f.TXD;
  std::string bytes;
  bytes.reserve(t.holder.size + padding);
  const auto lines = static_cast<std::uint16_t>(t.holder.lines.size());
  // Low byte first, as GET_TEXT puts the count together again.
  bytes.push_back(static_cast<char>(lines & 0xFF));
  bytes.push_back(static_cast<char>(lines >> 8));
  for (const std::string& line : t.holder.lines) {
    // The length has one byte, so a line must not be longer than 255 characters.
    bytes.push_back(static_cast<char>(line.size()));
    bytes += line;
  }
  bytes.append(padding, '\0');
  std::size_t done = 0;
  if (t.file.seek(static_cast<std::uint64_t>(start) * f.TBLOCK) != platform::dos::kOk ||
      t.file.write_records(bytes.data(), bytes.size(), done) != platform::dos::kOk || done != bytes.size())
    return false;
  if (f.COMMIT) support::FLUSH(t.file);
  return true;
}

// The record's old run, free while its new place is sought; marked in use again unless the
// new text was stored (a refused write leaves the record, and its run, as they were).
class OldRunFreed {
 public:
  // The bits are cleared at once, so the search may place the new text over part or all of the old
  // run. A count of 0 marks nothing.
  OldRunFreed(TXDCONTROL& t, std::uint32_t first, std::uint32_t count) : t_(t), first_(first), count_(count) {
    mark_run(t_, first_, count_, false);
  }
  ~OldRunFreed() {
    if (!freed_) mark_run(t_, first_, count_, true);
  }
  OldRunFreed(const OldRunFreed&) = delete;
  OldRunFreed& operator=(const OldRunFreed&) = delete;
  void keep_freed() { freed_ = true; }

 private:
  TXDCONTROL& t_;
  std::uint32_t first_, count_;
  bool freed_ = false;
};

}  // namespace

void TEXT_SIZE(DBFILE& f) {
  TextHolder& h = f.TXD->holder;
  for (std::string& line : h.lines) support::TRIM_RIGHT(line);
  while (!h.lines.empty() && h.lines.back().empty()) h.lines.pop_back();
  // Empty lines at the end are already gone, so a text of blank lines only has no lines left here.
  std::size_t lead = 0;
  while (lead < h.lines.size() && h.lines[lead].empty()) ++lead;
  if (lead > 0) {
    h.lines.erase(h.lines.begin(), h.lines.begin() + static_cast<std::ptrdiff_t>(lead));
    h.edit_line = static_cast<std::uint16_t>(
        std::max<long>(1, static_cast<long>(h.edit_line) - static_cast<long>(lead)));
  }
  if (h.lines.empty()) {
    h.size = 0;
    h.block_count = 0;
    return;
  }
  // Two bytes for the line count, then a length byte per line: "AB" and "C" give 2 + 3 + 2 = 7.
  std::uint32_t size = 2;
  for (const std::string& line : h.lines) size += static_cast<std::uint32_t>(line.size()) + 1;
  h.size = size;
  h.block_count = blocks_for(size, f.TBLOCK);
}

void CLEAR_TEXT(DBFILE& f) {
  TextHolder& h = f.TXD->holder;
  h.lines.clear();
  h.first_block = 0;
  h.block_count = 0;
  h.size = 0;
  h.edit_line = 0;
  h.edit_column = 0;
  h.modified = true;
}

bool PUT_TEXT(DBFILE& f) {
  TXDCONTROL& t = *f.TXD;
  TEXT_SIZE(f);
  const std::uint16_t old_first = static_cast<std::uint16_t>(get_int(f, f.TEXTLIT));
  const std::uint16_t old_count = static_cast<std::uint16_t>(get_int(f, f.TEXTLIT + 1));
  const std::uint32_t n = t.holder.block_count;
  // No old run and no new text: neither the file nor the buffer needs a change.
  if (old_count == 0 && n == 0) return true;
  t.written = true;
  OldRunFreed old(t, old_first, old_count);
  std::int64_t start = 0;  // an empty text takes no blocks: T = B = 0
  if (n > 0) {
    start = first_fit(t, n);
    std::uint32_t padding = 0;
    if (start < 0) {
      if (!run_at_end(f, n, start)) return false;
      // Fills the last block, because open_text counts whole blocks only: 70 bytes in blocks of 32
      // would count as 2 blocks, and the third block of the run would lie past the highest one. A
      // run among existing blocks needs no padding.
      padding = n * f.TBLOCK - t.holder.size;
    }
    if (!write_run(f, start, padding)) return fail("ОШИБКА ЗАПИСИ ТЕКСТОВОГО БЛОКА"_cp);
    t.holder.first_block = static_cast<std::uint16_t>(start);
  }
  // From here the old blocks stay free. The new run is marked afterwards, since it may share
  // blocks with the old one.
  old.keep_freed();
  mark_run(t, static_cast<std::uint32_t>(start), n, true);
  put_int(f, f.TEXTLIT, static_cast<long>(start));
  put_int(f, f.TEXTLIT + 1, static_cast<long>(n));
  return true;
}

bool GET_TEXT(DBFILE& f) {
  TXDCONTROL& t = *f.TXD;
  const std::uint16_t first = static_cast<std::uint16_t>(get_int(f, f.TEXTLIT));
  const std::uint16_t count = static_cast<std::uint16_t>(get_int(f, f.TEXTLIT + 1));
  if (count == 0) {
    CLEAR_TEXT(f);
    t.holder.modified = false;
    return true;
  }
  if (static_cast<std::int64_t>(first) + count - 1 > t.highest) return fail("ОШИБКА 1 СТРУКТУРЫ TXD"_cp);
  // TMAP holds the runs of the live records, so an unmarked block means that T and B do not agree
  // with it.
  for (std::uint32_t k = first; k < static_cast<std::uint32_t>(first) + count; ++k)
    if (!block_used(t, k)) return fail("ОШИБКА 2 СТРУКТУРЫ TXD"_cp);
  if (t.file.seek(static_cast<std::uint64_t>(first) * f.TBLOCK) != platform::dos::kOk)
    return fail("ОШИБКА ЧТЕНИЯ ТЕКСТОВОГО БЛОКА"_cp);
  std::uint8_t head[2];
  if (!support::READ_BLOCK(t.file, head, 2)) return false;
  const int lines = head[0] | (head[1] << 8);
  // More lines than the holder takes: refused like any run that does not add up.
  if (lines > kMaxTextLines) return fail("ОШИБКА 3 СТРУКТУРЫ TXD"_cp);
  // The lines are gathered apart from the holder, which keeps its former text when a later check
  // fails.
  std::vector<std::string> read;
  std::uint32_t size = 2;
  for (int i = 0; i < lines; ++i) {
    std::string line;
    if (!support::READ_STRING(t.file, line, 255)) return fail("ОШИБКА ЧТЕНИЯ ТЕКСТОВОГО БЛОКА"_cp);
    size += static_cast<std::uint32_t>(line.size()) + 1;
    read.push_back(std::move(line));
  }
  // The size worked out from the lines must need exactly the blocks B gives. A run with no lines
  // needs 0 and is refused too, as count is not 0 here.
  if (blocks_for(lines ? size : 0, f.TBLOCK) != count) return fail("ОШИБКА 3 СТРУКТУРЫ TXD"_cp);
  TextHolder& h = t.holder;
  h.lines = std::move(read);
  h.first_block = first;
  h.block_count = count;
  h.size = size;
  h.edit_line = 0;
  h.edit_column = 0;
  h.modified = false;
  return true;
}

bool DELETE_TEXT(DBFILE& f) {
  CLEAR_TEXT(f);
  // The emptied holder needs no blocks, so PUT_TEXT writes nothing to the .TXD, frees the old run
  // and sets T and B to 0.
  return PUT_TEXT(f);
}

void set_text_switch(DBFILE& f, bool on) { f.TEXTON = on && f.TXD; }

namespace internal {

bool open_text(DBFILE& f, int a) {
  const Parlit& t = f.var(a);
  if (a >= f.NLIT || f.var(a + 1).type != kTypeB)
    return fail(std::string("ПЕРЕМЕННАЯ, СЛЕД. ЗА "_cp) + t.name + std::string(" Д.Б. BYTE"_cp));
  // Blocks of 0 bytes cannot hold a text: the descriptor is damaged.
  if (f.TBLOCK == 0) return fail(std::string("ФАЙЛ "_cp) + f.DEFNAME + std::string(".DEF ИСПОРЧЕН (2)"_cp));
  auto txd = std::make_unique<TXDCONTROL>();
  const std::string name = f.DATNAME + ".TXD";
  if (support::TRY_RESET_FILE(txd->file, name, 1)) {
    std::uint64_t size = 0;
    txd->file.file_size(size);
    txd->highest = static_cast<std::int32_t>(std::min<std::uint64_t>(size / f.TBLOCK, 1u << 30)) - 1;
  } else {
    if (!support::REWRITE_FILE_OR_FAIL(txd->file, name, 1)) return false;
    txd->highest = -1;
  }
  const long bytes = std::min<long>((txd->highest < 0 ? 0 : txd->highest / 8) + 1 + f.STEP, kMaxTmapBytes);
  txd->tmap = support::GET_ZERO_AREA(static_cast<std::uint16_t>(bytes), "TMAP");
  if (txd->tmap.empty()) return false;
  f.TEXTLIT = static_cast<std::uint16_t>(a);
  f.TXD = std::move(txd);
  return true;
}

bool mark_text_run(DBFILE& f, const std::uint8_t* record, std::uint32_t h) {
  if (!f.TEXTLIT || !f.TXD) return true;
  const std::uint16_t first = read_u16(record, f.var(f.TEXTLIT));
  std::uint8_t blocks = 0;
  read_bytes(record, f.var(f.TEXTLIT + 1), &blocks, 1);
  if (blocks == 0) return true;
  if (static_cast<std::int64_t>(first) + blocks - 1 > f.TXD->highest)
    return fail(std::string("НЕСООТВ DAT-TXD #"_cp) + std::to_string(h) + " " + std::to_string(first) + "+" +
                std::to_string(blocks) + ">" + std::to_string(f.TXD->highest + 1));
  mark_run(*f.TXD, first, blocks, true);
  return true;
}

bool reread_text_blocks(DBFILE& f) {
  if (!f.TXD) return true;
  TXDCONTROL& t = *f.TXD;
  std::uint64_t size = 0;
  t.file.file_size(size);
  // The highest block never goes down here, even when the .TXD is now shorter.
  t.highest =
      std::max(t.highest, static_cast<std::int32_t>(std::min<std::uint64_t>(size / f.TBLOCK, 1u << 30)) - 1);
  std::fill(t.tmap.data(), t.tmap.data() + t.tmap.size(), std::uint8_t{0});
  // TMAP must reach the highest block before the scan, because mark_run passes over blocks it has
  // no bit for. A highest block of -1 needs no room and would turn into a huge unsigned number.
  return t.highest < 0 || cover(f, static_cast<std::uint32_t>(t.highest));
}

void close_text(DBFILE& f) {
  if (!f.TXD) return;
  const std::string name = f.TXD->file.name();
  f.TXD->file.close();
  if (f.MODE == TMP) platform::erase_file(name);
  f.TXD.reset();
}

}  // namespace internal

}  // namespace db
