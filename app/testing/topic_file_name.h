// The rule for a topic's file name (SFN): a plain name of a file in the data directory, so
// that the question file, its index and its error listing are read and written there and
// nowhere else, whatever a record or the topic form holds.
#pragma once

#include <string>
#include <string_view>

namespace app {

// True for a plain name: no directory or drive part ("/", "\", ":"), no control character (a
// NUL would cut the name where it reaches the system), and not "." or "..". Blanks around it
// do not count (the name is kept trimmed).
bool plain_topic_file_name(std::string_view name);

// The warning for a name that is not plain: "Недопустимое имя файла темы \"" + name trimmed +
// "\": нужно имя файла без каталога, без знаков / \ :".
std::string not_plain_topic_file_name(std::string_view name);

}  // namespace app
