// Form compiler: a readable UTF-8 form source into the CP866 .TBL the program loads.
//
//   tblc SOURCE OUTPUT.TBL DESCRIPTOR.DEF...
//
// The source is the .TBL itself written in UTF-8: line 1 the title (and "\" with the colour
// list), lines 2.. the template with its fields. Each line is written in CP866 and ended by
// CR LF. A source is refused, with "SOURCE:LINE: error: ..." on stderr, exit code 1 and
// nothing written, when a line holds a character CP866 lacks or a control character, is
// longer than 79 characters, writes a malformed field, or names a field that no variable of
// the given (compiled) descriptors has and that is not a bracketed piece of text; and when
// the program itself would refuse the form (type mismatches, a text window too long, too many
// lines or fields), as the form is loaded and bound to those descriptors here exactly as at
// run time.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "db/engine_state.h"
#include "db/open.h"
#include "db/registry.h"
#include "db/table.h"
#include "platform/cp866.h"
#include "support/fatal.h"

namespace {

namespace fs = std::filesystem;

struct Refusal {
  std::string text;
};

std::string hex_code(char32_t cp) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
  return buffer;
}

// The CP866 form of one source line, or a refusal.
std::string to_cp866(std::string_view utf8) {
  std::string out;
  while (!utf8.empty()) {
    char32_t cp = 0;
    std::size_t n = platform::decode_utf8(utf8, cp);
    if (n == 0) {  // an incomplete sequence at the end
      n = utf8.size();
      cp = 0xFFFD;
    }
    const std::string shown(utf8.substr(0, n));
    utf8.remove_prefix(n);
    if (cp < 0x20 || cp == 0x7F)
      throw Refusal{"control character " + hex_code(cp) + " (a form holds only text)"};
    const int b = platform::unicode_to_cp866(cp);
    if (b < 0) throw Refusal{"character " + hex_code(cp) + " \"" + shown + "\" has no CP866 form"};
    out.push_back(static_cast<char>(b));
  }
  if (out.size() > db::kTableLineLength)
    throw Refusal{"line is " + std::to_string(out.size()) + " characters long; at most " +
                  std::to_string(db::kTableLineLength)};
  return out;
}

std::vector<std::string> read_lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Refusal{"cannot read"};
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string descriptor_base(const std::string& path) {
  const fs::path p(path);
  std::string ext = p.extension().string();
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext == ".DEF" ? (p.parent_path() / p.stem()).string() : path;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: tblc SOURCE OUTPUT.TBL DESCRIPTOR.DEF...\n";
    return 2;
  }
  const std::string source = argv[1];
  const fs::path output = argv[2];
  std::size_t line_number = 0;
  auto refuse = [&](const std::string& why) {
    std::cerr << source;
    if (line_number) std::cerr << ":" << line_number;
    std::cerr << ": error: " << why << "\n";
    return 1;
  };

  const db::EngineState engine({.memory_bytes = 64u << 20});
  std::vector<std::unique_ptr<db::DBFILE>> files;
  for (int i = 3; i < argc; ++i) {
    auto f = std::make_unique<db::DBFILE>();
    try {
      if (!db::OPEN_FILE(*f,
                         {.def_path = platform::utf8_to_cp866(descriptor_base(argv[i])), .mode = db::MEM}))
        return refuse(std::string(argv[i]) + ": cannot be opened as a descriptor");
    } catch (const support::ProgramExit& e) {
      return refuse(std::string(argv[i]) + ": " + platform::cp866_to_utf8(e.message));
    }
    files.push_back(std::move(f));
  }

  std::string text;                            // the .TBL, CP866 with CR LF
  std::map<std::string, std::size_t> line_of;  // a field name to the first line naming it
  try {
    const std::vector<std::string> lines = read_lines(source);
    if (lines.empty()) throw Refusal{"no title line"};
    for (const std::string& utf8 : lines) {
      ++line_number;
      const std::string cp = to_cp866(utf8);
      text += cp + "\r\n";
      if (line_number == 1) continue;
      for (const db::WrittenField& w : db::parse_template_line(cp, static_cast<int>(line_number - 1))) {
        if (w.bad)
          throw Refusal{"malformed field at column " + std::to_string(w.start_column) +
                        " (a name of at most 8 letters and digits, numbers that fit)"};
        for (int k = 1; k <= w.repeat; ++k) {
          const std::string name = db::repeat_name(w.name, k, w.repeat);
          line_of.emplace(name, line_number);
          int slot = 0, ilit = 0;
          if (!db::find_var_anywhere(name, slot, ilit) && w.start != '[' && w.start != '{')
            throw Refusal{"field " + platform::cp866_to_utf8(name) +
                          ": no descriptor variable has this name"};
        }
      }
    }
  } catch (const Refusal& r) {
    return refuse(r.text);
  }

  // The form as the program loads it, from a scratch file beside the output.
  line_number = 0;
  const fs::path scratch = output.string() + ".tmp";
  {
    std::ofstream o(scratch, std::ios::binary | std::ios::trunc);
    o << text;
    if (!o) return refuse(output.string() + ": cannot write");
  }
  const std::string form = platform::utf8_to_cp866(output.stem().string());
  try {
    db::TBL table;
    db::load_form(table, platform::utf8_to_cp866(scratch.string()), form);
  } catch (const support::ProgramExit& e) {
    fs::remove(scratch);
    // A message about one field ends with its name: point at the line that writes it.
    const std::string& m = e.message;
    const auto blank = m.rfind(' ');
    if (auto it = line_of.find(blank == std::string::npos ? m : m.substr(blank + 1)); it != line_of.end())
      line_number = it->second;
    return refuse("the program refuses this form: " + platform::cp866_to_utf8(m));
  }
  std::error_code ec;
  fs::rename(scratch, output, ec);
  if (ec) {
    fs::remove(scratch);
    return refuse(output.string() + ": cannot write");
  }
  return 0;
}
