// Descriptor compiler: a readable UTF-8 source into the binary .DEF of a database file.
//
//   defc SOURCE OUTPUT.DEF
//
// Source lines (a "#" starts a comment, blank lines are ignored):
//   text-block BYTES                  block size of the .TXD (needed with a T variable)
//   NAME TYPE WIDTH LENGTH [DECIMALS]  one variable, in record order
// TYPE is one letter of IRSDBCTHU. WIDTH is the bytes in the record (S: capacity + 1);
// LENGTH the display length. A NAME of the form BASE*N declares BASE1..BASEN alike.
// Bad sources are refused with "SOURCE:LINE: reason" and exit code 1; nothing is written.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp866.h"

namespace {

constexpr std::string_view kLetters = "IRSDBCTHU";
constexpr int kMaxVariables = 1500;
constexpr int kMaxWidth = 10000;

struct Var {
  std::string name;  // CP866
  int type = 0, width = 0, length = 0, decimals = 0;
};

// The width every fixed type must have (0: given by the source).
int fixed_width(int type) {
  switch (type) {
    case 0:
    case 3:
    case 5:
    case 6:
    case 7: return 2;   // I D C T H
    case 1: return 6;   // R
    case 4: return 1;   // B
    default: return 0;  // S U
  }
}

bool parse_int(const std::string& s, int lo, int hi, int& out) {
  if (s.empty() || s.size() > 6) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  out = std::stoi(s);
  return out >= lo && out <= hi;
}

bool name_ok(const std::string& cp) {
  if (cp.empty() || cp.size() > 8) return false;
  for (unsigned char c : cp)
    if (c <= ' ' || c == '/' || c == '\\' || c == '*' || c == '#' || c == 0x7F) return false;
  return true;
}

// A descriptor source as read: its variables in record order and the text block size.
struct Source {
  std::vector<Var> vars;
  std::set<std::string> names;
  int tblock = 0;
  bool tblock_given = false;
};

// Why a source is refused, with the line it is about (0: the source as a whole).
struct Refusal {
  int line = 0;
  std::string why;
};

// The words of a line without its comment.
std::vector<std::string> words_of(std::string line) {
  if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string x; in >> x;) w.push_back(x);
  return w;
}

// "NAME TYPE WIDTH LENGTH [DECIMALS]": the variable (or BASE1..BASEN) into the source.
std::optional<std::string> add_variables(const std::vector<std::string>& w, Source& src) {
  if (w.size() < 4 || w.size() > 5) return "expected NAME TYPE WIDTH LENGTH [DECIMALS]";
  Var v;
  if (w[1].size() != 1 || kLetters.find(w[1][0]) == std::string_view::npos)
    return "type must be one of IRSDBCTHU, not \"" + w[1] + "\"";
  v.type = static_cast<int>(kLetters.find(w[1][0]));
  if (!parse_int(w[2], 1, 255, v.width)) return "width must be 1..255";
  if (!parse_int(w[3], 0, 255, v.length)) return "display length must be 0..255";
  if (w.size() == 5 && !parse_int(w[4], 0, 255, v.decimals)) return "decimals must be 0..255";
  if (int fw = fixed_width(v.type); fw && v.width != fw)
    return "a " + w[1] + " variable is " + std::to_string(fw) + " bytes wide";
  if (v.type == 2 && v.width != v.length + 1)
    return "a string's width is its length + 1 (" + std::to_string(v.length + 1) + ")";
  int repeat = 1;
  std::string base = w[0];
  if (auto star = base.find('*'); star != std::string::npos) {
    if (!parse_int(base.substr(star + 1), 1, 99, repeat)) return "BASE*N needs N of 1..99";
    base.erase(star);
  }
  const std::string cp = platform::utf8_to_cp866(base, '\x7F');
  for (int k = 1; k <= repeat; ++k) {
    Var each = v;
    each.name = repeat > 1 ? cp + std::to_string(k) : cp;
    if (!name_ok(each.name))
      return "bad variable name \"" + w[0] + "\" (1..8 characters of CP866, no blanks or / \\ * #)";
    if (!src.names.insert(each.name).second) return "variable " + w[0] + " declared twice";
    src.vars.push_back(each);
  }
  return std::nullopt;
}

