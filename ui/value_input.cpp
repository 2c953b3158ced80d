#include "ui/value_input.h"

#include <string>

#include "db/registry.h"
#include "db/variables.h"
#include "platform/platform.h"
#include "support/numbers.h"
#include "ui/boxes.h"
#include "ui/edit_line.h"
#include "ui/saved_cells.h"
#include "ui/sound.h"
#include "ui/value_text.h"

namespace ui {
namespace {

using Kind = ConvertedValue::Kind;

// The editings of one variable until a value is taken, refused at a time-out, or the text is
// left unchanged (when `take_unchanged` is off). Returns the value taken, if any.
struct Editing {
  db::DBFILE& file;
  int variable;
  db::Parlit var;
  int decimals;
  ValueRule rule;
  // When on, leaving the text untouched still converts and returns the present value; when off, it
  // counts as refused.
  bool take_unchanged;
  const std::function<bool(std::span<const std::uint8_t>)>* accept = nullptr;

  ConvertedValue run(std::uint8_t x, std::uint8_t y, std::uint8_t colour, bool upcase,
                     const KeySet& exit_keys, std::uint16_t& key, bool& extended) const {
    for (;;) {
      // The text is read afresh on each round, so a refused entry is dropped and the editing
      // starts again from the variable's present value.
      std::string text = db::VAR_TEXT(file, variable);
      std::uint8_t position = 1;
      const bool changed =
          EDIT_LINE(x, y, var.length, colour, var.type, exit_keys, text, key, position, extended, upcase);
      if (!changed && !take_unchanged) return {Kind::refused, {}};
      ConvertedValue value = value_from_text(text, var, decimals, rule);
      // Only a value that converted reaches the check, and both a null pointer and an empty
      // function mean there is none.
      if (value.kind == Kind::stored && accept && *accept && !(*accept)(value.bytes)) {
        value = {Kind::refused, {}};  // the check has told why: no beep over its box
      } else if (value.kind != Kind::refused) {
        // Returns not only a stored value but also not_editable, which another round could not
        // cure.
        return value;
      } else {
        BEEP_ERROR();
      }
      // Key 0 without the extended flag is the time-out: the refusal is returned instead of
      // opening the field again.
      if (key == 0 && !extended) return value;
    }
  }
};

}  // namespace

bool INPVAL(const ValueField& field, const KeySet& exit_keys, std::uint8_t x, std::uint8_t y,
            std::vector<std::uint8_t>& dest, std::uint16_t& key, bool& extended) {
  const std::string error = " ERROR IN INPVAL:" + support::LONG_STR(field.number);
  if (!field.file || field.variable < 1 || field.variable > field.file->NLIT) {
    ERROR_BOX(error);
    return false;
  }
  db::DBFILE& f = *field.file;
  const db::Parlit& var = f.var(field.variable);
  SavedCells saved(x, y, var.length);
  const Editing editing{f, field.variable, var, field.decimals, ValueRule::form, false, &field.accept};
  ConvertedValue value = editing.run(x, y, field.colour, field.upcase, exit_keys, key, extended);
  if (value.kind == Kind::not_editable) ERROR_BOX(error);
  if (value.kind != Kind::stored) return false;
  dest = std::move(value.bytes);
  return true;
}

bool INPVAL(const db::TBL& t, const KeySet& exit_keys, std::uint8_t x, std::uint8_t y, int field,
            std::vector<std::uint8_t>& dest, std::uint16_t& key, bool& extended) {
  const db::TableField& f = t.field(field);
  ValueField value{db::registry().file(f.slot), f.variable, f.decimals, db::in_field_set(t.upper_case, field),
                   t.colour(db::kColourActive), field,      {}};
  // The callback is set only when the table has a check, so that an absent one stays empty and is
  // skipped. Capturing t by reference is enough, because the callback is used only during the call
  // below.
  if (t.accept_value)
    value.accept = [&t, field](std::span<const std::uint8_t> bytes) { return t.accept_value(field, bytes); };
  return INPVAL(value, exit_keys, x, y, dest, key, extended);
}

void INPLITVAL(db::DBFILE& file, int variable, std::uint8_t colour, const KeySet& exit_keys,
               std::uint16_t& key) {
  if (variable < 1 || variable > file.NLIT) {
    ERROR_BOX("INPLITVAL: ILLEGAL ILIT");
    return;
  }
  const platform::TextScreen& s = platform::current().screen;
  const auto x = static_cast<std::uint8_t>(s.cursor_x()), y = static_cast<std::uint8_t>(s.cursor_y());
  // No accept check is given, so conversion alone decides.
  const Editing editing{file, variable, file.var(variable), file.var(variable).decimals, ValueRule::literal,
                        true};
  bool extended = false;
  const ConvertedValue value = editing.run(x, y, colour, false, exit_keys, key, extended);
  // The variable is written only after a successful conversion; a refusal at a time-out leaves it
  // as it was.
  if (value.kind == Kind::stored) db::PUT_VAR(file, variable, value.bytes.data());
}

}  // namespace ui
