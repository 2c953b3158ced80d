// Fuzzes the table of files appended to the program file: the input is a whole program file.
// The pure reader and the layer that serves the files agree, and every read stays inside
// the file it serves, never past its size.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fuzz/fuzz_kit.h"
#include "platform/cp866.h"
#include "support/appended_directory.h"
#include "support/appended_files.h"
#include "support/fatal.h"
#include "support/runtime.h"
#include "support/support_state.h"

using fuzz::require;

namespace {

struct Returning final : support::ErrorReporter {
  void fatal(std::string_view) override { ++fatals; }
  void warning(std::string_view) override {}
  int fatals = 0;
};

struct Env {
  std::filesystem::path dir = fuzz::make_scratch_dir("appended_fuzz");
  std::string dir_name = platform::utf8_to_cp866(dir.string() + "/");
  std::string program = dir_name + "Zul_MAIN.PRG";
  support::SupportState support{{.memory_bytes = 1 << 20}};
  support::Runtime& runtime = support.runtime();  // attached afresh by each input
  Returning reporter;
  support::ErrorReporterScope reporter_scope{reporter};
};

constexpr std::size_t kEntriesServed = 40;  // entries whose reads are checked, per input

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Env env;
  const std::span<const std::uint8_t> input(data, size);

  const auto parsed = support::parse_container(input);
  const auto announced = size >= support::kTrailerBytes
                             ? support::trailer_count(input.last<support::kTrailerBytes>())
                             : std::nullopt;
  if (parsed) {
    require(announced && parsed->size() == *announced);
    require(support::parse_directory(support::encode_directory(*parsed)) == *parsed);
    for (std::size_t i = 0; i < parsed->size(); ++i) {
      const support::AppendedEntry& e = (*parsed)[i];
      require(e.name.size() <= support::kEntryNameCapacity);
      const std::size_t first = support::find_entry(*parsed, e.name);
      require(first >= 1 && first <= i + 1 && (*parsed)[first - 1].name == e.name);
    }
  }

  fuzz::write_file(env.dir / "Zul_MAIN.PRG", input);
  env.reporter.fatals = 0;
  const bool attached = support::ATTACH_FILES(env.program);
  require(attached == parsed.has_value());
  // A table announced that the file is too short to hold is reported; no table is not.
  require(env.reporter.fatals == (announced && !parsed ? 1 : 0));
  if (!attached) {
    require(support::appended_files() == nullptr);
    return 0;
  }
  support::AppendedFiles& files = *support::appended_files();
  std::vector<std::uint8_t> buffer;
  for (std::size_t i = 0; i < parsed->size() && i < kEntriesServed; ++i) {
    const support::AppendedEntry& e = (*parsed)[i];
    const std::string name = env.dir_name + e.name;
    const int handle = files.open(name);
    if (handle == 0) continue;  // a name no open reaches (lower case, a separator ...)
    // The first entry of the name asked for, in capitals.
    const std::size_t index = static_cast<std::size_t>(handle - support::kFirstAppendedHandle);
    require(index < parsed->size() &&
            index + 1 == support::find_entry(*parsed, support::entry_name_of(name)));
    const support::AppendedEntry& served = (*parsed)[index];

    // Read whole in pieces: the bytes of the container inside the file's range, no more.
    buffer.assign(static_cast<std::size_t>(std::min<std::uint64_t>(served.size, size)) + 7, 0);
    std::size_t done = 0;
    require(files.read(handle, buffer.data(), buffer.size(), done) == 0 && done <= served.size);
    const std::uint64_t available = served.start < size ? size - served.start : 0;
    require(done == std::min<std::uint64_t>({served.size, available, buffer.size()}));
    require(done == 0 || std::equal(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(done),
                                    data + served.start));

    require(files.seek(handle, served.size) == 0);
    require(files.read(handle, buffer.data(), buffer.size(), done) == 0 && done == 0);
    require(files.seek(handle, std::uint64_t{served.size} + 1) == 5);
    std::uint64_t at = 0;
    require(files.position(handle, at) == 0 && at == std::uint64_t{served.size} + 1);
    require(files.refuse_change(handle) == 5);
  }
  return 0;
}
