#include "platform/platform.h"

#include "platform/cp866.h"

namespace platform {

namespace {

// Any other word, an empty one included, leaves the sound on.
bool is_off(const std::string& word) { return word == "off" || word == "0" || word == "no"; }

}  // namespace

std::unique_ptr<Platform> make_real_platform(std::string& why_not, std::unique_ptr<Environment> environment) {
  auto p = std::make_unique<Platform>();
  p->console = open_terminal_console(why_not);
  if (!p->console) return nullptr;
  p->environment = environment ? std::move(environment) : make_system_environment();
  p->clock = make_system_clock();
  p->speaker = make_bell_speaker(*p->clock, !is_off(setting_word(*p->environment, settings::kSound)));
  // The setting is CP866 like every text; the device path goes back to the host as UTF-8.
  p->printer = make_print_device(cp866_to_utf8(setting(*p->environment, settings::kPrinter)));
  return p;
}

std::unique_ptr<Platform> make_headless_platform(std::unique_ptr<Console> console) {
  auto p = std::make_unique<Platform>();
  p->console = std::move(console);
  p->clock = std::make_unique<ManualClock>();
  p->speaker = std::make_unique<RecordingSpeaker>();
  p->printer = std::make_unique<CapturePrinter>();
  p->environment = std::make_unique<MapEnvironment>();
  return p;
}

Platform& current() { return Installed<Platform>::get("platform::current() with no platform installed"); }

bool has_current() { return Installed<Platform>::has(); }

}  // namespace platform
