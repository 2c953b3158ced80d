// The lines of a text as a record's text holder keeps them (at most 20 lines of CP866).
#pragma once

#include <string>
#include <vector>

namespace support {

// Normalises a text: every line loses its trailing blanks (spaces and NULs), empty lines at
// the end are dropped, then those at the start (the lines below move up). `current`, a line
// number from 1, moves with its text and stays within 1..max(number of lines, 1).
void normalise_text_lines(std::vector<std::string>& lines, int& current);

// True when no line holds anything but blanks.
bool text_is_empty(const std::vector<std::string>& lines);

}  // namespace support
