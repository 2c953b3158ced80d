#include "db/record_image.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "db/variables.h"

namespace db {

using namespace internal;

namespace {

// The entries of f's variable table, NLIT of them.
std::span<const std::uint8_t> variable_table(const DBFILE& f) {
  return f.PARLIT.bytes().first(std::min<std::size_t>(f.PARLIT.size(), std::size_t{f.NLIT} * kParlitSize));
}

}  // namespace

RecordImage::RecordImage(const DBFILE& f)
    : parlit_(std::make_shared<const std::vector<std::uint8_t>>(variable_table(f).begin(),
                                                                variable_table(f).end())),
      bytes_(f.BUFFER.bytes().begin(), f.BUFFER.bytes().end()) {}

int RecordImage::variable_count() const {
  return parlit_ ? static_cast<int>(parlit_->size() / kParlitSize) : 0;
}

Parlit RecordImage::var(int ilit) const {
  if (ilit < 1 || ilit > variable_count()) return {};
  const Parlit p = Parlit::decode(parlit_->data() + static_cast<std::size_t>(ilit - 1) * kParlitSize);
  // A table that does not match the bytes (it cannot, taken from one file) names no variable.
  if (p.offset + p.width > bytes_.size()) return {};
  return p;
}

bool RecordImage::fits(const DBFILE& f) const {
  return parlit_ && bytes_.size() == f.BUFFER.size() && std::ranges::equal(*parlit_, variable_table(f));
}

bool RecordImage::put_into(DBFILE& f) const {
  if (!fits(f)) return false;
  std::copy(bytes_.begin(), bytes_.end(), f.record());
  return true;
}

bool RecordImage::same_layout(const RecordImage& other) const {
  if (!parlit_ || !other.parlit_) return !parlit_ && !other.parlit_;
  return bytes_.size() == other.bytes_.size() && (parlit_ == other.parlit_ || *parlit_ == *other.parlit_);
}

// Each access reads the variable's entry once; an entry of width 0 names no variable.

long RecordImage::get_int(int ilit) const {
  const Parlit p = var(ilit);
  return p.width ? read_int(bytes_.data(), p) : 0;
}

void RecordImage::put_int(int ilit, long v) {
  if (const Parlit p = var(ilit); p.width) write_int(bytes_.data(), p, v);
}

std::string RecordImage::get_str(int ilit) const {
  const Parlit p = var(ilit);
  return p.width ? read_string(bytes_.data(), p) : "";
}

void RecordImage::put_str(int ilit, std::string_view s) {
  if (const Parlit p = var(ilit); p.width) write_string(bytes_.data(), p, s);
}

double RecordImage::get_real(int ilit) const {
  const Parlit p = var(ilit);
  return p.width ? read_real(bytes_.data(), p) : 0;
}

void RecordImage::put_real(int ilit, double v) {
  if (const Parlit p = var(ilit); p.width) write_real(bytes_.data(), p, v);
}

std::string RecordImage::value(int ilit) const {
  const Parlit p = var(ilit);
  if (p.width == 0) return {};
  if (p.type == kTypeS) return read_string(bytes_.data(), p);
  return std::string(reinterpret_cast<const char*>(bytes_.data() + p.offset), p.width);
}

void RecordImage::take_value(int ilit, const RecordImage& from) {
  const Parlit p = var(ilit);
  if (p.width == 0 || !same_layout(from)) return;
  if (p.type == kTypeS)
    write_string(bytes_.data(), p, read_string(from.bytes_.data(), p));
  else
    std::memcpy(bytes_.data() + p.offset, from.bytes_.data() + p.offset, p.width);
}

bool same_values(const RecordImage& a, const RecordImage& b) {
  if (!a.same_layout(b)) return false;
  for (int i = 1; i <= a.variable_count(); ++i)
    if (a.value(i) != b.value(i)) return false;
  return true;
}

}  // namespace db
