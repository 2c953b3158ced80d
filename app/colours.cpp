#include "app/colours.h"

namespace app {
namespace {

// Entry by entry: EGA/VGA colour, other colour, monochrome.
constexpr std::uint8_t kTable[ColourSet::kEntries][3] = {
    {0x1B, 0x1B, 0x10},  // normal text of menus and lists
    {0x70, 0x70, 0x07},  // highlight bar of menus and lists
    {0xE0, 0x50, 0x09},  // forms and list templates
    {0x1C, 0x1C, 0x0F},  // screen toolkit
    {0x70, 0x70, 0x07},  // titles and message boxes
    {0x30, 0x70, 0x70},  // forms
    {0xE0, 0x30, 0x0F},  // screen toolkit
    {0xB0, 0x3E, 0x29},  // forms
    {0x4F, 0x4F, 0x7F},  // screen toolkit
    {0x70, 0x70, 0x0F},  // screen toolkit
};

}  // namespace

Display display_of(const ui::AdapterFlags& adapter) {
  if (!adapter.colour) return Display::monochrome;
  return adapter.ega ? Display::ega_vga : Display::colour;
}

ColourSet colour_set(Display display) {
  const int column = static_cast<int>(display);
  ColourSet set;
  for (int i = 0; i < ColourSet::kEntries; ++i) set.entries[static_cast<std::size_t>(i)] = kTable[i][column];
  return set;
}

}  // namespace app
