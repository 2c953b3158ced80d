// Sets one of the toolkit's hooks (time_over, on_interrupt) for the lifetime of a scope and
// puts back the one it found; SettingScope does the same for a program-wide setting
// (KEY_BAR_TEXT, SPLIT_TRIM), so that what one screen sets never stays for the next.
#pragma once

#include <utility>

namespace app {

template <class Hook>
class HookScope {
 public:
  HookScope(Hook& slot, Hook hook) : slot_(slot), previous_(std::move(slot)) { slot_ = std::move(hook); }
  ~HookScope() { slot_ = std::move(previous_); }
  HookScope(const HookScope&) = delete;
  HookScope& operator=(const HookScope&) = delete;

  // The hook that was set before this scope.
  const Hook& previous() const { return previous_; }

 private:
  Hook& slot_;
  Hook previous_;
};

template <class Setting>
using SettingScope = HookScope<Setting>;

}  // namespace app
