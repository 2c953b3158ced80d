/*
 * Splits the header text and lays it over an 80-cell line, as one centred title or as a heading
 * per template field, widening the list where the text needs it. The line keeps its 80 cells while
 * pieces are placed and is cut to the final width at the end, because the last heading can still
 * widen the box.
 */
#include "ui/list_header.h"

#include <algorithm>

#include "support/split.h"
#include "support/strings.h"

namespace ui {
namespace {

constexpr char kLine = '\xC4';  // ─
constexpr int kPieceLength = 78;
constexpr int kLastColumn = 78;  // a heading ends by this column

}  // namespace

ListHeader build_list_header(std::string_view header, const std::vector<HeadingField>& fields,
                             int number_width, int width) {
  // At least one piece is allowed, so a table without fields can still carry a title.
  const int max_pieces = std::max<int>(1, static_cast<int>(fields.size()));
  std::vector<std::string> pieces = support::dyn_pieces(header, support::kItemSeparator, max_pieces);
  for (std::string& p : pieces) p.resize(std::min<std::size_t>(p.size(), kPieceLength));

  ListHeader h;
  std::string line(80, kLine);
  if (pieces.size() > 1) {
    h.column_headings = true;
    h.headings.resize(fields.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const HeadingField& f = fields[i];
      int length = static_cast<int>(pieces[i].size());
      int start = number_width + f.column;
      // Puts the heading's last character over the field's last: column 10, width 6, number width
      // 4 and a 3-character piece give start 17, ending at 19.
      if (f.numeric) start = std::max(1, f.column + number_width + f.width - length);
      length = std::min(length, kLastColumn - start + 1);
      // Skips an empty piece and one that would start past column 78; its entry stays {0, 0}, and
      // if it is the last piece the width is not widened.
      if (length <= 0) continue;
      if (start > 1) line[static_cast<std::size_t>(start - 2)] = ' ';
      line.replace(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length), pieces[i], 0,
                   static_cast<std::size_t>(length));
      line[static_cast<std::size_t>(start - 1 + length)] = ' ';
      h.headings[i] = {start, length};
      if (i + 1 == pieces.size()) width = std::max(width, start + length + 1);
    }
  } else if (!pieces.empty() && !pieces[0].empty()) {
    const int length = static_cast<int>(pieces[0].size());
    width = std::max(width, length + 1);
    // With width 20 and a 5-character title, start is 8 and the title fills columns 8 to 12.
    const int start = (width - length) / 2 + 1;
    line.replace(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length), pieces[0]);
  }
  h.width = width;
  line.resize(static_cast<std::size_t>(std::clamp(width, 0, 80)));
  h.line = std::move(line);
  return h;
}

}  // namespace ui
