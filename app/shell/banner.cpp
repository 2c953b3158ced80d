#include "app/shell/banner.h"

#include "platform/cp866.h"
#include "platform/platform.h"
#include "ui/boxes.h"
#include "ui/draw.h"
#include "ui/screen_state.h"

namespace app {
namespace {

constexpr std::uint8_t kLoadingColour = 0x70;

std::string banner_head() { return std::string(product_title()) + "/* */*"; }

}  // namespace

std::string_view product_title() { return "\"ЗОРНАВИТЕЛЬ\" V1.0"_cp; }

std::string loading_banner_text() { return banner_head() + std::string("/ЖДИТЕ/Идет загрузка"_cp); }

std::string exit_banner_text() {
  return banner_head() + std::string("////Система компьютерного тестирования"_cp);
}

void show_loading_banner() {
  platform::Platform& machine = platform::current();
  ui::FULL_WINDOW();
  machine.screen.text_attr = ui::kPlainColour;
  machine.screen.clrscr();
  ui::MESSAGE_BOX(kBannerRow, 0, kLoadingColour, "", loading_banner_text());
  machine.console->present(machine.screen);
}

// Draws over what is on the screen, without clearing it first or presenting it afterwards.
void show_exit_banner(std::uint8_t colour) { ui::MESSAGE_BOX(kBannerRow, 0, colour, "", exit_banner_text()); }

}  // namespace app
