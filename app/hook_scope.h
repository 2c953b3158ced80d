// Sets one of the toolkit's hooks (time_over, on_interrupt) or a program-wide setting
// (KEY_BAR_TEXT, SPLIT_TRIM) for the lifetime of a scope and puts back what it found, so that
// what one screen sets never stays for the next: the scope of ui/setting_scope.h.
#pragma once

#include "ui/setting_scope.h"

namespace app {

template <class Hook>
using HookScope = ui::SettingScope<Hook>;

template <class Setting>
using SettingScope = ui::SettingScope<Setting>;

}  // namespace app
