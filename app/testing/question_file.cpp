#include "app/testing/question_file.h"

#include <optional>
#include <utility>
#include <vector>

#include "app/session.h"
#include "app/testing/question_index.h"
#include "app/testing/question_reader.h"
#include "app/testing/topic_file_name.h"
#include "platform/files.h"
#include "support/fatal.h"
#include "support/file_access.h"
#include "support/runtime.h"
#include "support/strings.h"

namespace app {
namespace {

// The largest index file of 500 questions; a bigger one is not read.
constexpr std::uint64_t kMaxIndexBytes = 4 * (kMaxQuestions + 2) + 3;

// The offsets of path + ".ndh" when that index is usable for the reader's open question file.
std::optional<QuestionOffsets> load_index(QuestionReader& r, const std::string& path, std::uint32_t stamp) {
  support::DosFile ndh;
  if (!support::TRY_RESET_FILE(ndh, path + ".ndh", 1)) return std::nullopt;
  std::uint64_t size = 0;
  if (ndh.file_size(size) != 0 || size > kMaxIndexBytes) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  std::size_t done = 0;
  if (ndh.read_records(bytes.data(), bytes.size(), done) != 0 || done != bytes.size()) return std::nullopt;
  ndh.close();

  std::uint64_t que_size = 0;
  if (r.file.file_size(que_size) != 0) return std::nullopt;
  auto text_ends_at = [&r](std::uint32_t at) {
    char c = 0;
    std::size_t got = 0;
    if (r.file.seek(at) != 0 || r.file.read_records(&c, 1, got) != 0) return false;
    r.question_bytes_read += got;
    return got == 1 && c == kTextEnd;
  };
  IndexCheck check = check_question_index(bytes, stamp, que_size, text_ends_at);
  if (!check.usable) return std::nullopt;
  return check.offsets;
}

// Written when it can be; a failure leaves an index that the next open finds unusable.
void save_index(const std::string& path, std::uint32_t stamp, const QuestionOffsets& offsets) {
  support::DosFile ndh;
  if (!support::TRY_REWRITE_FILE(ndh, path + ".ndh", 1)) {
    support::warn_if_not_plain(support::runtime().last_io_error, path + ".ndh", " (Rewrite)");
    return;
  }
  const std::vector<std::uint8_t> bytes = encode_question_index(stamp, offsets);
  std::size_t done = 0;
  ndh.write_records(bytes.data(), bytes.size(), done);
  ndh.close();
}

}  // namespace

std::string TOPIC_FILE_NAME(const TopicFields& topic) {
  return session().data_dir + support::trimmed(topic.file_name());
}

bool OPEN_QUESTION_FILE(std::string_view path_view, bool save) {
  QuestionReader& r = question_reader();
  CLOSE_QUESTION_FILE();
  const std::string path(path_view);
  const std::string name = path + ".que";
  r.forget_index();
  if (!support::RESET_FILE_OR_WARN(r.file, name, 1)) return false;
  std::uint32_t stamp = 0;
  const bool stamped = platform::file_time(name, stamp) == 0;
  r.buffer.fill(0);
  if (stamped) {
    if (const std::optional<QuestionOffsets> offsets = load_index(r, path, stamp)) {
      r.use_index(*offsets, "");
      return true;
    }
  }

  r.file.close();
  BuiltQuestionIndex built = BUILD_QUESTION_INDEX(path);
  r.question_bytes_read += built.bytes_read;
  if (!built.built) return false;
  r.use_index(built.offsets, std::move(built.title));
  if (save && stamped) save_index(path, stamp, r.offsets());
  if (support::RESET_FILE_OR_WARN(r.file, name, 1)) return true;
  r.forget_index();
  return false;
}

bool OPEN_TOPIC_QUESTIONS(const TopicFields& topic) {
  // The name may come from a record anyone could have written: only a file of the data
  // directory is opened, and its index written beside it.
  if (!plain_topic_file_name(topic.file_name())) {
    support::warning(not_plain_topic_file_name(topic.file_name()));
    return false;
  }
  return OPEN_QUESTION_FILE(TOPIC_FILE_NAME(topic), true);
}

void CLOSE_QUESTION_FILE() {
  QuestionReader& r = question_reader();
  if (r.file.is_open()) r.file.close();
}

}  // namespace app
