#include "ui/field_text.h"

#include <algorithm>
#include <cmath>

#include "db/registry.h"
#include "db/variables.h"
#include "support/dates.h"
#include "support/numbers.h"
#include "support/strings.h"

namespace ui {

std::string FIELD_TEXT(const db::TBL& t, int field) {
  const db::TableField& f = t.field(field);
  const int width = f.width;
  const db::DBFILE* file = f.slot != 0 ? db::registry().file(f.slot) : nullptr;
  if (f.slot == 0 || f.variable == 0) {
    const std::string_view line = f.line >= 1 && f.line <= t.lines ? t.line(f.line) : std::string_view{};
    const std::size_t from = std::min<std::size_t>(f.column > 0 ? f.column - 1u : 0, line.size());
    return support::fitted_right(line.substr(from, static_cast<std::size_t>(width)), width);
  }
  if (!file || f.variable > file->NLIT) return support::SPACES(width);

  const int v = f.variable;
  switch (file->var(v).type) {
    case db::kTypeR: {
      const double x = db::get_real(*file, v);
      const int d = std::min<int>(f.decimals, 10);
      if (!(std::fabs(x) >= 0.5 * std::pow(10.0, -d))) return support::SPACES(width);
      return support::FIT_LEFT(support::REAL_STR(x, f.decimals), width);
    }
    case db::kTypeS: return support::fitted_right(support::trimmed(db::get_str(*file, v)), width);
    case db::kTypeD:
      return support::fitted_right(support::DATE_TEXT(static_cast<std::uint16_t>(db::get_int(*file, v))),
                                   width);
    case db::kTypeI:
    case db::kTypeB:
    case db::kTypeC:
    case db::kTypeH: {
      const long n = db::get_int(*file, v);
      if (n == 0 && !(t.shows_zero && t.shows_zero(field))) return support::SPACES(width);
      return support::FIT_LEFT(support::LONG_STR(static_cast<std::int32_t>(n)), width);
    }
    default: return support::SPACES(width);
  }
}

}  // namespace ui
