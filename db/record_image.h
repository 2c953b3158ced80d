// One record as a value: its bytes as a file's buffer holds them (byte 0 the deletion mark,
// then the variables at their PARLIT offsets in their raw form, variables.h) with the variable
// table of the file it was taken from, so that it reads and writes its variables wherever it
// travels, through the same handles as the buffer (d.pers_vars.P3.get(image)). The buffer is
// where a record is read from the file and written to it; an image is where the application
// keeps one between the two.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/dbfile.h"

namespace db {

class RecordImage {
 public:
  // No record: no variables and no bytes.
  RecordImage() = default;
  // The record in f's buffer as it is now (unsaved changes included).
  explicit RecordImage(const DBFILE& f);

  bool empty() const { return bytes_.empty(); }
  int variable_count() const;
  // The variable table entry of variable ilit (1..variable_count(); another number gives an
  // entry of width 0, which reads as 0 or "" and takes no write).
  Parlit var(int ilit) const;
  // Whether the image was taken from a file of f's layout (the same variable table and record
  // length), so that it may go into f's buffer.
  bool fits(const DBFILE& f) const;

  // The image into f's buffer, whole; false, and the buffer left, when it does not fit f.
  bool put_into(DBFILE& f) const;

  // Typed access as the buffer's (get_int, put_int … of variables.h), by the same rules; a
  // number outside 1..variable_count() reads as 0 or "" and writes nothing.
  long get_int(int ilit) const;
  void put_int(int ilit, long v);
  std::string get_str(int ilit) const;
  void put_str(int ilit, std::string_view s);
  double get_real(int ilit) const;
  void put_real(int ilit, double v);

  // Variable ilit as a value that compares equal exactly when the variable's values are
  // equal: a text as its characters, any other as its bytes.
  std::string value(int ilit) const;
  // Variable ilit given the value it holds in `from`, an image of the same layout (of another
  // layout, nothing changes).
  void take_value(int ilit, const RecordImage& from);
  bool same_layout(const RecordImage& other) const;

 private:
  std::shared_ptr<const std::vector<std::uint8_t>> parlit_;  // NLIT entries of kParlitSize
  std::vector<std::uint8_t> bytes_;
};

// Whether a and b are of one layout and hold the same value in every variable (the deletion
// mark aside). Two empty images do.
bool same_values(const RecordImage& a, const RecordImage& b);

}  // namespace db
