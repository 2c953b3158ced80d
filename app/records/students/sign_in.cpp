#include "app/records/students/sign_in.h"

#include <optional>

#include "app/colours.h"
#include "app/databases.h"
#include "app/records/students/pin_file.h"
#include "app/records/students/pin_typing.h"
#include "app/session.h"
#include "app/workstation_flags.h"
#include "db/records.h"
#include "platform/cp866.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "support/error_text.h"
#include "support/numbers.h"
#include "support/strings.h"
#include "ui/boxes.h"
#include "ui/draw.h"
#include "ui/keyboard.h"
#include "ui/screen_state.h"
#include "ui/sound.h"

namespace app {
namespace {

constexpr std::uint8_t kTop = 9, kLeft = 16, kBottom = 15, kRight = 64;
constexpr std::uint8_t kPinRow = 12, kPinColumn = kLeft + 11;

std::string flag_name() { return session().data_dir + std::string(kSignInFlagName); }

std::string seconds_text(std::int64_t seconds) {
  return support::LONG_STR(static_cast<std::int32_t>(seconds)) + std::string(" с."_cp);
}

void warn_wait(std::uint32_t wrong_tries, std::int64_t seconds) {
  ui::WARNING_BOX(std::string("Неверных попыток ввода PIN-кода: "_cp) +
                  support::LONG_STR(static_cast<std::int32_t>(wrong_tries)) +
                  std::string(". Следующая попытка - через "_cp) + seconds_text(seconds));
}

// The PIN typed in a box over the list; nothing when the student gives up.
std::optional<std::string> typed_pin(std::string_view who) {
  const ColourSet& colours = session().colours;
  const std::uint8_t colour = colours.entry(kTitleColour);
  ui::PUSH_SCREEN();
  ui::FULL_WINDOW();
  ui::CLEAR_RECT(colour, kTop, kLeft, kBottom, kRight);
  ui::FRAME_DOUBLE(kLeft, kTop, kRight, kBottom, colour, colour, " Вход "_cp);
  platform::TextScreen& s = platform::current().screen;
  s.text_attr = colour;
  ui::PUT_STRING(kLeft + 2, kTop + 1, std::string("Студент: "_cp) + std::string(who));
  ui::PUT_STRING(kLeft + 2, kPinRow, "PIN-код:"_cp);
  ui::PUT_STRING(kLeft + 2, kBottom - 1, "Цифры PIN-кода, Enter - вход, Esc - отказ"_cp);
  PinTyping typing;
  while (typing.state == PinTyping::State::typing) {
    std::string shown(typing.digits.size(), '*');
    shown.resize(kPinDigits, '_');
    ui::PUT_STRING(kPinColumn, kPinRow, shown);
    s.gotoxy(static_cast<std::uint8_t>(kPinColumn + std::min(typing.digits.size(), kPinDigits - 1)), kPinRow);
    std::uint8_t ch = 0, key = 0;
    bool extended = false;
    ui::GET_KEY(ch, key, extended);
    if (!typing.apply(key, extended)) ui::CLICK();
  }
  ui::POP_SCREEN();
  if (typing.state != PinTyping::State::entered) return std::nullopt;
  return typing.digits;
}

}  // namespace

bool sign_in_on() { return platform::file_exists(flag_name()); }

int set_sign_in(bool on) {
  const std::string name = flag_name();
  if (!on) {
    const int code = platform::erase_file(name);
    return code == platform::dos::kFileNotFound ? platform::dos::kOk : code;
  }
  if (platform::file_exists(name)) return platform::dos::kOk;
  platform::File f;
  const int code = f.create(name);
  return code != platform::dos::kOk ? code : f.close();
}

bool SIGN_IN(int position) {
  if (!sign_in_on()) return true;
  Databases& d = databases();
  const int student = static_cast<int>(student_physical_number(position));
  if (student == 0 || !db::GET_RECORD(d.PERS, position)) return false;
  const PersVars& v = d.pers_vars;
  const std::string who = support::words_joined({v.P3.get(d.PERS), v.P4.get(d.PERS), v.P5.get(d.PERS)});
  const std::string ask_teacher(std::string_view("Обратитесь к преподавателю."_cp));

  const PinRead read = read_pins(session().data_dir);
  if (read.error != 0) {
    ui::WARNING_BOX(std::string("Файл PIN-кодов не читается: "_cp) +
                    support::ERROR_TEXT(static_cast<std::uint16_t>(read.error)) + ". " + ask_teacher);
    return false;
  }
  const auto it = read.table.entries.find(student);
  if (it == read.table.entries.end()) {
    ui::WARNING_BOX(std::string("У студента "_cp) + who + std::string(" нет PIN-кода. "_cp) + ask_teacher);
    return false;
  }
  if (const std::int64_t wait = wait_left(it->second, pin_clock_seconds()); wait > 0) {
    warn_wait(it->second.wrong_tries, wait);
    return false;
  }
  const std::optional<std::string> pin = typed_pin(who);
  if (!pin) return false;
  const PinTryResult r = try_pin(session().data_dir, student, *pin, pin_clock_seconds());
  switch (r.outcome) {
    case PinTry::right: return true;
    case PinTry::waits: warn_wait(r.entry.wrong_tries, wait_left(r.entry, pin_clock_seconds())); return false;
    case PinTry::wrong:
      ui::WARNING_BOX(std::string("Неверный PIN-код. Следующая попытка - через "_cp) +
                      seconds_text(pause_after(r.entry.wrong_tries)));
      return false;
    case PinTry::none: break;
  }
  if (r.error != 0)
    ui::WARNING_BOX(std::string("PIN-код не проверен: "_cp) +
                    support::ERROR_TEXT(static_cast<std::uint16_t>(r.error)) +
                    std::string(". Попробуйте ещё раз."_cp));
  else
    ui::WARNING_BOX(std::string("У студента "_cp) + who + std::string(" нет PIN-кода. "_cp) + ask_teacher);
  return false;
}

}  // namespace app
