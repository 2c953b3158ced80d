#include "app/records/results/protocol_files.h"

#include <vector>

#include "platform/cp866.h"
#include "platform/files.h"
#include "support/error_text.h"
#include "support/locking.h"
#include "support/numbers.h"
#include "ui/boxes.h"

namespace app {

namespace {

constexpr std::string_view kProtocolExtension = ".PRT";
// More kept protocols of one name than this means something else is wrong.
constexpr int kMaxKeptAttempts = 999;

bool warn_not_moved(std::string_view name, std::string_view dir, int code) {
  ui::WARNING_BOX(std::string("Протокол "_cp) + ui::path_in_box(name) + std::string(" не перенесен в "_cp) +
                  ui::path_in_box(dir) + " " + support::ERROR_TEXT(static_cast<std::uint16_t>(code)));
  return false;
}

}  // namespace

void erase_student_test_files(std::string_view data_dir, int student) {
  const std::string stem = std::string(data_dir) + support::ZERO_PAD(student, 4) + "-????.";
  for (const char* extension : {"PRT", "NEW", "RUN"}) support::ERASE_FILES(stem + extension);
}

void erase_topic_resume_states(std::string_view data_dir, int topic) {
  support::ERASE_FILES(std::string(data_dir) + std::string(4, '?') + "-" + support::ZERO_PAD(topic, 2) + ".RUN");
}

std::string topic_protocols_mask(std::string_view data_dir, int topic) {
  return std::string(data_dir) + std::string(4, '?') + "-" + support::ZERO_PAD(topic, 2) +
         std::string(kProtocolExtension);
}

std::string deleted_topic_protocols_dir(std::string_view data_dir, std::string_view question_file) {
  return std::string(data_dir) + std::string(question_file) + "-PRT";
}

std::string kept_protocol_name(std::string_view protocol, int attempt) {
  if (attempt <= 1) return std::string(protocol);
  std::string_view stem = protocol;
  if (stem.size() >= kProtocolExtension.size() &&
      stem.substr(stem.size() - kProtocolExtension.size()) == kProtocolExtension)
    stem.remove_suffix(kProtocolExtension.size());
  return std::string(stem) + "-" + support::LONG_STR(attempt) + std::string(kProtocolExtension);
}

bool keep_deleted_topic_protocols(std::string_view data_dir, int topic, std::string_view question_file) {
  std::vector<platform::DirEntry> found;
  if (platform::find_files(topic_protocols_mask(data_dir, topic), found) != platform::dos::kOk) return true;
  const std::string dir = deleted_topic_protocols_dir(data_dir, question_file);
  if (!platform::directory_exists(dir)) {
    const int made = platform::make_directory(dir);
    if (made != platform::dos::kOk) return warn_not_moved(found.front().name, dir, made);
  }
  const std::string in_dir = dir + (data_dir.empty() ? '\\' : data_dir.back());
  for (const platform::DirEntry& e : found) {
    int attempt = 1;
    std::string to = in_dir + kept_protocol_name(e.name, attempt);
    while (platform::file_exists(to) && attempt < kMaxKeptAttempts)
      to = in_dir + kept_protocol_name(e.name, ++attempt);
    const int moved = platform::rename_file(std::string(data_dir) + e.name, to);
    if (moved != platform::dos::kOk) return warn_not_moved(e.name, dir, moved);
  }
  return true;
}

}  // namespace app
