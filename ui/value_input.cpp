#include "ui/value_input.h"

#include <string>

#include "db/variables.h"
#include "platform/platform.h"
#include "support/numbers.h"
#include "ui/boxes.h"
#include "ui/edit_line.h"
#include "ui/sound.h"
#include "ui/value_text.h"

namespace ui {
namespace {

using Kind = ConvertedValue::Kind;

// The cells of one row under a field, put back when it is left.
class SavedCells {
 public:
  SavedCells(int x, int y, int width) : x_(x), y_(y) {
    const platform::TextScreen& s = platform::current().screen;
    for (int i = 0; i < width; ++i) cells_.push_back({s.char_at(x + i, y), s.attr_at(x + i, y)});
  }
  ~SavedCells() {
    platform::TextScreen& s = platform::current().screen;
    for (std::size_t i = 0; i < cells_.size(); ++i) s.put_cell(x_ + static_cast<int>(i), y_, cells_[i].ch, cells_[i].attr);
  }
  SavedCells(const SavedCells&) = delete;
  SavedCells& operator=(const SavedCells&) = delete;

 private:
  struct Cell {
    std::uint8_t ch, attr;
  };
  int x_, y_;
  std::vector<Cell> cells_;
};

// The editings of one variable until a value is taken, refused at a time-out, or the text is
// left unchanged (when `take_unchanged` is off). Returns the value taken, if any.
struct Editing {
  db::DBFILE& file;
  int variable;
  db::Parlit var;
  int decimals;
  ValueRule rule;
  bool take_unchanged;

  ConvertedValue run(std::uint8_t x, std::uint8_t y, std::uint8_t colour, bool upcase, const KeySet& exit_keys,
                     std::uint16_t& key, bool& extended) const {
    for (;;) {
      std::string text = db::VAR_TEXT(file, variable);
      std::uint8_t position = 1;
      const bool changed = EDIT_LINE(x, y, var.length, colour, var.type, exit_keys, text, key, position, extended, upcase);
      if (!changed && !take_unchanged) return {Kind::refused, {}};
      ConvertedValue value = value_from_text(text, var, decimals, rule);
      if (value.kind != Kind::refused) return value;
      BEEP_ERROR();
      if (key == 0 && !extended) return value;
    }
  }
};

}  // namespace

bool INPVAL(const ValueField& field, const KeySet& exit_keys, std::uint8_t x, std::uint8_t y,
            std::vector<std::uint8_t>& dest, std::uint16_t& key, bool& extended) {
  const std::string error = " ERROR IN INPVAL:" + support::LONG_STR(field.number);
  db::DBFILE& f = *field.file;
  if (field.variable < 1 || field.variable > f.NLIT) {
    ERROR_BOX(error);
    return false;
  }
  const db::Parlit var = f.var(field.variable);
  SavedCells saved(x, y, var.length);
  const Editing editing{f, field.variable, var, field.decimals, ValueRule::form, false};
  ConvertedValue value = editing.run(x, y, field.colour, field.upcase, exit_keys, key, extended);
  if (value.kind == Kind::not_editable) ERROR_BOX(error);
  if (value.kind != Kind::stored) return false;
  dest = std::move(value.bytes);
  return true;
}

void INPLITVAL(db::DBFILE& file, int variable, std::uint8_t colour, const KeySet& exit_keys, std::uint16_t& key) {
  if (variable < 1 || variable > file.NLIT) {
    ERROR_BOX("INPLITVAL: ILLEGAL ILIT");
    return;
  }
  const platform::TextScreen& s = platform::current().screen;
  const auto x = static_cast<std::uint8_t>(s.cursor_x()), y = static_cast<std::uint8_t>(s.cursor_y());
  const Editing editing{file, variable, file.var(variable), file.var(variable).decimals, ValueRule::literal, true};
  bool extended = false;
  const ConvertedValue value = editing.run(x, y, colour, false, exit_keys, key, extended);
  if (value.kind == Kind::stored) db::PUT_VAR(file, variable, value.bytes.data());
}

}  // namespace ui