// Every line of the source; the first refusal stops the reading.
std::optional<Refusal> read_source(std::istream& in, Source& src) {
  std::string line;
  for (int lineno = 1; std::getline(in, line); ++lineno) {
    const std::vector<std::string> w = words_of(line);
    if (w.empty()) continue;
    if (w[0] == "text-block") {
      if (w.size() != 2 || !parse_int(w[1], 1, 65535, src.tblock))
        return Refusal{lineno, "text-block needs a size of 1..65535 bytes"};
      src.tblock_given = true;
    } else if (auto why = add_variables(w, src)) {
      return Refusal{lineno, *why};
    }
  }
  return std::nullopt;
}

int total_width(const Source& src) {
  int total = 0;
  for (const Var& v : src.vars) total += v.width;
  return total;
}

// The limits of the whole record, and the B variable and block size every T variable needs.
std::optional<std::string> check_record(const Source& src) {
  if (static_cast<int>(src.vars.size()) > kMaxVariables) return "more than 1500 variables";
  if (total_width(src) > kMaxWidth) return "the record is wider than 10000 bytes";
  for (std::size_t i = 0; i < src.vars.size(); ++i)
    if (src.vars[i].type == 6) {
      if (i + 1 == src.vars.size() || src.vars[i + 1].type != 4)
        return "a T variable must be followed by a B variable (its block count)";
      if (!src.tblock_given) return "a T variable needs a text-block size";
    }
  return std::nullopt;
}

// The .DEF bytes: N, W, the PARLIT entries, the text block size.
std::vector<std::uint8_t> encode(const Source& src) {
  std::vector<std::uint8_t> out;
  auto u16 = [&](int v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
  };
  u16(static_cast<int>(src.vars.size()));
  u16(total_width(src));
  int offset = 1;
  for (const Var& v : src.vars) {
    out.push_back(static_cast<std::uint8_t>(v.type));
    out.push_back(static_cast<std::uint8_t>(v.width));
    out.push_back(static_cast<std::uint8_t>(v.length));
    out.push_back(static_cast<std::uint8_t>(v.decimals));
    u16(offset);  // ignored by the reader, kept as it computes it
    offset += v.width;
    out.push_back(static_cast<std::uint8_t>(v.name.size()));
    for (std::size_t k = 0; k < 8; ++k)
      out.push_back(k < v.name.size() ? static_cast<std::uint8_t>(v.name[k]) : 0);
  }
  u16(src.tblock);
  return out;
}

// Written beside the output and renamed over it, so a failed build leaves no half file.
bool write_whole(const std::string& dst, const std::vector<std::uint8_t>& bytes) {
  const std::string tmp = dst + ".tmp";
  {
    std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
    o.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!o) return false;
  }
  return std::rename(tmp.c_str(), dst.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: defc SOURCE OUTPUT.DEF\n";
    return 2;
  }
  const std::string src_name = argv[1];
  const std::string dst = argv[2];
  std::ifstream in(src_name, std::ios::binary);
  if (!in) {
    std::cerr << src_name << ": cannot read\n";
    return 1;
  }
  Source src;
  std::optional<Refusal> refusal = read_source(in, src);
  if (!refusal)
    if (auto why = check_record(src)) refusal = Refusal{0, *why};
  if (refusal) {
    std::cerr << src_name << ":" << refusal->line << ": " << refusal->why << "\n";
    return 1;
  }
  if (!write_whole(dst, encode(src))) {
    std::cerr << dst << ": cannot write\n";
    return 1;
  }
  return 0;
}
