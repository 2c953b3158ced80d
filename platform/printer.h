// The printer "LPT1": raw bytes to the system spooler, or to a device or file.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class PrintDevice {
 public:
  virtual ~PrintDevice() = default;
  // True when the spooler or device accepts work now.
  virtual bool ready() = 0;
  // Starts a job; 0 or a DOS error code.
  virtual int open() = 0;
  // Sends bytes of the job; 0 or a DOS error code.
  virtual int write(std::string_view bytes) = 0;
  // Ends the job (hands it to the spooler); 0 or a DOS error code.
  virtual int close() = 0;
};

// target: empty for the default queue of the spooler (`lp`), "lp:QUEUE" for a named queue,
// anything else is a device or file path (UTF-8) that is opened for appending.
std::unique_ptr<PrintDevice> make_print_device(const std::string& target);

// Keeps every finished job's bytes for tests; `ready_answer` and `fail_writes` simulate a
// printer that is off or out of paper.
class CapturePrinter final : public PrintDevice {
 public:
  bool ready() override { return ready_answer; }
  int open() override {
    current.clear();
    return ready_answer ? 0 : 2;
  }
  int write(std::string_view bytes) override {
    if (fail_writes > 0) {
      --fail_writes;
      return 29;
    }  // write fault
    current += bytes;
    return 0;
  }
  int close() override {
    jobs.push_back(std::move(current));
    current.clear();
    return 0;
  }

  bool ready_answer = true;
  int fail_writes = 0;
  std::string current;
  std::vector<std::string> jobs;
};

}  // namespace platform
