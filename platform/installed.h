// Process-wide state objects (the platform, the toolkit, the databases ...) are created at
// start-up, and afresh by each test, and installed for the lifetime of a scope; code reaches
// the installed one through its accessor. Installed<T> is that one mechanism: no static of the
// program outlives the scope that installed it.
#pragma once

#include <stdexcept>
#include <utility>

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

// A T made with the given arguments and installed for the lifetime of this object: how a
// composition root owns each piece of state it installs (a member declared after another is
// installed after it and put back before it).
template <class T>
class Installing {
 public:
  template <class... Args>
  explicit Installing(Args&&... args) : value_(std::forward<Args>(args)...), scope_(value_) {}
  Installing(const Installing&) = delete;
  Installing& operator=(const Installing&) = delete;

  T& operator*() { return value_; }
  const T& operator*() const { return value_; }
  T* operator->() { return &value_; }
  const T* operator->() const { return &value_; }

 private:
  T value_;
  typename Installed<T>::Scope scope_;
};

}  // namespace platform
