// The printer "LPT1": raw bytes to the system spooler, or to a device or file.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Why a printer is not ready, as the spooler or the system answered (the words for the user are
// the toolkit's).
struct PrinterTrouble {
  enum class Kind {
    none,             // ready, or the device cannot tell
    no_spooler,       // the spooler's programs (lpstat) are not installed
    spooler_silent,   // the spooler did not answer in time
    no_scheduler,     // lpstat -r: "scheduler is not running"
    no_default,       // no queue was named and the spooler has no default one
    unknown_queue,    // the spooler has no queue of that name
    queue_disabled,   // the queue is stopped (cupsdisable)
    queue_rejecting,  // the queue does not accept jobs (cupsreject)
    device,           // the device or file cannot be opened: `dos_code` says why
  } kind = Kind::none;
  std::string name;  // the queue or the device (UTF-8), where there is one
  int dos_code = 0;
  friend bool operator==(const PrinterTrouble&, const PrinterTrouble&) = default;
};

class PrintDevice {
 public:
  virtual ~PrintDevice() = default;
  // True when the spooler or device accepts work now.
  virtual bool ready() = 0;
  // Why the last ready() answered false; Kind::none after a true one.
  virtual PrinterTrouble trouble() const { return {}; }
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
  PrinterTrouble trouble() const override { return ready_answer ? PrinterTrouble{} : trouble_answer; }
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
  PrinterTrouble trouble_answer;  // what a printer that is not ready says
  int fail_writes = 0;
  std::string current;
  std::vector<std::string> jobs;
};

}  // namespace platform
