#include "app/records/results/protocols_owed.h"

#include <algorithm>

#include "support/file_helpers.h"

namespace app {

void ProtocolsOwed::add(std::string file) {
  if (!owed(file)) files_.push_back(std::move(file));
}

void ProtocolsOwed::keep(std::string_view file) { std::erase(files_, file); }

bool ProtocolsOwed::owed(std::string_view file) const {
  return std::find(files_.begin(), files_.end(), file) != files_.end();
}

void ProtocolsOwed::erase_all() {
  for (const std::string& file : files_) support::ERASE_QUIET(file);
  files_.clear();
}

}  // namespace app
