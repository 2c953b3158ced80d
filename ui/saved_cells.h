// The cells of one screen row under a field, kept while an editor draws over them and put
// back when it is left (on every path: the destructor restores them).
#pragma once

#include <cstdint>
#include <vector>

namespace ui {

class SavedCells {
 public:
  // Cells x..x + width - 1 of row y (absolute, 1-based).
  SavedCells(int x, int y, int width);
  ~SavedCells();
  SavedCells(const SavedCells&) = delete;
  SavedCells& operator=(const SavedCells&) = delete;

 private:
  struct Cell {
    std::uint8_t ch, attr;
  };
  int x_, y_;
  std::vector<Cell> cells_;
};

}  // namespace ui
