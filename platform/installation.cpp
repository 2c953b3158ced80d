#include "platform/installation.h"

#include <fstream>
#include <iterator>

#include "platform/cp866.h"
#include "platform/files.h"
#include "platform/rights.h"

namespace platform {

namespace {

// The settings a user may choose for his own screen: none of them reaches the data.
bool users_own(std::string_view name) {
  return name == settings::kColors.name || name == settings::kSound.name || name == settings::kPrintEncoding.name;
}

class InstalledEnvironment final : public Environment {
 public:
  InstalledEnvironment(const InstallationFile& file, std::unique_ptr<Environment> process)
      : file_(file), process_(std::move(process)) {}
  std::optional<std::string> get(std::string_view name) const override {
    if (users_own(name)) return process_->get(name);
    if (name == settings::kDataDir.name) return file_.data_dirs.front();
    if (const std::string* v = file_.setting(name)) return *v;
    return std::nullopt;
  }

 private:
  InstallationFile file_;
  std::unique_ptr<Environment> process_;
};

std::optional<std::string> read_any_file(const std::string& name) {
  std::ifstream in(cp866_to_utf8(name), std::ios::binary);
  if (!in) return std::nullopt;
  std::string text;
  text.assign(std::istreambuf_iterator<char>(in), {});
  if (text.size() > kInstallationFileLimit) text.resize(kInstallationFileLimit);
  return text;
}

}  // namespace

FoundInstallation find_installation(const std::string& program_dir, bool borrowed_rights) {
  FoundInstallation found;
  const std::string name = program_dir + std::string(kInstallationFileName);
  std::string why_not;
  const std::optional<std::string> text =
      borrowed_rights ? read_root_owned_file(name, kInstallationFileLimit, why_not) : read_any_file(name);
  if (!text) {
    if (borrowed_rights)
      found.refusal = why_not + std::string(". Программа с правами группы работает только в закрытой установке."_cp);
    else if (file_exists(name))  // a closed installation's file this user may not read
      found.refusal = std::string("Не читается файл установки "_cp) + name;
    return found;
  }
  Installation inst;
  inst.file = parse_installation_file(*text);
  if (!inst.file.errors.empty()) {
    found.refusal = std::string("Ошибка в файле установки "_cp) + name + ", " + inst.file.errors.front();
    return found;
  }
  inst.runner_is_teacher = runner_belongs_to(inst.file.teachers);
  found.closed = std::move(inst);
  return found;
}

std::unique_ptr<Environment> make_installed_environment(const InstallationFile& file,
                                                        std::unique_ptr<Environment> process) {
  return std::make_unique<InstalledEnvironment>(file, std::move(process));
}

}  // namespace platform
