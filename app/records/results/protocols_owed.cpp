#include "app/records/results/protocols_owed.h"

#include <algorithm>

#include "platform/files.h"
#include "support/file_helpers.h"

namespace app {

void ProtocolsOwed::drop_replacement(std::string_view file) {
  std::erase_if(replacements_, [&](const Replacement& r) {
    if (r.file != file) return false;
    support::ERASE_QUIET(r.pending);
    return true;
  });
}

void ProtocolsOwed::add(std::string file) {
  drop_replacement(file);
  if (!owed(file)) files_.push_back(std::move(file));
}

void ProtocolsOwed::keep(std::string_view file) { std::erase(files_, file); }

void ProtocolsOwed::replace(std::string pending, std::string file) {
  keep(file);
  std::erase_if(replacements_, [&](const Replacement& r) { return r.file == file; });
  replacements_.push_back({std::move(pending), std::move(file)});
}

bool ProtocolsOwed::owed(std::string_view file) const {
  return std::find(files_.begin(), files_.end(), file) != files_.end();
}

std::string ProtocolsOwed::shown(const std::string& file) const {
  for (const Replacement& r : replacements_)
    if (r.file == file) return r.pending;
  return file;
}

void ProtocolsOwed::erase_all() {
  for (const std::string& file : files_) support::ERASE_QUIET(file);
  for (const Replacement& r : replacements_) platform::replace_file(r.pending, r.file);
  files_.clear();
  replacements_.clear();
}

void ProtocolsOwed::clear() {
  for (const Replacement& r : replacements_) support::ERASE_QUIET(r.pending);
  files_.clear();
  replacements_.clear();
}

}  // namespace app
