#include "app/shell/record_findings.h"

#include <set>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "support/error_text.h"
#include "support/number_agreement.h"
#include "support/numbers.h"

namespace app {
namespace {

std::string number(std::uint64_t n) { return std::to_string(n); }
std::string bytes(std::uint64_t n) {
  return support::counted(static_cast<std::int64_t>(n), support::words::kBytes);
}

// "у записи 3" or "у записей 3, 7"; "в записи" or "в записях".
std::string of_records(std::span<const std::uint32_t> records) {
  return std::string(records.size() == 1 ? "у записи "_cp : "у записей "_cp) + numbers_text(records);
}
std::string in_records(std::span<const std::uint32_t> records) {
  return std::string(records.size() == 1 ? "в записи "_cp : "в записях "_cp) + numbers_text(records);
}

constexpr std::string_view kRestore = "восстановите файл из резервной копии"_cp;
constexpr std::string_view kNotPlain = "это не обычный файл, а ссылка, устройство или канал"_cp;

}  // namespace

void add_dat_findings(std::string_view file, const db::DBFILE& layout, const db::DatCheck& c,
                      std::uint32_t limit, Findings& out) {
  const std::string name(file);
  if (c.special) {
    out.push_back({name, std::string(kNotPlain),
                   std::string("уберите его из каталога данных и "_cp) + std::string(kRestore)});
    return;
  }
  if (c.error != 0) {
    out.push_back(
        {name,
         std::string("файл не читается: "_cp) + support::ERROR_TEXT(static_cast<std::uint16_t>(c.error)),
         std::string("проверьте права доступа к нему и исправность диска"_cp)});
    return;
  }
  if (c.missing) return;
  if (c.cut_bytes != 0)
    out.push_back({name,
                   std::string("длина файла ("_cp) + bytes(c.size) +
                       std::string(") не кратна длине записи ("_cp) + bytes(layout.RECLEN) +
                       std::string("): последняя запись обрезана до "_cp) + bytes(c.cut_bytes) +
                       std::string(", программа её не видит"_cp),
                   std::string(kRestore) +
                       std::string("; пока он не восстановлен, новая запись займёт место обрезанной"_cp)});
  if (c.records > limit)
    out.push_back({name,
                   std::string("в файле "_cp) + support::counted(c.records, support::words::kRecords) +
                       std::string(", а программа открывает не больше "_cp) + number(limit),
                   std::string(kRestore) + std::string(": с таким файлом программа не запустится"_cp)});
  if (!c.unknown_marks.empty()) {
    const bool one = c.unknown_marks.size() == 1;
    out.push_back({name,
                   of_records(c.unknown_marks) +
                       std::string(" неизвестная отметка в первом байте (не 0 и не 1): программа "_cp) +
                       std::string(one ? "её не показывает и не занимает под новую запись"_cp
                                       : "их не показывает и не занимает под новые записи"_cp),
                   std::string(kRestore) +
                       std::string(one ? " или поправьте первый байт этой записи"_cp
                                       : " или поправьте первый байт этих записей"_cp) +
                       std::string(" (0 - запись есть, 1 - удалена)"_cp)});
  }
  if (!c.long_strings.empty()) {
    std::vector<std::uint32_t> records;
    std::set<std::string> variables;
    for (const db::LongString& l : c.long_strings) {
      if (records.empty() || records.back() != l.record) records.push_back(l.record);
      variables.insert(layout.var(l.variable).name);
    }
    const std::vector<std::string> names(variables.begin(), variables.end());
    out.push_back({name,
                   in_records(records) + std::string(" строка длиннее своего поля ("_cp) + names_text(names) +
                       std::string("): программа её обрезает"_cp),
                   std::string(kRestore) + std::string(" или запишите эти записи заново из их карточек"_cp)});
  }
}

}  // namespace app
