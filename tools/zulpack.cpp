// zulpack: a copy of the main program carrying files inside it, so that the program runs
// with nothing beside it but its launchers.
//
//   zulpack PROGRAM OUTPUT FILE...
//
// OUTPUT gets the bytes of PROGRAM, then those of each FILE, then the table of the files and
// its trailer (support/appended_directory.h); it is executable like PROGRAM. Each file is
// named in the table by its own name in capitals, with its time stamp. The program serves
// those names, opened from its own directory, from inside itself.
//
// Refused ("zulpack: error: ...", exit code 1, nothing written): a PROGRAM that carries files
// already, a name longer than 12 characters or one CP866 cannot hold, two files of one name,
// more than 1000 files, a container of 4 GiB or more, a file that cannot be read.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "platform/files.h"
#include "support/appended_directory.h"
#include "support/case.h"

namespace {

namespace fs = std::filesystem;

struct PackError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::vector<std::uint8_t> bytes_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw PackError(path.string() + ": cannot be read");
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw PackError(path.string() + ": cannot be read");
  return bytes;
}

// The name of a file in the table: its own name, CP866, in capitals.
std::string entry_name(const fs::path& path) {
  const std::string utf8 = path.filename().string();
  const std::string cp = platform::utf8_to_cp866(utf8, '\0');
  if (cp.empty() || cp.find('\0') != std::string::npos || platform::cp866_to_utf8(cp) != utf8)
    throw PackError(path.string() + ": the name cannot be written in CP866");
  if (cp.size() > support::kEntryNameCapacity)
    throw PackError(path.string() + ": the name is longer than 12 characters");
  return support::upcased(cp);
}

std::vector<std::uint8_t> pack(const fs::path& program, const std::vector<fs::path>& files) {
  std::vector<std::uint8_t> out = bytes_of(program);
  if (support::parse_container(out)) throw PackError(program.string() + ": carries files already");
  if (files.empty() || files.size() > support::kMaxAppendedFiles)
    throw PackError("between 1 and 1000 files can be carried");
  std::vector<support::AppendedEntry> entries;
  std::set<std::string> names;
  for (const fs::path& f : files) {
    support::AppendedEntry e;
    e.name = entry_name(f);
    if (!names.insert(e.name).second) throw PackError(f.string() + ": a second file named " + e.name);
    const std::vector<std::uint8_t> bytes = bytes_of(f);
    platform::file_time(platform::utf8_to_cp866(f.string()), e.dos_time);
    e.start = static_cast<std::uint32_t>(out.size());
    e.size = static_cast<std::uint32_t>(bytes.size());
    out.insert(out.end(), bytes.begin(), bytes.end());
    if (out.size() > UINT32_MAX) throw PackError("the program with its files reaches 4 GiB");
    entries.push_back(std::move(e));
  }
  const std::vector<std::uint8_t> table = support::encode_directory(entries);
  out.insert(out.end(), table.begin(), table.end());
  return out;
}

// Written beside the target and renamed over it, so that a failed run leaves no half program.
void write_program(const fs::path& output, const std::vector<std::uint8_t>& bytes, fs::perms perms) {
  fs::path tmp = output;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      fs::remove(tmp);
      throw PackError(output.string() + ": cannot be written");
    }
  }
  std::error_code ec;
  fs::permissions(tmp, perms, ec);
  if (!ec) fs::rename(tmp, output, ec);
  if (ec) {
    fs::remove(tmp);
    throw PackError(output.string() + ": cannot be written (" + ec.message() + ")");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: zulpack PROGRAM OUTPUT FILE...\n";
    return 2;
  }
  const fs::path program = argv[1];
  const fs::path output = argv[2];
  const std::vector<fs::path> files(argv + 3, argv + argc);
  try {
    std::error_code ec;
    const fs::perms perms = fs::status(program, ec).permissions();
    write_program(output, pack(program, files), ec ? fs::perms::owner_all : perms);
  } catch (const PackError& e) {
    std::cerr << "zulpack: error: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
