#include "app/shell/check_notice.h"

#include "app/hook_scope.h"
#include "app/shell/data_check.h"
#include "platform/cp866.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "ui/menu.h"
#include "ui/screen_state.h"
#include "ui/toolkit.h"

namespace app {
namespace {

constexpr std::string_view kTitle = "Проверка данных: найдены повреждения"_cp;
constexpr std::uint8_t kSelectedColour = 0x70, kNormalColour = 0x4F;
constexpr std::int16_t kRows = 20, kTopRow = 1;

}  // namespace

std::vector<std::string> notice_lines(std::string_view data_dir, const Findings& findings) {
  std::vector<std::string> lines;
  std::string dir = std::string("Каталог данных: "_cp) + std::string(data_dir);
  if (dir.size() > kNoticeWidth) dir = "..." + dir.substr(dir.size() - (kNoticeWidth - 3));
  lines.push_back(dir);
  for (const Finding& f : findings) {
    lines.emplace_back();
    for (std::string& l : finding_lines(f, kNoticeWidth)) lines.push_back(std::move(l));
  }
  lines.emplace_back();
  lines.push_back(std::string("Проверку повторит программа zulcheck из каталога программы."_cp));
  return lines;
}

void show_data_check_notice(std::string_view program_dir, std::string_view data_dir) {
  // The program's own files are told where it reads them (a form when its screen loads it;
  // a descriptor fails the start).
  Findings findings = check_data_directory(program_dir, data_dir);
  std::erase_if(findings, [](const Finding& f) { return f.in_program_dir; });
  if (findings.empty()) return;
  const std::vector<std::string> lines = notice_lines(data_dir, findings);
  support::StringTable table = support::NEW_DSTR_TABLE(static_cast<int>(lines.size()));
  for (std::size_t i = 0; i < lines.size(); ++i) table.set(static_cast<int>(i) + 1, lines[i]);
  ui::PUSH_SCREEN();
  ui::FULL_WINDOW();
  platform::current().screen.clrscr();
  const SettingScope<std::string> bar(ui::toolkit().KEY_BAR_TEXT, std::string("////////Дальше"_cp));
  const ui::KeySet exits = {platform::ascii::kEsc, platform::ascii::kEnter, platform::scan::kF9};
  std::int16_t sel = 0, top = 0;
  std::uint16_t key = 0;
  ui::MENU(table, exits, {.selected = kSelectedColour, .normal = kNormalColour},
           {.max_rows = kRows,
            .y = kTopRow,
            .title = kTitle,
            .first = 1,
            .last = static_cast<std::int16_t>(lines.size())},
           sel, top, key);
  ui::POP_SCREEN();
  support::FREE_TABLE(table);
}

}  // namespace app
