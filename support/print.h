// The output channel of printed reports: the printer (platform::Platform::printer, the system
// spooler or the device named by ZUL_PRINTER) or a report file. This layer only moves bytes
// and answers with DOS error codes; the questions to the user (retry, pause, the final
// message) belong to ui/print_output.h.
//
// Text inside the program is CP866. What leaves through this channel is converted to UTF-8
// unless ZUL_PRINT_ENCODING says "cp866". For the spooler and for a report file every control
// byte other than the line ends (CR, LF) and the form feed is dropped: a spooler's text filter
// would print it as garbage, and a terminal showing the file would obey it. A printer device
// gets the bytes as they are (a report may speak to it). Files the program reads back
// (protocols, error listings) do not go through here and stay CP866.
#pragma once

#include <string>
#include <string_view>

#include "platform/installed.h"
#include "platform/printer.h"
#include "support/file_access.h"

namespace platform {
class Environment;
}  // namespace platform

namespace support {

enum class PrintEncoding { utf8, cp866 };

// ZUL_PRINT_ENCODING: "cp866" (any letter case) gives raw CP866; "utf-8", "utf8", unset, or a
// value start-up reports as unknown give UTF-8.
PrintEncoding print_encoding(const platform::Environment& env);
// True when ZUL_PRINTER names the spooler: empty (the default queue) or "lp:QUEUE".
bool printer_is_spooler(const platform::Environment& env);

// The bytes that leave the program for CP866 text (strip_controls: the control bytes
// dropped).
std::string print_bytes(std::string_view cp866, PrintEncoding encoding, bool strip_controls);

// The state of print output: the target chosen by the calling report and the open printout.
// Created at start-up (and by each test) after the platform, installed with PrintOutputScope.
class PrintOutput {
 public:
  enum class Target { none, printer, file };

  // Encoding and the kind of printer from the settings of `env`.
  explicit PrintOutput(const platform::Environment& env);
  // The same from the installed platform's environment.
  PrintOutput();
  PrintOutput(const PrintOutput&) = delete;
  PrintOutput& operator=(const PrintOutput&) = delete;

  // Set by the report's form before printing starts; default: the printer.
  bool to_file = false;
  // CP866, whole as the report's form gives it (the form's field keeps its own limit).
  std::string file_name;
  // Who gave file_name (platform::NamedBy): the user typed it in the form, and it is reached
  // wherever it leads; a name the program made itself reaches only a regular file.
  platform::NamedBy file_named_by = platform::NamedBy::user;

  PrintEncoding encoding() const { return encoding_; }
  bool spooler() const { return spooler_; }
  Target target() const { return target_; }

  // Creates (or truncates) the output file and makes it the target; 0 or the DOS code.
  int open_file();
  // Makes the printer the target and starts its job unless one is started; 0 or the code.
  int open_printer();
  // Sends CP866 text to the target; 0 or the DOS code (no target: 103, not open). A printer
  // job that a write fails in is given up, and the next write starts a new one.
  int write(std::string_view cp866);
  // Ends the printout normally: closes the file, or hands the job to the spooler. 0 or the
  // code; the target is none afterwards.
  int finish();
  // The spooler did not take the job that finish() handed it (its `lp` failed at the end):
  // the job is kept, and resend() hands it over again whole.
  bool job_refused() const { return refused_; }
  // Hands the refused job to the spooler again as a new job; 0 or the code (still refused).
  int resend();
  // Ends a stopped printout: the file is closed with errors ignored; a printer job that was
  // started is left unfinished, and the device drops it when the next job starts.
  void abort();
  // The printer (not the target) accepts work now.
  bool printer_ready();
  // Why the last printer_ready() answered false (platform/printer.h).
  platform::PrinterTrouble printer_trouble();

 private:
  platform::PrintDevice& device();

  PrintEncoding encoding_;
  bool spooler_;
  Target target_ = Target::none;
  DosFile file_;
  bool job_started_ = false;
  std::string job_;  // the bytes of the spooler job under way, or of the one it refused
  bool refused_ = false;
};

// For the lifetime of the scope a printout into a file goes into `file_name`, a name the
// program made (a link or FIFO in its place is refused); the output file that the last report
// form chose is given back afterwards. Nothing changes while the output goes to the printer.
class PrintFileScope {
 public:
  PrintFileScope(PrintOutput& out, std::string file_name);
  ~PrintFileScope();
  PrintFileScope(const PrintFileScope&) = delete;
  PrintFileScope& operator=(const PrintFileScope&) = delete;

 private:
  PrintOutput& out_;
  std::string chosen_;
  platform::NamedBy chosen_by_;
};

// The installed print output; using it with none installed is a programming error
// (std::logic_error).
PrintOutput& print_output();
bool has_print_output();

// Installs a print output for the lifetime of the scope (nesting restores the previous one).
using PrintOutputScope = platform::Installed<PrintOutput>::Scope;

}  // namespace support
