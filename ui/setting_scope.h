// Toolkit settings changed for the lifetime of a scope and given back as they were found, so
// that a screen leaves the settings to the next one as it found them:
//
//   ui::SettingScope bar(ui::toolkit().KEY_BAR_TEXT, std::string("Помощь//Выход"_cp));
//   ui::ListSettingsScope list({.number_column = false, .search_mode = true});
//
// Scopes of one setting nest: each gives back what the one before it had set.
#pragma once

#include <utility>

#include "ui/toolkit.h"

namespace ui {

// One setting (or hook) of the toolkit set to a value; the value found is put back at the end.
template <class T>
class SettingScope {
 public:
  SettingScope(T& setting, T value) : setting_(setting), previous_(std::move(setting)) {
    setting_ = std::move(value);
  }
  // The setting kept as it is now, to be put back whatever is set meanwhile.
  explicit SettingScope(T& setting) : SettingScope(setting, T(setting)) {}
  ~SettingScope() { setting_ = std::move(previous_); }
  SettingScope(const SettingScope&) = delete;
  SettingScope& operator=(const SettingScope&) = delete;

  // The value the setting had before this scope.
  const T& previous() const { return previous_; }

 private:
  T& setting_;
  T previous_;
};

// The settings a list runs with; the defaults are the toolkit's values at start.
struct ListSettings {
  bool number_column = true;  // NUMBER_COLUMN: each row begins with its position number
  bool search_mode = false;   // SEARCH_MODE: typing searches (CHOOSE_LIST)
  bool transient_bar = true;  // TRANSIENT_BAR: the highlight goes when the list ends
};

// The three list settings of the installed toolkit for the lifetime of the scope.
class ListSettingsScope {
 public:
  explicit ListSettingsScope(const ListSettings& s)
      : number_column_(toolkit().NUMBER_COLUMN, s.number_column),
        search_mode_(toolkit().SEARCH_MODE, s.search_mode),
        transient_bar_(toolkit().TRANSIENT_BAR, s.transient_bar) {}

 private:
  SettingScope<bool> number_column_, search_mode_, transient_bar_;
};

}  // namespace ui
