#include "tests/harness/calc_reader.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "tests/harness/scratch_dir.h"

namespace harness {
namespace {

constexpr int kMaxRepeat = 1024;

std::string read_all(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The value of an attribute in a start tag; empty when it has none.
std::string attribute(std::string_view tag, std::string_view name) {
  const std::string key = " " + std::string(name) + "=\"";
  const std::size_t at = tag.find(key);
  if (at == std::string_view::npos) return {};
  const std::size_t from = at + key.size();
  return std::string(tag.substr(from, tag.find('"', from) - from));
}

int repeat(std::string_view tag, std::string_view name) {
  const std::string r = attribute(tag, name);
  const int n = r.empty() ? 1 : std::atoi(r.c_str());
  return std::max(1, std::min(n, kMaxRepeat));
}

std::string unescaped(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '&') {
      out += s[i];
      continue;
    }
    const std::size_t end = s.find(';', i);
    const std::string_view entity = s.substr(i + 1, end - i - 1);
    if (entity == "amp") out += '&';
    else if (entity == "lt") out += '<';
    else if (entity == "gt") out += '>';
    else if (entity == "quot") out += '"';
    else if (entity == "apos") out += '\'';
    else out += "&" + std::string(entity) + ";";
    i = end;
  }
  return out;
}

// The shown text of a cell's content: its paragraphs, with the spaces and line breaks that
// ODF writes as elements.
std::string cell_text(std::string_view content) {
  std::string out;
  bool first_paragraph = true;
  bool in_paragraph = false;  // the blanks that indent the elements are no text
  for (std::size_t i = 0; i < content.size();) {
    if (content[i] != '<') {
      const std::size_t next = content.find('<', i);
      if (in_paragraph) out += unescaped(content.substr(i, next - i));
      i = next == std::string_view::npos ? content.size() : next;
      continue;
    }
    const std::size_t close = content.find('>', i);
    const std::string_view tag = content.substr(i, close - i + 1);
    if (tag.starts_with("<text:p")) {
      if (!first_paragraph) out += '\n';
      first_paragraph = false;
      in_paragraph = !tag.ends_with("/>");
    } else if (tag.starts_with("</text:p")) {
      in_paragraph = false;
    } else if (tag.starts_with("<text:s")) {
      out += std::string(static_cast<std::size_t>(repeat(tag, "text:c")), ' ');
    } else if (tag.starts_with("<text:line-break")) {
      out += '\n';
    } else if (tag.starts_with("<text:tab")) {
      out += '\t';
    }
    i = close + 1;
  }
  return out;
}

template <class T>
void trim_back(std::vector<T>& v, auto empty) {
  while (!v.empty() && empty(v.back())) v.pop_back();
}

}  // namespace

std::filesystem::path soffice_program() {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const std::filesystem::path p = std::filesystem::path(dir) / "soffice";
    std::error_code ec;
    if (!dir.empty() && std::filesystem::is_regular_file(p, ec)) return p;
  }
  return {};
}

std::optional<CalcRows> open_in_calc(const std::filesystem::path& csv, const std::string& filter_options,
                                     const std::string& locale, std::string& error) {
  const std::filesystem::path soffice = soffice_program();
  if (soffice.empty()) {
    error = "soffice is not installed";
    return std::nullopt;
  }
  // A profile of its own: soffice instances of tests that run at once never share one.
  const ScratchDir work("zul-calc-");
  // Under a name of plain letters: soffice reads a name beyond ASCII only in a locale that the
  // system has installed, and the user's locale may be missing from a test machine.
  const std::filesystem::path copy = work.path() / "table.csv";
  std::error_code ec;
  std::filesystem::copy_file(csv, copy, ec);
  if (ec) {
    error = "cannot copy " + csv.string() + ": " + ec.message();
    return std::nullopt;
  }
  const std::filesystem::path out = work.path() / "out";
  const std::filesystem::path log = work.path() / "soffice.log";
  const std::string command = "env LC_ALL=" + locale + " LANG=" + locale + " timeout 180 '" + soffice.string() +
                              "' -env:UserInstallation=file://" + (work.path() / "profile").string() +
                              " --headless --norestore --infilter='CSV:" + filter_options +
                              "' --convert-to fods --outdir '" + out.string() + "' '" + copy.string() + "' >'" +
                              log.string() + "' 2>&1 </dev/null";
  const int status = std::system(command.c_str());
  const std::filesystem::path fods = out / "table.fods";
  if (status != 0 || !std::filesystem::exists(fods)) {
    error = "soffice failed (" + std::to_string(status) + "): " + read_all(log);
    return std::nullopt;
  }
  return fods_cells(read_all(fods));
}

CalcRows fods_cells(const std::string& fods) {
  CalcRows rows;
  const std::size_t table = fods.find("<table:table ");
  if (table == std::string::npos) return rows;
  const std::size_t table_end = fods.find("</table:table>", table);
  std::size_t at = table;
  for (;;) {
    std::size_t row = fods.find("<table:table-row", at);
    // Not a <table:table-rows> or <table:table-row-group> around the rows.
    while (row != std::string::npos && std::string_view(" >/").find(fods[row + 16]) == std::string_view::npos)
      row = fods.find("<table:table-row", row + 16);
    if (row == std::string::npos || row > table_end) break;
    const std::size_t row_tag_end = fods.find('>', row);
    const std::string_view row_tag(fods.data() + row, row_tag_end - row + 1);
    std::size_t row_end = row_tag_end + 1;
    std::vector<CalcCell> cells;
    if (!row_tag.ends_with("/>")) {
      row_end = fods.find("</table:table-row>", row_tag_end);
      std::size_t c = row_tag_end;
      for (;;) {
        const std::size_t cell = fods.find("<table:", c);
        if (cell == std::string::npos || cell >= row_end) break;
        const std::size_t tag_end = fods.find('>', cell);
        const std::string_view tag(fods.data() + cell, tag_end - cell + 1);
        const bool covered = tag.starts_with("<table:covered-table-cell");
        if (!tag.starts_with("<table:table-cell") && !covered) {
          c = tag_end;
          continue;
        }
        CalcCell value;
        value.type = attribute(tag, "office:value-type");
        value.value = value.type == "date" ? attribute(tag, "office:date-value") : attribute(tag, "office:value");
        c = tag_end + 1;
        if (!tag.ends_with("/>")) {
          const std::string close = covered ? "</table:covered-table-cell>" : "</table:table-cell>";
          const std::size_t content_end = fods.find(close, c);
          value.text = cell_text(std::string_view(fods).substr(c, content_end - c));
          c = content_end + close.size();
        }
        for (int k = repeat(tag, "table:number-columns-repeated"); k > 0; --k) cells.push_back(value);
      }
      trim_back(cells, [](const CalcCell& cell) { return cell.type.empty() && cell.text.empty(); });
    }
    for (int k = repeat(row_tag, "table:number-rows-repeated"); k > 0; --k) rows.push_back(cells);
    at = row_end;
  }
  trim_back(rows, [](const std::vector<CalcCell>& r) { return r.empty(); });
  return rows;
}

}  // namespace harness
