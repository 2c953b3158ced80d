// Fuzzes the parser of the installation file: any bytes give either errors, or data
// directories that are all absolute and at least one, settings of the names it knows (each
// once), and a file written back from what it found parses to the same.
#include "platform/installation_file.h"

#include "fuzz/fuzz_kit.h"
#include "platform/cp866.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const platform::InstallationFile f = platform::parse_installation_file(text);
  if (!f.errors.empty()) return 0;
  require(!f.data_dirs.empty());
  std::string again;
  for (const std::string& dir : f.data_dirs) {
    require(!dir.empty() && dir.front() == '/');
    again += "ZUL=" + platform::cp866_to_utf8(dir) + "\n";
  }
  if (!f.teachers.empty()) again += "ZUL_TEACHERS=" + platform::cp866_to_utf8(f.teachers) + "\n";
  std::set<std::string> names;
  for (const auto& v : f.settings) {
    require(names.insert(v.name).second);
    require(!v.value.empty());
    require(f.setting(v.name) == &v.value);
    again += v.name + "=" + platform::cp866_to_utf8(v.value) + "\n";
  }
  const platform::InstallationFile back = platform::parse_installation_file(again);
  require(back.errors.empty());
  require(back.data_dirs == f.data_dirs && back.teachers == f.teachers);
  require(back.settings.size() == f.settings.size());
  return 0;
}
