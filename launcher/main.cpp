// mgrstart / teststart: one source, built twice with the mode as ZUL_LAUNCHER_MODE.
#include <iostream>

#include "launcher/launcher.h"
#include "platform/cp866.h"
#include "platform/process.h"

#ifndef ZUL_LAUNCHER_MODE
#error "ZUL_LAUNCHER_MODE (manager or testing) must be defined"
#endif

int main(int argc, char** argv) {
  std::vector<std::string> params;
  for (int i = 1; i < argc; ++i) params.push_back(platform::utf8_to_cp866(argv[i]));
  const std::string own_path = platform::own_program_path(argc > 0 ? argv[0] : nullptr);
  const auto env = launcher::settings_beside(own_path, platform::make_system_environment());
  return launcher::run(launcher::Mode::ZUL_LAUNCHER_MODE, own_path, params, *env, std::cin, std::cout);
}
