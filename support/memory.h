// Named memory areas. Every block the program keeps (record buffers, caches, index maps,
// string tables, saved screens) is an Area taken from the process's MemoryBudget, so that a
// shortage always ends in the one fatal message naming the area: "Мало памяти для " + name.
//
// The budget stands in for the DOS heap: a fixed number of bytes (setting ZUL_MEMORY_KB) of
// which every live Area and Charge holds its share. The heap is not fragmented here, so the
// largest free block is all the free memory; a single area still never exceeds 65521 bytes,
// the largest block the 16-bit heap gave out, because the database engine's capacities rely
// on that limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/installed.h"

namespace platform {
class Environment;
}

namespace support {

// The largest area, in bytes.
inline constexpr std::size_t kMaxAreaBytes = 65521;

// How GET_AREA finds a shortage. Both detect exactly the same shortages here (there is no
// fragmentation to tell them apart); the mode is kept because the database engine switches it.
enum class AllocationMode {
  check_first,          // the largest free block is compared with the size first (start-up)
  allocate_then_check,  // the block is taken and a failure is noticed afterwards
};

// The process's memory: created at start-up and by each test, installed with MemoryScope.
// It must outlive every Area and Charge taken from it.
class MemoryBudget {
 public:
  explicit MemoryBudget(std::size_t total_bytes);
  MemoryBudget(const MemoryBudget&) = delete;
  MemoryBudget& operator=(const MemoryBudget&) = delete;

  std::size_t total() const { return total_; }
  std::size_t used() const { return used_; }
  // Free bytes (MemAvail) and the largest free block (MaxAvail); the same number here.
  std::size_t mem_avail() const { return total_ - used_; }
  std::size_t max_avail() const { return total_ - used_; }

  AllocationMode mode() const { return mode_; }
  void set_mode(AllocationMode m) { mode_ = m; }

  // Takes bytes from the budget; false (and nothing taken) when they are not free.
  bool try_take(std::size_t bytes);
  // Gives bytes back; more than is in use is a programming error.
  void give_back(std::size_t bytes);

 private:
  std::size_t total_;
  std::size_t used_ = 0;
  AllocationMode mode_ = AllocationMode::check_first;
};

// The budget in bytes from the setting ZUL_MEMORY_KB (kilobytes); an unset, malformed or zero
// value gives the default of platform/environment.h.
std::size_t memory_budget_bytes(const platform::Environment& env);

// The installed budget; using it with none installed is a programming error (std::logic_error).
MemoryBudget& memory();
bool has_memory();

// Installs a budget for the lifetime of the scope (nesting restores the previous one).
using MemoryScope = platform::Installed<MemoryBudget>::Scope;

// Bytes held against a budget without a block of their own: the bookkeeping of structures
// that the original kept on the heap outside named areas (the video stack's nodes). Move-only;
// gives its bytes back when destroyed.
class Charge {
 public:
  Charge() = default;
  ~Charge() { release(); }
  Charge(Charge&& other) noexcept;
  Charge& operator=(Charge&& other) noexcept;
  Charge(const Charge&) = delete;
  Charge& operator=(const Charge&) = delete;

  // Takes bytes from the installed budget; an empty Charge when they are not free.
  static Charge take(std::size_t bytes);
  explicit operator bool() const { return budget_ != nullptr; }
  std::size_t bytes() const { return bytes_; }
  void release();

 private:
  MemoryBudget* budget_ = nullptr;
  std::size_t bytes_ = 0;
};

// One named area: owns its bytes and its share of the budget. Move-only; an empty Area holds
// nothing (size 0, no data). The bytes of a new area are zero.
class Area {
 public:
  Area() = default;
  Area(Area&& other) noexcept;
  Area& operator=(Area&& other) noexcept;
  Area(const Area&) = delete;
  Area& operator=(const Area&) = delete;
  ~Area() = default;

  std::uint8_t* data() { return bytes_.get(); }
  const std::uint8_t* data() const { return bytes_.get(); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::span<std::uint8_t> bytes() { return {bytes_.get(), size_}; }
  std::span<const std::uint8_t> bytes() const { return {bytes_.get(), size_}; }
  // The name it was asked for under (CP866), used only in messages.
  const std::string& name() const { return name_; }

  // Frees the block and gives its bytes back.
  void reset();

 private:
  friend Area GET_AREA(std::uint16_t size, std::string_view name);
  friend std::uint16_t EXTEND_AREA(Area& ref, std::uint16_t element_size, std::uint16_t count,
                                   std::uint16_t increment, std::string_view name);
  friend void DEC_AREA(Area& ref, std::uint16_t old_size, std::uint16_t new_size);

  std::unique_ptr<std::uint8_t[]> bytes_;
  std::size_t size_ = 0;
  std::string name_;
  Charge charge_;
};

// A new area of `size` bytes. A shortage, or a size above kMaxAreaBytes, is fatal:
// "Мало памяти для " + name. A size of 0 gives an empty area.
Area GET_AREA(std::uint16_t size, std::string_view name);

// GET_AREA, with the bytes set to zero.
Area GET_ZERO_AREA(std::uint16_t size, std::string_view name);

// Grows an array of `count` elements of `element_size` bytes towards count + increment
// elements, as far as memory allows and never beyond kMaxAreaBytes; the first count elements
// are kept and the new ones are zero. Returns the new count. Not even one more element:
// fatal "Мало памяти для расширения " + name. The old area's bytes count as free, since it
// is given back before the new one is taken.
std::uint16_t EXTEND_AREA(Area& ref, std::uint16_t element_size, std::uint16_t count, std::uint16_t increment,
                          std::string_view name);

// Shrinks an area from old_size to new_size bytes, keeping the first new_size bytes (the new
// area is named "DEC_AREA"). new_size > old_size: fatal "ОШИБКА DEC_AREA".
void DEC_AREA(Area& ref, std::uint16_t old_size, std::uint16_t new_size);

// Moves count bytes from source to destination; the ranges may overlap when the destination
// lies below the source. A destination above an overlapping source is a consistency fault:
// fatal "НЕПРАВИЛЬНОЕ ВЫДЕЛЕНИЕ ПАМЯТИ ДЛЯ EXTEND(dec)_AREA".
void MOVE_AREA(std::size_t count, void* destination, const void* source);

// The two allocation-mode switches of the installed budget.
void set_check_first();
void set_allocate_then_check();

}  // namespace support
