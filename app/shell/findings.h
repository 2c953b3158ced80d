// What the check of a data directory finds: one finding per file and kind of damage, with
// what the user is to do about it. All texts CP866.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct Finding {
  std::string file;  // the file's name ("PERS.DAT"), or the files' kind ("*.PRT")
  std::string what;  // what is wrong, a sentence without its full stop
  std::string todo;  // what to do, a sentence without its full stop
  // A file of the program directory (a descriptor, a form), not of the data directory.
  bool in_program_dir = false;
  friend bool operator==(const Finding&, const Finding&) = default;
};

using Findings = std::vector<Finding>;

// Numbers for a finding's text: "3, 7, 12", the first kListedNumbers of them, then
// " и ещё N" for the rest.
inline constexpr std::size_t kListedNumbers = 8;
std::string numbers_text(std::span<const std::uint32_t> numbers);
// Names the same way: "А, Б и ещё 3".
std::string names_text(std::span<const std::string> names);

// The finding as the start-up notice shows it, in lines of at most `width` characters cut
// between words: "FILE: what." and then "  Что делать: todo.", continued lines indented.
std::vector<std::string> finding_lines(const Finding& f, std::size_t width);

}  // namespace app
