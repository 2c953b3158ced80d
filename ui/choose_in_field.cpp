/*
 * Lets the user pick a master record inside one form field. CHOOSE_IN_FIELD checks the field's
 * binding, then FieldChooser's run() reads keys and gives those outside exit_keys to handle().
 * Stepping goes through show(), which drops the typed prefix, while type() and back_space() search
 * by the prefix and keep it. Both ways change the record through load(), which moves the master's
 * position and repaints the form.
 */
#include "ui/choose_in_field.h"

#include <algorithm>
#include <optional>
#include <string>

#include "db/records.h"
#include "db/registry.h"
#include "db/search.h"
#include "platform/cp866.h"
#include "platform/platform.h"
#include "support/case.h"
#include "support/strings.h"
#include "ui/box_text.h"
#include "ui/boxes.h"
#include "ui/char_sets.h"
#include "ui/cursor.h"
#include "ui/editor_screen.h"
#include "ui/field_text.h"
#include "ui/form_draw.h"
#include "ui/saved_cells.h"
#include "ui/sound.h"
#include "ui/toolkit.h"

namespace ui {
namespace {

namespace scan = platform::scan;
namespace ascii = platform::ascii;

constexpr std::uint8_t kCtrlU = 21;

class FieldChooser {
 public:
  FieldChooser(const db::TBL& t, std::uint16_t field, db::DBFILE& master, int x, int y, std::uint8_t colour)
      : t_(t),
        field_(field),
        master_(master),
        x_(x),
        y_(y),
        colour_(colour),
        var_(master.var(t.field(field).variable)),
        width_(t.field(field).width),
        numeric_(var_.type == db::kTypeI || var_.type == db::kTypeB || var_.type == db::kTypeC) {}

  bool run(const KeySet& exit_keys, std::uint16_t& key) {
    const SavedCells saved(x_, y_, width_);
    // The position at entry serves twice: Ctrl-U returns to it, and the result compares against
    // it, so stepping away and back counts as no change.
    const int entry = master_.NOWrecL;
    draw();
    for (;;) {
      const platform::Key k = read_editor_key();
      // Tested before handle(), so a key in exit_keys loses its editing meaning and is reported by
      // its own code: Tab listed there leaves with 9, not with Right.
      if (exit_keys.ends_with(k)) {
        key = k.code;
        break;
      }
      if (const std::optional<std::uint8_t> leave = handle(k, entry)) {
        key = *leave;
        break;
      }
    }
    return master_.NOWrecL != entry;
  }

 private:
  // One key; the key to leave with, if it leaves.
  std::optional<std::uint8_t> handle(platform::Key k, int entry) {
    if (k.extended) {
      switch (k.code) {
        case scan::kShiftTab:
        case scan::kLeft:
        case scan::kCtrlLeft: return scan::kLeft;
        case scan::kRight:
        case scan::kCtrlRight: return scan::kRight;
        case scan::kDel: show(0); break;
        default: break;
      }
      return std::nullopt;
    }
    switch (k.code) {
      case ascii::kTab: return scan::kRight;
      case ascii::kBackspace: back_space(); break;
      case kCtrlU: show(entry); break;
      case '+': show(next()); break;
      // Stops at 0 instead of wrapping, unlike "+". Both signs are taken here before type() sees
      // them, so they never join the prefix.
      case '-': show(master_.NOWrecL > 0 ? master_.NOWrecL - 1 : 0); break;
      default: type(static_cast<char>(k.code)); break;
    }
    return std::nullopt;
  }

  int next() const {
    const int count = master_.filtered_count();
    if (count == 0) return 0;
    // With 3 records, position 3 gives 4, which is past the count, and wraps to 1; position 0
    // (none) gives 1.
    return master_.NOWrecL + 1 > count ? 1 : master_.NOWrecL + 1;
  }

  // Position p (0: none) becomes the master's current record, the prefix emptied.
  void show(int p) {
    prefix_.clear();
    load(p);
  }

  void load(int p) {
    db::GET_CASH(master_, p);
    repaint_file_fields(t_, field_);
    // Must follow the repaint: that also paints this field, in its ordinary colour and without the
    // prefix, because it belongs to the same file.
    draw();
  }

