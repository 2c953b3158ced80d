// A few bytes of a file mapped into memory and shared by every process of this machine that
// maps the same file: what one stores (through std::atomic_ref) the others load at once,
// without a system call. Processes on other machines that reach the file through a network
// drive do not share the mapping (File::on_network_drive tells such a file).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

class SharedBytes {
 public:
  SharedBytes() = default;
  SharedBytes(const SharedBytes&) = delete;
  SharedBytes& operator=(const SharedBytes&) = delete;
  ~SharedBytes() { unmap(); }

  // Opens `name` (DOS-style, created when missing; a name the program made, files.h NamedBy:
  // a link or FIFO there is refused with kNotPlainFile), lengthens it with zeros to `size` bytes
  // when it is shorter, and maps its first `size` bytes for reading and writing. DOS error
  // code; on a failure nothing is mapped.
  int map(std::string_view name, std::size_t size);
  void unmap();
  bool mapped() const { return at_ != nullptr; }
  // The mapped bytes, page-aligned (nullptr when none).
  std::uint8_t* data() const { return static_cast<std::uint8_t*>(at_); }

 private:
  void* at_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace platform
