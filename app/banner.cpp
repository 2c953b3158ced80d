/*
 * Gives the screens the product title as one constant CP866 text.
 */
#include "app/banner.h"

#include "platform/cp866.h"

namespace app {
std::string_view product_title() { return "\"ЗОРНАВИТЕЛЬ\" V1.0"_cp; }
}  // namespace app
