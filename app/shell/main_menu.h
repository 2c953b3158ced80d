// The manager's main menu: it leads to the topics, the grade scale, the subjects, the
// students and the institution name, and ends the program.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace app {

// One item of the main menu: its title and the screen Enter opens on it. The last item,
// "Выход", has none: it asks CONFIRM_EXIT.
struct MainMenuItem {
  std::string_view title;  // CP866
  void (*screen)();
};

// The items in menu order: "Темы/Оценки/Предметы/Учащиеся/Название/Выход".
std::span<const MainMenuItem> main_menu_items();

// MAIN_MENU: runs until the program ends (EXIT_PROGRAM). Every round clears the screen in
// colour 14 with the spaced titles on rows 1 and 3, sets the key bar "Помощь/2/3/4/5/6/7/8/Выход"
// and runs MENU at row 7, column 32 (exit keys Enter, Esc, Alt-M, F1, F9); after the key's
// action the menu opens again on the same item. Esc, F9 and "Выход" ask CONFIRM_EXIT; Alt-M
// shows the memory box; F1 the help on "главное меню".
[[noreturn]] void MAIN_MENU();

// The memory box: "Память " over the free bytes and the largest free block (width 6 each),
// centred in the title colour until a key is pressed; the screen is restored.
void show_memory_box();

}  // namespace app
