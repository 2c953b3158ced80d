/*
 * Turns an article name and a slot number into the lines of a help window. POISKHELP gets the
 * index record from GETPARAM, reads its byte range from the slot's open text file and passes the
 * bytes to split_article. Each failure shows an error box and, if that box returns, ends the call
 * with an empty result. The record returned by GETPARAM points into the slot's index, so it must
 * not be used after that slot is reloaded.
 */
#include "help/articles.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "help/help_files.h"
#include "platform/cp866.h"
#include "ui/boxes.h"

namespace help {

namespace {

constexpr std::size_t kImageBytesPerLine = 81;

std::string quoted_names(std::string_view name, const HelpFile& f) {
  return "<" + std::string(name) + std::string("> HLP-файла"_cp) + " <" + f.base_name + "> ";
}

}  // namespace

const IndexRecord* GETPARAM(std::string_view name, int slot) {
  HelpFile* f = registered_file(slot, "GETPARAM");
  if (!f) return nullptr;
  if (const IndexRecord* r = find_article(f->index, name)) return r;
  ui::ERROR_BOX(std::string("HELP_UT.GETPARAM :статьи <"_cp) + std::string(name) +
                std::string("> нет в HLP-файле"_cp) + " <" + f->base_name + "> ");
  return nullptr;
}

std::optional<ArticleText> POISKHELP(std::string_view name, int slot) {
  const IndexRecord* r = GETPARAM(name, slot);
  if (!r) return std::nullopt;
  // GETPARAM has just found this slot registered, so the second lookup cannot give nullptr.
  HelpFile& f = *registered_file(slot, "POISKHELP");
  ArticleText a;
  a.bytes_memory = support::Charge::take(r->length);
  if (!a.bytes_memory) {
    ui::ERROR_BOX(std::string("HELP_UT.POISKHELP: Мало памяти для фрагмента  "_cp) + quoted_names(name, f));
    return std::nullopt;
  }
  std::uint64_t size = 0;
  std::string bytes(r->length, '\0');
  std::size_t done = 0;
  // The tests run in order and stop at the first failure: the range is checked against the file
  // size before seeking, and a short read counts as an error.
  if (f.text.file_size(size) != 0 || !range_within(*r, size) || f.text.seek(r->start) != 0 ||
      f.text.read_records(bytes.data(), bytes.size(), done) != 0 || done != bytes.size()) {
    ui::ERROR_BOX(std::string("HELP_UT.POISKHELP: фрагмент <"_cp) + std::string(name) +
                  std::string("> вне файла "_cp) + f.base_name + ".txt");
    return std::nullopt;
  }
  // Each CR is charged as one line, the skipped first line included: three CRs reserve 243 bytes.
  // With no CR the charge is zero and its result is ignored, leaving split_article to report the
  // missing title.
  const std::size_t crs = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\r'));
  a.image_memory = support::Charge::take(crs * kImageBytesPerLine);
  if (!a.image_memory && crs > 0) {
    ui::ERROR_BOX("HELP_UT.POISKHELP : мало дин. памяти для образа экрана HELP "_cp);
    return std::nullopt;
  }
  ArticleLines split = split_article(bytes);
  if (split.status == ArticleLines::Status::too_many_lines) {
    ui::ERROR_BOX(std::string("В  "_cp) + f.base_name + std::string(".txt  фрагмент <"_cp) +
                  std::string(name) + std::string("> длинее "_cp) + std::to_string(kMaxArticleLines) +
                  std::string(" строк."_cp));
    return std::nullopt;
  }
  if (split.status == ArticleLines::Status::no_title) {
    ui::ERROR_BOX(std::string("HELP_UT.POISKHELP: фрагмент <"_cp) + std::string(name) +
                  std::string("> без заголовка в "_cp) + f.base_name + ".txt");
    return std::nullopt;
  }
  a.lines = std::move(split.lines);
  a.count = static_cast<int>(a.lines.size()) - 1;
  a.longest = split.longest;
  return a;
}

}  // namespace help
