// The fields of the current topic record that the question reader reads and sets. The topics
// list provides them over its record buffer; tests use a plain holder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace app {

class TopicFields {
 public:
  virtual ~TopicFields() = default;
  // SN: the topic name (at most 30 characters).
  virtual std::string name() const = 0;
  virtual void set_name(std::string_view name) = 0;
  // SFN: the question file name without extension (at most 8 characters).
  virtual std::string file_name() const = 0;
  // SQ: questions in the file after the last successful check; 0 = missing or with errors.
  virtual void set_question_count(std::uint16_t count) = 0;
};

}  // namespace app
