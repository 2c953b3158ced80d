#include "platform/printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <chrono>
#include <utility>

#include "platform/files.h"
#include "platform/spawn.h"

namespace platform {

namespace {

using namespace std::chrono_literals;

// A question to the spooler that does not answer in this time counts as "not ready".
constexpr auto kSpoolerQueryTimeout = 5s;

// The spooler's answers are read in the C locale, whatever the user's language.
SpawnOptions spooler_options() {
  SpawnOptions o;
  o.search_path = true;
  o.set_env = {{"LC_ALL", "C"}, {"LANG", "C"}, {"LC_MESSAGES", "C"}};
  return o;
}

bool ran_ok(const CaptureResult& r) {
  return r.start_error == 0 && !r.timed_out && r.exit.exited && r.exit.code == 0;
}

// The CUPS spooler: each job is one `lp` run that reads the job from its standard input.
class SpoolerDevice final : public PrintDevice {
 public:
  explicit SpoolerDevice(std::string queue) : queue_(std::move(queue)) {}

  // Ready when the scheduler runs and the queue (the default one when none is named) exists,
  // is enabled and accepts jobs: then a job started now is taken.
  bool ready() override {
    trouble_ = check();
    return trouble_.kind == PrinterTrouble::Kind::none;
  }
  PrinterTrouble trouble() const override { return trouble_; }

  int open() override {
    if (job_.running()) job_.kill_and_reap();  // an unfinished job is dropped, not printed
    job_lost_ = false;
    std::vector<std::string> argv{"lp", "-s"};
    if (!queue_.empty()) {
      argv.push_back("-d");
      argv.push_back(queue_);
    }
    SpawnOptions o = spooler_options();
    o.in = SpawnOptions::Stream::pipe;
    o.out = SpawnOptions::Stream::null;  // `lp` must never write over the program's screen
    o.err = SpawnOptions::Stream::null;
    if (const int err = job_.start(argv, o)) return dos_error_from_errno(err);
    return dos::kOk;
  }

  int write(std::string_view bytes) override {
    if (!job_.running() || job_.in_fd() < 0) return dos::kInvalidHandle;
    // `lp` ends only after the end of its input: ended before, it has given the job up (the
    // scheduler went away, the queue was removed), and nothing written now would print.
    if (job_.try_wait()) {
      job_ = ChildProcess();
      job_lost_ = true;
      return dos::kNotReady;
    }
    std::size_t done;
    if (write_all(job_.in_fd(), bytes, done) != 0) return dos::kWriteFault;
    return dos::kOk;
  }

  int close() override {
    if (std::exchange(job_lost_, false)) return dos::kNotReady;
    if (!job_.running()) return dos::kInvalidHandle;
    job_.close_in();
    const ChildExit e = job_.wait();
    if (!e.exited) return dos::kWriteFault;
    return e.code == 0 ? dos::kOk : dos::kNotReady;  // e.g. "no default destination"
  }

 private:
  PrinterTrouble check() const {
    using Kind = PrinterTrouble::Kind;
    const SpawnOptions o = spooler_options();
    const CaptureResult scheduler = run_and_capture({"lpstat", "-r"}, o, {}, kSpoolerQueryTimeout);
    if (scheduler.start_error != 0) return {Kind::no_spooler, {}, 0};
    if (scheduler.timed_out) return {Kind::spooler_silent, {}, 0};
    if (scheduler.out.find("scheduler is running") == std::string::npos) return {Kind::no_scheduler, {}, 0};
    std::string queue = queue_;
    if (queue.empty()) {
      const CaptureResult dest = run_and_capture({"lpstat", "-d"}, o, {}, kSpoolerQueryTimeout);
      if (dest.timed_out) return {Kind::spooler_silent, {}, 0};
      constexpr std::string_view kDefault = "system default destination: ";
      const std::size_t at = dest.out.find(kDefault);
      if (!ran_ok(dest) || at == std::string::npos) return {Kind::no_default, {}, 0};
      queue = dest.out.substr(at + kDefault.size());
      queue = queue.substr(0, queue.find_first_of("\r\n"));
      if (queue.empty()) return {Kind::no_default, {}, 0};
    }
    const CaptureResult printer = run_and_capture({"lpstat", "-p", queue}, o, {}, kSpoolerQueryTimeout);
    if (printer.timed_out) return {Kind::spooler_silent, queue, 0};
    if (!ran_ok(printer)) return {Kind::unknown_queue, queue, 0};
    if (printer.out.find(" disabled since") != std::string::npos) return {Kind::queue_disabled, queue, 0};
    const CaptureResult accepting = run_and_capture({"lpstat", "-a", queue}, o, {}, kSpoolerQueryTimeout);
    if (accepting.timed_out) return {Kind::spooler_silent, queue, 0};
    if (!ran_ok(accepting) || accepting.out.find(" accepting requests") == std::string::npos ||
        accepting.out.find("not accepting") != std::string::npos)
      return {Kind::queue_rejecting, queue, 0};
    return {};
  }

  std::string queue_;
  PrinterTrouble trouble_;
  ChildProcess job_;       // the running `lp` of the open job; killed (job dropped) if never closed
  bool job_lost_ = false;  // `lp` ended before the job was closed
};

// A device or file; every job is appended.
class FileDevice final : public PrintDevice {
 public:
  explicit FileDevice(std::string path) : path_(std::move(path)) {}
  FileDevice(const FileDevice&) = delete;
  FileDevice& operator=(const FileDevice&) = delete;
  ~FileDevice() override {
    if (fd_ >= 0) ::close(fd_);
  }

  bool ready() override {
    trouble_ = check();
    return trouble_.kind == PrinterTrouble::Kind::none;
  }
  PrinterTrouble trouble() const override { return trouble_; }

  int open() override {
    if (fd_ >= 0) ::close(fd_);
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd_ < 0) return errno == ENOENT ? dos::kPathNotFound : dos_error_from_errno(errno);
    return dos::kOk;
  }

  int write(std::string_view bytes) override {
    if (fd_ < 0) return dos::kInvalidHandle;
    std::size_t done;
    const int err = write_all(fd_, bytes, done);
    if (err == 0) return dos::kOk;
    return err == ENOSPC || err == EDQUOT ? dos::kDiskFull : dos::kWriteFault;
  }

  int close() override {
    if (fd_ < 0) return dos::kInvalidHandle;
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0 && errno != EINTR) return dos::kWriteFault;
    return dos::kOk;
  }

 private:
  PrinterTrouble check() const {
    const auto refused = [&](int dos_code) { return PrinterTrouble{PrinterTrouble::Kind::device, path_, dos_code}; };
    // Non-blocking, so that a device or a pipe without a reader answers at once.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
      ::close(fd);
      return {};
    }
    if (errno != ENOENT) return refused(dos_error_from_errno(errno));
    // A file not there yet: ready when it can be created.
    const auto slash = path_.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path_.substr(0, slash);
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return refused(dos::kPathNotFound);
    if (::access(dir.c_str(), W_OK) != 0) return refused(dos::kAccessDenied);
    return {};
  }

  std::string path_;
  int fd_ = -1;
  PrinterTrouble trouble_;
};

}  // namespace

std::unique_ptr<PrintDevice> make_print_device(const std::string& target) {
  if (target.empty()) return std::make_unique<SpoolerDevice>("");
  if (target.rfind("lp:", 0) == 0) return std::make_unique<SpoolerDevice>(target.substr(3));
  return std::make_unique<FileDevice>(target);
}

}  // namespace platform
