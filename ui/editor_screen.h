// What the screen routines of the editors share: the toolkit settings as the editing
// models take them, the cursor of an editing, and one key read.
#pragma once

#include <cstdint>

#include "platform/keys.h"
#include "ui/line_editor.h"

namespace ui {

// The editor settings of the installed toolkit, and back (Ins and Alt-F change them).
EditorSettings editor_settings();
void keep_editor_settings(const EditorSettings& settings);

// The cursor at absolute (x, y), in the start-up shape while inserting, a full block while
// overwriting.
void show_editor_cursor(int x, int y);
// Only the shape, by the insert mode.
void set_editor_cursor_shape();

// One key by GET_KEY (code 0, not extended: the test's time is over).
platform::Key read_editor_key();

// One key applied to a model through the toolkit's settings: Model::apply(key, settings).
template <class Model>
auto apply_key(Model& model, platform::Key key) {
  EditorSettings settings = editor_settings();
  const auto step = model.apply(key, settings);
  keep_editor_settings(settings);
  return step;
}

}  // namespace ui
