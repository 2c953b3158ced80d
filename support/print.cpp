#include "support/print.h"

#include <stdexcept>

#include "platform/cp866.h"
#include "platform/environment.h"
#include "platform/platform.h"
#include "platform/printer.h"
#include "support/case.h"
#include "support/runtime.h"

namespace support {

namespace {

constexpr char kCr = 13, kLf = 10, kFormFeed = 12;

// Of the control characters only line ends and form feeds pass; a tab, for example, is dropped.
// The upper half of CP866 passes whole.
bool kept_by_spooler(unsigned char c) {
  if (c == kCr || c == kLf || c == kFormFeed) return true;
  return c >= 0x20 && c != 0x7F;
}

}  // namespace

PrintEncoding print_encoding(const platform::Environment& env) {
  // Any word other than "cp866" selects UTF-8, so an unknown one is not an error.
  return platform::setting_word(env, platform::settings::kPrintEncoding) == "cp866" ? PrintEncoding::cp866
                                                                                    : PrintEncoding::utf8;
}

bool printer_is_spooler(const platform::Environment& env) {
  const std::string target = platform::setting(env, platform::settings::kPrinter);
  return target.empty() || target.starts_with("lp:");
}

std::string print_bytes(std::string_view cp866, PrintEncoding encoding, bool strip_controls) {
  std::string kept;
  if (strip_controls) {
    kept.reserve(cp866.size());
    for (char c : cp866)
      if (kept_by_spooler(static_cast<unsigned char>(c))) kept += c;
    // The view now points into kept, which is why kept is declared outside this block. Stripping
    // comes before conversion, while each character is still one byte.
    cp866 = kept;
  }
  if (encoding == PrintEncoding::cp866) return std::string(cp866);
  return platform::cp866_to_utf8(cp866);
}

PrintOutput::PrintOutput(const platform::Environment& env)
    : encoding_(print_encoding(env)), spooler_(printer_is_spooler(env)) {}

// Reads the current platform's environment, so that has to be set before an object is made this
// way.
PrintOutput::PrintOutput() : PrintOutput(*platform::current().environment) {}

platform::PrintDevice& PrintOutput::device() {
  platform::Platform& machine = platform::current();
  if (!machine.printer) throw std::logic_error("the platform has no print device");
  return *machine.printer;
}

int PrintOutput::open_file() {
  target_ = Target::none;
  job_started_ = false;
  file_.set_named_by(file_named_by);
  if (!TRY_REWRITE_TEXT(file_, file_name)) return runtime().last_io_error;
  target_ = Target::file;
  return 0;
}

int PrintOutput::open_printer() {
  if (target_ == Target::file) file_.close();
  target_ = Target::printer;
  // Reopening during a running job continues it and keeps the bytes collected so far.
  if (job_started_) return 0;
  job_.clear();
  // A new job discards a refused one, so resend has to be called before it.
  refused_ = false;
  const int code = device().open();
  // On failure the target stays the printer, which lets write try the start again.
  job_started_ = code == 0;
  return code;
}

int PrintOutput::write(std::string_view cp866) {
  switch (target_) {
    case Target::file: return file_.write_text(print_bytes(cp866, encoding_, true));
    case Target::printer:
      if (!job_started_) {
        // The job could not be started before (printer off): start it now.
        if (const int code = open_printer()) return code;
      }
      {
        const std::string bytes = print_bytes(cp866, encoding_, spooler_);
        if (const int code = device().write(bytes)) {
          // The job is given up (the device drops it when the next one starts): the next write
          // starts a new job, so that a printer made ready meanwhile prints the rest.
          job_started_ = false;
          return code;
        }
        if (spooler_) job_ += bytes;
        return 0;
      }
    case Target::none: break;
  }
  return io::kNotOpen;
}

int PrintOutput::finish() {
  const Target was = target_;
  // Cleared before closing, so the output counts as closed even when the close fails.
  target_ = Target::none;
  if (was == Target::file) return file_.close();
  if (was == Target::printer && job_started_) {
    job_started_ = false;
    const int code = device().close();
    // Only a spooler's job can be repeated, because job_ is filled for no other device.
    refused_ = code != 0 && spooler_;
    if (!refused_) job_.clear();
    return code;
  }
  return 0;
}

int PrintOutput::resend() {
  if (!refused_) return 0;
  int code = device().open();
  // job_ holds bytes already stripped and encoded, so they go out unchanged. The first failing
  // step skips the rest.
  if (code == 0) code = device().write(job_);
  if (code == 0) code = device().close();
  // A failed attempt keeps both the flag and the bytes, so resend can be called again.
  refused_ = code != 0;
  if (!refused_) job_.clear();
  return code;
}

void PrintOutput::abort() {
  if (target_ == Target::file) file_.close();
  target_ = Target::none;
  job_started_ = false;  // the next open starts a new job, which drops this one
  job_.clear();
  refused_ = false;
}

bool PrintOutput::printer_ready() { return device().ready(); }

platform::PrinterTrouble PrintOutput::printer_trouble() { return device().trouble(); }

PrintFileScope::PrintFileScope(PrintOutput& out, std::string file_name)
    : out_(out), chosen_(out.file_name), chosen_by_(out.file_named_by) {
  if (!out_.to_file) return;
  out_.file_name = std::move(file_name);
  out_.file_named_by = platform::NamedBy::program;  // a name of the program's own making
}

PrintFileScope::~PrintFileScope() {
  out_.file_name = std::move(chosen_);
  out_.file_named_by = chosen_by_;
}

PrintOutput& print_output() {
  return platform::Installed<PrintOutput>::get("support::PrintOutput is not installed");
}

bool has_print_output() { return platform::Installed<PrintOutput>::has(); }

}  // namespace support
