#include "db/descriptor.h"

#include <algorithm>
#include <string>
#include <vector>

#include "db/errors.h"
#include "platform/cp866.h"
#include "support/file_access.h"

namespace db {
namespace {

// The value is signed: bytes FF FF give -1, which the range check in parse_descriptor refuses.
std::int16_t get_i16(const std::uint8_t* p) { return static_cast<std::int16_t>(p[0] | (p[1] << 8)); }

}  // namespace

Parlit Parlit::decode(const std::uint8_t* e) {
  Parlit p;
  p.type = e[0];
  p.width = e[1];
  p.length = e[2];
  p.decimals = e[3];
  p.offset = static_cast<std::uint16_t>(e[4] | (e[5] << 8));
  // A length byte above the field's 8 characters is damage; the name keeps what fits.
  const int n = std::min<int>(e[6], 8);
  p.name.assign(reinterpret_cast<const char*>(e + 7), n);
  return p;
}

void Parlit::encode(std::uint8_t* e) const {
  e[0] = type;
  e[1] = width;
  e[2] = length;
  e[3] = decimals;
  e[4] = static_cast<std::uint8_t>(offset);
  e[5] = static_cast<std::uint8_t>(offset >> 8);
  const std::size_t n = std::min<std::size_t>(name.size(), 8);
  e[6] = static_cast<std::uint8_t>(n);
  // All 8 name bytes are cleared first, so a shorter name leaves no old bytes after it.
  std::fill(e + 7, e + 15, 0);
  std::copy(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(n), e + 7);
}

bool parse_descriptor(DBFILE& f, std::span<const std::uint8_t> bytes, std::string_view path) {
  const std::string def_path = std::string(path) + ".DEF";
  if (bytes.size() < 4) return fail(std::string("ОШИБКА 1 ЧТЕНИЯ "_cp) + def_path);
  const int n = get_i16(bytes.data());
  const int w = get_i16(bytes.data() + 2);
  if (n < 0 || n > kMaxVariables || w < 0 || w > kMaxLitLen)
    return fail(std::string("ФАЙЛ "_cp) + def_path + std::string(" ИСПОРЧЕН (1)"_cp));

  support::Area parlit =
      support::GET_AREA(static_cast<std::uint16_t>(kParlitSize * n), " PARLIT OF " + f.DEFNAME);
  if (n > 0 && parlit.empty()) return false;  // the shortage has been reported
  support::Area buffer = support::GET_ZERO_AREA(static_cast<std::uint16_t>(w + 1), "BUFFER OF " + f.DEFNAME);
  if (buffer.empty()) return false;

  const std::string read_error = std::string("Ошибка чтения файла "_cp) + def_path;
  std::vector<Parlit> variables;
  variables.reserve(static_cast<std::size_t>(n));
  int nlit = 0;
  int litlen = 0;
  std::size_t at = 4;
  for (int i = 0; i < n; ++i) {
    if (bytes.size() - at < kParlitSize) return fail(read_error);
    Parlit p = Parlit::decode(bytes.data() + at);
    at += kParlitSize;
    if (nlit == kMaxVariables) return fail(std::string("МНОГО ПЕРЕМЕННЫХ НА :"_cp) + p.name);
    p.offset = static_cast<std::uint16_t>(litlen + 1);
    p.encode(parlit.data() + kParlitSize * nlit);
    variables.push_back(p);
    ++nlit;
    litlen += p.width;
    if (litlen > kMaxLitLen) return fail(std::string("ПЕРЕПОЛНЕНИЕ БУФЕРА НА:"_cp) + p.name);
  }
  if (bytes.size() - at < 2) return fail(read_error);
  const std::uint16_t tblock = static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
  if (nlit != n || litlen != w)
    return fail(std::string("ФАЙЛ "_cp) + def_path + std::string(" ИСПОРЧЕН (2)"_cp));

  f.PARLIT = std::move(parlit);
  f.variables = std::move(variables);
  f.BUFFER = std::move(buffer);
  f.NLIT = static_cast<std::uint16_t>(nlit);
  f.LITLEN = static_cast<std::uint16_t>(litlen);
  f.RECLEN = static_cast<std::uint16_t>(litlen + 1);
  f.TBLOCK = tblock;
  return true;
}

bool read_descriptor(DBFILE& f) {
  support::DosFile file;
  const std::string name = f.DEFNAME + ".DEF";
  if (file.assign_and_reset_for_reading(name, 1) != platform::dos::kOk)
    return fail(std::string("Нет описателя для "_cp) + f.DEFNAME);
  // Only the fields are read: the header, at most 1500 entries and the block size.
  std::vector<std::uint8_t> bytes(4 + kParlitSize * kMaxVariables + 2);
  std::size_t done = 0;
  std::size_t total = 0;
  // A read may bring fewer bytes than asked for, so the loop goes on until the buffer is full, a
  // read fails or nothing more comes.
  while (total < bytes.size()) {
    if (file.read_records(bytes.data() + total, bytes.size() - total, done) != platform::dos::kOk ||
        done == 0)
      break;
    total += done;
  }
  file.close();
  // Cut to what was read, so that the parser's length checks refuse a file that ends early.
  bytes.resize(total);
  return parse_descriptor(f, bytes, f.DEFNAME);
}

}  // namespace db