  // The prefix as it is searched: numbers are found by their digits in any width (SFIND_IP
  // right-aligns them itself), so that typing "1" then "2" reaches 12 even when no record
  // holds 1. Texts as typed.
  int find(const std::string& prefix) const { return db::SFIND_IP(master_, 0, 0, prefix); }

  void type(char c) {
    // Control codes without a case in handle() are dropped silently; only a character of the wrong
    // type, or one that finds nothing, beeps.
    if (static_cast<std::uint8_t>(c) < 32) return;
    if (!type_accepts(var_.type, static_cast<std::uint8_t>(c))) return BEEP_ERROR();
    const std::string longer = prefix_ + support::UPCASE_CHAR(c);
    // A prefix longer than the field is refused without a search: at width 3, "123" and then "4"
    // gives p = 0. prefix_ is replaced only after a hit, so a refused character leaves prefix and
    // record alone.
    const int p = static_cast<int>(longer.size()) <= width_ ? find(longer) : 0;
    if (p == 0) return BEEP_ERROR();
    prefix_ = longer;
    // load() and not show(), which would empty the prefix just typed.
    load(p);
  }

  void back_space() {
    if (!prefix_.empty()) {
      prefix_.pop_back();
      support::TRIM(prefix_);
    }
    // Tested again because TRIM can empty what is left, such as a single space. With no prefix
    // there is nothing to search, and the current record stays.
    if (prefix_.empty()) return draw();
    const int p = find(prefix_);
    if (p == 0) {
      ERROR_BOX("CHOOSE_LIST: ERROR AFTER BS");
      return draw();
    }
    load(p);
  }

  // The field's text lower-cased, the prefix (upper case) over its first characters; a
  // number's prefix right-aligned in the whole field.
  void draw() {
    HIDE_CURSOR();
    std::string text = support::locased(FIELD_TEXT(t_, field_));
    // At width 5 the number prefix "12" becomes "   12" and covers the whole field, hiding the
    // record's own digits; a text prefix covers just its own length.
    const std::string shown = numeric_ && !prefix_.empty() ? support::FIT_LEFT(prefix_, width_) : prefix_;
    text.replace(0, std::min(shown.size(), text.size()), shown.substr(0, text.size()));
    put_clipped(x_, y_, text, colour_, x_, x_ + width_ - 1);
    if (prefix_.empty()) return;
    platform::TextScreen& s = platform::current().screen;
    // The cursor stands after the prefix, for a number after the whole field, and is held at
    // column 80 when the field ends at the screen's edge.
    const int cursor = std::min(x_ + static_cast<int>(shown.size()), platform::TextScreen::kColumns);
    s.gotoxy(cursor - s.window_left() + 1, y_ - s.window_top() + 1);
    SET_CURSOR_SHAPE(toolkit().startup_cursor_shape);
  }

  const db::TBL& t_;
  std::uint16_t field_;
  db::DBFILE& master_;
  int x_, y_;
  std::uint8_t colour_;
  // numeric_ is computed from var_, and members are initialised in order of declaration, so var_
  // has to stay above it.
  db::Parlit var_;
  int width_;
  bool numeric_;
  std::string prefix_;  // typed, upper case; numbers as their digits
};

}  // namespace

bool CHOOSE_IN_FIELD(const db::TBL& t, const KeySet& exit_keys, std::uint8_t column, std::uint8_t row,
                     std::uint16_t field, std::uint8_t colour, std::uint16_t& key) {
  // The field number is checked before t.field() is called, and the variable's range before
  // FieldChooser is built, whose constructor looks the variable up at once.
  db::DBFILE* master = field >= 1 && field <= t.fields ? db::registry().file(t.field(field).slot) : nullptr;
  if (!master || t.field(field).variable < 1 || t.field(field).variable > master->NLIT) {
    ERROR_BOX("CHOOSE_IN_FIELD: ILLEGAL IPOL " + std::to_string(field));
    key = ascii::kEsc;
    return false;
  }
  FieldChooser chooser(t, field, *master, column, row, colour);
  return chooser.run(exit_keys, key);
}

}  // namespace ui
