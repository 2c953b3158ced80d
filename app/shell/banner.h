// The product's name as its screens show it, and the two banners: the loading banner of the
// start-up and the banner the exit routine leaves behind.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace app {

// "\"ЗОРНАВИТЕЛЬ\" V1.0" in CP866.
std::string_view product_title();

// The banners' texts (item strings: "/" starts a line).
std::string loading_banner_text();
std::string exit_banner_text();

// Both banners are message boxes at row 8, centred, without a title.
inline constexpr std::uint8_t kBannerRow = 8;

// The whole screen cleared in light grey on black, then the loading banner in black on light
// grey; it stays while the start-up goes on, so it is sent to the terminal at once.
void show_loading_banner();
// The exit banner in that colour (the title colour of the colour set).
void show_exit_banner(std::uint8_t colour);

}  // namespace app
