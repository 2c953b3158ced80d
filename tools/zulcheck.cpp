// zulcheck: checks a data directory of the program, reading only (app/shell/data_check.h):
// the record files, their links, the protocol files, journals left over, and the descriptors
// and forms of the program directory, which is the tool's own (it is installed beside the
// program).
//
//   zulcheck DATA_DIR
//
// Each finding is printed with what to do about it. Exit code 0: nothing found; 1: something
// found; 2: no data directory given, or it is not a directory.
#include <iostream>
#include <string>

#include "app/shell/data_check.h"
#include "platform/cp866.h"
#include "platform/files.h"
#include "platform/process.h"
#include "support/appended_files.h"
#include "support/file_helpers.h"
#include "support/runtime.h"
#include "support/support_state.h"

namespace {

constexpr std::size_t kMemoryBytes = 64u << 20;

std::string utf8(const std::string& cp866) { return platform::cp866_to_utf8(cp866); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "Вызов: zulcheck КАТАЛОГ_ДАННЫХ\n";
    return 2;
  }
  std::string data_dir = platform::utf8_to_cp866(argv[1]);
  if (!platform::directory_exists(data_dir)) {
    std::cerr << "zulcheck: " << argv[1] << " - не каталог\n";
    return 2;
  }
  if (data_dir.back() != '/' && data_dir.back() != '\\') data_dir += '/';

  support::SupportState support({.memory_bytes = kMemoryBytes});
  support.runtime().program_path = platform::own_program_path(argv[0]);
  const std::string program_dir = support::PROGRAM_DIR();
  // The program's own file may carry the descriptors and forms (the one-file program).
  if (platform::file_exists(program_dir + "Zul_MAIN.PRG"))
    support::ATTACH_FILES(program_dir + "Zul_MAIN.PRG");

  const app::Findings findings = app::check_data_directory(program_dir, data_dir);
  std::cout << "Проверка каталога данных " << argv[1] << "\n";
  for (const app::Finding& f : findings)
    std::cout << utf8(f.file) << ": " << utf8(f.what) << ".\n    Что делать: " << utf8(f.todo) << ".\n";
  if (findings.empty()) {
    std::cout << "Повреждений не найдено.\n";
    return 0;
  }
  std::cout << "Найдено: " << findings.size() << ".\n";
  return 1;
}
