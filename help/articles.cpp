#include "help/articles.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "help/help_files.h"
#include "platform/cp866.h"

namespace help {

namespace {

constexpr std::size_t kImageBytesPerLine = 81;

std::string quoted_names(std::string_view name, const HelpFile& f) {
  return "<" + std::string(name) + std::string("> HLP-файла"_cp) + " <" + f.base_name + "> ";
}

}  // namespace

const IndexRecord* GETPARAM(std::string_view name, int slot, std::string& fault) {
  fault.clear();
  HelpFile* f = registered_file(slot, "GETPARAM");
  if (!f) return nullptr;
  if (const IndexRecord* r = find_article(f->index, name)) return r;
  fault = std::string("HELP_UT.GETPARAM :статьи <"_cp) + std::string(name) +
          std::string("> нет в HLP-файле"_cp) + " <" + f->base_name + "> ";
  return nullptr;
}

FetchedArticle POISKHELP(std::string_view name, int slot) {
  FetchedArticle fetched;
  std::string& fault = fetched.fault;
  const IndexRecord* r = GETPARAM(name, slot, fault);
  if (!r) return fetched;
  HelpFile& f = *registered_file(slot, "POISKHELP");
  const std::string outside = std::string("HELP_UT.POISKHELP: фрагмент <"_cp) + std::string(name) +
                              std::string("> вне файла "_cp) + f.base_name + ".txt";
  // A damaged index may reach past the text's end: the part inside the file is shown.
  std::uint64_t size = 0;
  std::size_t within = 0;
  if (f.text.file_size(size) == 0 && r->start < size)
    within = static_cast<std::size_t>(std::min<std::uint64_t>(r->length, size - r->start));
  if (within < r->length) fault = outside;
  if (within == 0) return fetched;

  ArticleText a;
  a.bytes_memory = support::Charge::take(within);
  if (!a.bytes_memory) {
    fault = std::string("HELP_UT.POISKHELP: Мало памяти для фрагмента  "_cp) + quoted_names(name, f);
    return fetched;
  }
  std::string bytes(within, '\0');
  std::size_t done = 0;
  if (f.text.seek(r->start) != 0 || f.text.read_records(bytes.data(), bytes.size(), done) != 0 ||
      done != bytes.size()) {
    fault = outside;
    return fetched;
  }
  const std::size_t crs = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\r'));
  a.image_memory = support::Charge::take(crs * kImageBytesPerLine);
  if (!a.image_memory && crs > 0) {
    fault = std::string("HELP_UT.POISKHELP : мало дин. памяти для образа экрана HELP "_cp);
    return fetched;
  }
  ArticleLines split = split_article(bytes);
  // A fault found before (the article cut short by the file's end) is the one told.
  if (split.status == ArticleLines::Status::no_title) {
    if (fault.empty())
      fault = std::string("HELP_UT.POISKHELP: фрагмент <"_cp) + std::string(name) +
              std::string("> без заголовка в "_cp) + f.base_name + ".txt";
    return fetched;
  }
  // Too long: its first lines are shown.
  if (split.status == ArticleLines::Status::too_many_lines && fault.empty())
    fault = std::string("В  "_cp) + f.base_name + std::string(".txt  фрагмент <"_cp) + std::string(name) +
            std::string("> длинее "_cp) + std::to_string(kMaxArticleLines) + std::string(" строк."_cp);
  a.lines = std::move(split.lines);
  a.count = static_cast<int>(a.lines.size()) - 1;
  a.longest = split.longest;
  fetched.article = std::move(a);
  return fetched;
}

}  // namespace help
