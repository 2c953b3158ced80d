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
    case 0: case 3: case 5: case 6: case 7: return 2;  // I D C T H
    case 1: return 6;                                    // R
    case 4: return 1;                                    // B
    default: return 0;                                   // S U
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: defc SOURCE OUTPUT.DEF\n";
    return 2;
  }
  const std::string src = argv[1];
  std::ifstream in(src, std::ios::binary);
  if (!in) {
    std::cerr << src << ": cannot read\n";
    return 1;
  }
  std::vector<Var> vars;
  std::set<std::string> names;
  int tblock = 0;
  bool tblock_given = false;
  std::string line;
  int lineno = 0;
  auto refuse = [&](const std::string& why) {
    std::cerr << src << ":" << lineno << ": " << why << "\n";
    return 1;
  };
  while (std::getline(in, line)) {
    ++lineno;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string x; words >> x;) w.push_back(x);
    if (w.empty()) continue;
    if (w[0] == "text-block") {
      if (w.size() != 2 || !parse_int(w[1], 1, 65535, tblock)) return refuse("text-block needs a size of 1..65535 bytes");
      tblock_given = true;
      continue;
    }
    if (w.size() < 4 || w.size() > 5) return refuse("expected NAME TYPE WIDTH LENGTH [DECIMALS]");
    Var v;
    if (w[1].size() != 1 || kLetters.find(w[1][0]) == std::string_view::npos)
      return refuse("type must be one of IRSDBCTHU, not \"" + w[1] + "\"");
    v.type = static_cast<int>(kLetters.find(w[1][0]));
    if (!parse_int(w[2], 1, 255, v.width)) return refuse("width must be 1..255");
    if (!parse_int(w[3], 0, 255, v.length)) return refuse("display length must be 0..255");
    if (w.size() == 5 && !parse_int(w[4], 0, 255, v.decimals)) return refuse("decimals must be 0..255");
    if (int fw = fixed_width(v.type); fw && v.width != fw)
      return refuse("a " + w[1] + " variable is " + std::to_string(fw) + " bytes wide");
    if (v.type == 2 && v.width != v.length + 1)
      return refuse("a string's width is its length + 1 (" + std::to_string(v.length + 1) + ")");
    int repeat = 1;
    std::string base = w[0];
    if (auto star = base.find('*'); star != std::string::npos) {
      if (!parse_int(base.substr(star + 1), 1, 99, repeat)) return refuse("BASE*N needs N of 1..99");
      base.erase(star);
    }
    const std::string cp = platform::utf8_to_cp866(base, '\x7F');
    for (int k = 1; k <= repeat; ++k) {
      Var each = v;
      each.name = repeat > 1 ? cp + std::to_string(k) : cp;
      if (!name_ok(each.name)) return refuse("bad variable name \"" + w[0] + "\" (1..8 characters of CP866, no blanks or / \\ * #)");
      if (!names.insert(each.name).second) return refuse("variable " + w[0] + " declared twice");
      vars.push_back(each);
    }
  }
  lineno = 0;
  int total = 0;
  for (const Var& v : vars) total += v.width;
  if (static_cast<int>(vars.size()) > kMaxVariables) return refuse("more than 1500 variables");
  if (total > kMaxWidth) return refuse("the record is wider than 10000 bytes");
  for (std::size_t i = 0; i < vars.size(); ++i)
    if (vars[i].type == 6) {
      if (i + 1 == vars.size() || vars[i + 1].type != 4)
        return refuse("a T variable must be followed by a B variable (its block count)");
      if (!tblock_given) return refuse("a T variable needs a text-block size");
    }

  std::vector<std::uint8_t> out;
  auto u16 = [&](int v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
  };
  u16(static_cast<int>(vars.size()));
  u16(total);
  int offset = 1;
  for (const Var& v : vars) {
    out.push_back(static_cast<std::uint8_t>(v.type));
    out.push_back(static_cast<std::uint8_t>(v.width));
    out.push_back(static_cast<std::uint8_t>(v.length));
    out.push_back(static_cast<std::uint8_t>(v.decimals));
    u16(offset);  // ignored by the reader, kept as it computes it
    offset += v.width;
    out.push_back(static_cast<std::uint8_t>(v.name.size()));
    for (std::size_t k = 0; k < 8; ++k) out.push_back(k < v.name.size() ? static_cast<std::uint8_t>(v.name[k]) : 0);
  }
  u16(tblock);

  const std::string dst = argv[2];
  const std::string tmp = dst + ".tmp";
  {
    std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
    o.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!o) {
      std::cerr << dst << ": cannot write\n";
      return 1;
    }
  }
  if (std::rename(tmp.c_str(), dst.c_str()) != 0) {
    std::cerr << dst << ": cannot write\n";
    return 1;
  }
  return 0;
}
