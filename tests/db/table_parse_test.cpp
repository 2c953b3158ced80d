// The field syntax of one template line, one row per line written.
#include "db/table_parse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp866.h"

namespace {

// A field as "NAME kK wW.D cC" with " ro" (display-only), " label", " *N", or "NAME BAD".
std::string describe(const db::WrittenField& w) {
  const std::string name = platform::cp866_to_utf8(w.name);
  if (w.bad) return name + " BAD";
  const db::TableField& f = w.field;
  std::string s = name + " k" + std::to_string(f.kind) + " w" + std::to_string(f.width) + "." +
                  std::to_string(f.decimals) + " c" + std::to_string(f.column);
  if (f.display_only) s += " ro";
  if (!f.prefix_form) s += " label";
  if (w.repeat > 1) s += " *" + std::to_string(w.repeat);
  return s;
}

TEST(TableParse, FieldsOfALine) {
  const struct {
    const char* line;  // UTF-8
    std::vector<std::string> fields;
  } cases[] = {
      // The topics of a subject: a display-only string of the prefix's width standing on the
      // prefix, then two fields that take everything from their variables and stand on the
      // blank before their "#".
      {" 25~SN                     #MKH #MKQ", {"SN k2 w25.0 c2 ro", "MKH k8 w0.0 c27", "MKQ k8 w0.0 c32"}},
      {" #KN", {"KN k8 w0.0 c1"}},
      {"#KN", {"KN k8 w0.0 c1"}},          // at the line's start it stands on its "#"
      {"|#KN", {" k4 w3.0 c2 ro label"}},  // an empty label (the name binds to nothing)
      // After a rule or any other character it stands on its start character too.
      {"│#PS│.#B x@KN", {"PS k8 w0.0 c2", "B k8 w0.0 c7", "KN k7 w0.0 c11"}},
      // Label forms: the field is its spec, the label stays in front as the caption.
      {"FIO|~~~~~~", {"FIO k2 w6.0 c5 ro label"}},
      {"SUM:###.##", {"SUM k1 w6.2 c5 label"}},
      {"DT:##.##.##", {"DT k3 w8.0 c4 label"}},
      {"DT:#..", {"DT k3 w8.0 c4 label"}},  // two points make a date of 8 columns
      {"N:### n:### Н:### н:###",
       {"N k0 w3.0 c3 label", "N k4 w3.0 c9 label", "Н k0 w3.0 c15 label", "Н k4 w3.0 c21 label"}},
      {"A:## B:#### C:##### D:$$$$",
       {"A k4 w2.0 c3 label", "B k0 w4.0 c8 label", "C k1 w5.0 c15 label", "D k0 w4.0 c23 ro label"}},
      {"Имя:___ X:@@@ Y:&&& Z:[ ]",
       {"ИМЯ k2 w3.0 c5 label", "X k7 w3.0 c11 label", "Y k0 w3.0 c17 label", "Z k0 w1.0 c23 label"}},
      // Numeric prefixes: width and decimals from the digits, the field on the first digit.
      {"62#SMQ 4#SQ 3#SMP 3#smp 5#X 2#Y",
       {"SMQ k1 w6.2 c1", "SQ k0 w4.0 c8", "SMP k0 w3.0 c13", "SMP k4 w3.0 c19", "X k1 w5.0 c25",
        "Y k4 w2.0 c29"}},
      {"12$VNAZV 8_SFN", {"VNAZV k1 w1.2 c1 ro", "SFN k2 w8.0 c10"}},
      {"10.5&TXT 3&MEMO", {"TXT k6 w5.10 c1", "MEMO k6 w3.0 c10"}},
      {"x4@MKC", {"MKC k7 w4.0 c2"}},
      {" @MKC:", {"MKC k7 w0.0 c1"}},
      // Brackets: a piece of template text unless a variable has the name.
      {"  [ Записать ]  { Выход }", {" k8 w0.0 c2", " k8 w0.0 c16"}},
      {"[OK]", {"OK k8 w0.0 c1"}},
      // Repeats.
      {" #PTR*10 #A* $B*2", {"PTR k8 w0.0 c1 *10", "A k8 w0.0 c9", "B k8 w0.0 c13 ro *2"}},
      {"X:~~~*3", {"X k2 w3.0 c3 ro label *3"}},
      // Malformed fields are reported and the scan goes on after them.
      {" #ABCDEFGHI #KN", {"ABCDEFGHI BAD", "KN k8 w0.0 c12"}},
      {"ABCDEFGHI:###", {"ABCDEFGHI BAD"}},
      {" #A.B #C#D", {"A.B BAD", "C#D BAD"}},
      {"1.2#X 2*3#Y 2560#Z 300~W 256~V 26~U",
       {"X BAD", "Y BAD", "Z BAD", "W BAD", "V BAD", "U k2 w26.0 c32 ro"}},
      {".5&X 1.2.3&Y 1.&Z", {"X BAD", "Y BAD", "Z k8 w0.0 c16"}},
      {" #A*0 #B*1000", {"A BAD", "B BAD"}},
      {"no fields here: 12.5 * 3", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> got;
    const std::string cp = platform::utf8_to_cp866(c.line);
    for (const auto& w : db::parse_template_line(cp, 3)) {
      EXPECT_EQ(w.field.line, 3);
      got.push_back(describe(w));
    }
    EXPECT_EQ(got, c.fields);
  }
}

TEST(TableParse, RepeatNamesAreNumberedAndCutToEight) {
  EXPECT_EQ(db::repeat_name("PTR", 10, 10), "PTR10");
  EXPECT_EQ(db::repeat_name("PTR", 1, 1), "PTR");
  EXPECT_EQ(db::repeat_name("ABCDEFG", 12, 12), "ABCDEFG1");
  EXPECT_EQ(db::repeat_name("ABCDEFGH", 2, 3), "ABCDEFGH");
}

}  // namespace
