// Process-wide state objects (the platform, the toolkit, the databases ...) are created at
// start-up, and afresh by each test, and installed for the lifetime of a scope; code reaches
// the installed one through its accessor. Installed<T> is that one mechanism: no static of the
// program outlives the scope that installed it.
#pragma once

#include <stdexcept>

namespace platform {

template <class T>
class Installed {
 public:
  // The installed object; none installed is a programming error (std::logic_error(what)).
  static T& get(const char* what) {
    if (!current_) throw std::logic_error(what);
    return *current_;
  }
  static bool has() { return current_ != nullptr; }

  // Installs t for the lifetime of the scope; nesting puts the previous one back.
  class Scope {
   public:
    explicit Scope(T& t) : previous_(current_) { current_ = &t; }
    ~Scope() { current_ = previous_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    T* previous_;
  };

 private:
  static inline T* current_ = nullptr;
};

}  // namespace platform
