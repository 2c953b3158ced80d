// The product's name as its screens show it.
#pragma once

#include <string_view>

namespace app {
// "\"ЗОРНАВИТЕЛЬ\" V1.0" in CP866.
std::string_view product_title();
}  // namespace app
