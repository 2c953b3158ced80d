#include "launcher/launcher.h"

#include <istream>
#include <ostream>

#include "platform/cp866.h"
#include "platform/files.h"
#include "platform/installation.h"
#include "platform/process.h"

namespace launcher {

namespace {

// The launcher's own directory, ending in "/". Not cut to the DOS length: a shortened
// path would name another directory.
std::string own_directory(const std::string& own_path) {
  std::string full = platform::full_path(own_path);
  const auto slash = full.rfind('/');
  full.erase(slash == std::string::npos ? 0 : slash + 1);
  if (full.empty()) full = "/";
  return full;
}

// What ended the program, after the code; "" when it ended by itself.
std::string signal_words(int signal) {
  const std::string n = std::to_string(signal);
  switch (platform::signal_kind(signal)) {
    case platform::SignalKind::none:
    case platform::SignalKind::interrupt: return {};
    case platform::SignalKind::killed:
      return std::string(": программа снята извне (kill -9) или системе не хватило памяти (сигнал "_cp) + n +
             std::string("). Студент, открытый на этом месте, освобожден; его прерванный тест можно продолжить на любом месте"_cp);
    case platform::SignalKind::crashed:
      return std::string(": программа завершилась аварийно (сигнал "_cp) + n +
             std::string("). Студент, открытый на этом месте, освобожден; его прерванный тест можно продолжить на любом месте"_cp);
    case platform::SignalKind::terminated:
    case platform::SignalKind::other:
      return std::string(": программу остановил сигнал "_cp) + n +
             std::string(". Студент, открытый на этом месте, освобожден; его прерванный тест можно продолжить на любом месте"_cp);
  }
  return {};
}

void report(std::ostream& out, std::istream& in, const std::string& message) {
  out << platform::cp866_to_utf8(message + std::string(". Нажмите Enter..."_cp)) << std::flush;
  std::string line;
  std::getline(in, line);  // Enter, or the end of the input
}

}  // namespace

std::unique_ptr<platform::Environment> settings_beside(const std::string& own_path,
                                                       std::unique_ptr<platform::Environment> process) {
  platform::FoundInstallation found = platform::find_installation(own_directory(own_path), false);
  if (!found.closed) return process;
  return platform::make_installed_environment(found.closed->file, std::move(process));
}

std::string load_failure_message(std::uint16_t return_code, int signal) {
  return std::string("Ошибка "_cp) + std::to_string(return_code) + std::string(" загрузки"_cp) + signal_words(signal);
}

std::string mode_key(Mode mode, const platform::Environment& env) {
  return platform::setting(
      env, mode == Mode::manager ? platform::settings::kManagerKey : platform::settings::kTestingKey);
}

std::vector<std::string> main_program_args(const std::string& key, const std::vector<std::string>& params) {
  // The DOS tail "KEY * P1 P2 P3" as the main program splits it: an empty parameter gives
  // only blanks, so it is no word.
  std::vector<std::string> args{key, "*"};
  for (std::size_t i = 0; i < params.size() && i < 3; ++i)
    if (!params[i].empty()) args.push_back(params[i]);
  return args;
}

int run(Mode mode, const std::string& own_path, const std::vector<std::string>& params,
        const platform::Environment& env, std::istream& in, std::ostream& out) {
  const std::string program = own_directory(own_path) + kMainProgramName;
  const platform::ExecResult r =
      platform::load_and_execute(program, main_program_args(mode_key(mode, env), params));
  if (r.dos_error != 0)
    report(out, in, std::string("Ошибка "_cp) + std::to_string(r.dos_error) + std::string(" вызова"_cp));
  else if (r.return_code != 0)
    report(out, in, load_failure_message(r.return_code, r.signal));
  return 0;
}

}  // namespace launcher
