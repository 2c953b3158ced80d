/*
 * Constructing a SavedCells copies the characters and attributes of a run of screen cells and
 * destroying it writes them back, so its scope must enclose the drawing it undoes.
 */
#include "ui/saved_cells.h"

#include "platform/platform.h"

namespace ui {

SavedCells::SavedCells(int x, int y, int width) : x_(x), y_(y) {
  const platform::TextScreen& s = platform::current().screen;
  for (int i = 0; i < width; ++i) cells_.push_back({s.char_at(x + i, y), s.attr_at(x + i, y)});
}

SavedCells::~SavedCells() {
  platform::TextScreen& s = platform::current().screen;
  for (std::size_t i = 0; i < cells_.size(); ++i)
    s.put_cell(x_ + static_cast<int>(i), y_, cells_[i].ch, cells_[i].attr);
}

}  // namespace ui
