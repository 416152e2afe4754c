#include "records/prefs_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

namespace game {

namespace {

// Anything bigger is not a prefs file we wrote; refuse it before reading.
constexpr std::size_t kMaxFileBytes = kMaxPrefsBytes;

std::string errnoText(int err) { return std::strerror(err); }

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Close and report; after this the destructor has nothing to do.
  int close() {
    int fd = std::exchange(fd_, -1);
    // Linux frees the descriptor even on EINTR, and the data is already
    // fsynced, so only real errors count.
    if (::close(fd) != 0 && errno != EINTR) return errno;
    return 0;
  }

 private:
  int fd_;
};

// Reads the whole file with a size cap: nullopt when there is no file, else
// the text, or what makes the file unusable.
Result<std::optional<std::string>> readCapped(const std::filesystem::path& file) {
  // O_NONBLOCK so a FIFO dropped at our path cannot hang the launch.
  int raw;
  do {
    raw = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (raw < 0 && errno == EINTR);
  if (raw < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::optional<std::string>();
    return fail("could not be opened (" + errnoText(errno) + ")");
  }
  Fd fd(raw);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return fail("could not be examined (" + errnoText(errno) + ")");
  if (!S_ISREG(st.st_mode)) return fail("is not a regular file");
  if (static_cast<std::uintmax_t>(st.st_size) > kMaxFileBytes) {
    return fail("is larger than 1 MiB (" + std::to_string(st.st_size) + " bytes)");
  }
  // The file may still grow while we read; the cap holds regardless. The
  // buffer starts at the file's size, so a small file costs a small read.
  std::string out(static_cast<std::size_t>(st.st_size) + 1, '\0');
  std::size_t got = 0;
  while (true) {
    if (got == out.size()) {
      if (out.size() > kMaxFileBytes) break;
      out.resize(std::min(out.size() * 2, kMaxFileBytes + 1));
    }
    ssize_t n = ::read(fd.get(), out.data() + got, out.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("could not be read (" + errnoText(errno) + ")");
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got > kMaxFileBytes) return fail("is larger than 1 MiB");
  out.resize(got);
  return std::optional<std::string>(std::move(out));
}

// Renames without ever replacing an existing file; falls back to a check
// first where the filesystem has no RENAME_NOREPLACE.
int renameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  struct stat st {};
  if (::lstat(to.c_str(), &st) == 0) return EEXIST;
  if (::rename(from.c_str(), to.c_str()) == 0) return 0;
  return errno;
}

int fsyncRetrying(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

// Temp file, fsync, rename, fsync the folder: a crash leaves either the old
// file or the new one, never half of one.
Result<void> writeAtomically(const std::filesystem::path& file, std::string_view text) {
  std::filesystem::path dir = file.parent_path();
  if (!dir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return fail("could not create folder " + dir.string() + ": " + ec.message());
  }
  std::string tmp = file.string() + ".tmp-" + std::to_string(::getpid());
  auto undo = [&](const std::string& what, int err) {
    ::unlink(tmp.c_str());
    return fail(what + ": " + errnoText(err));
  };

  int raw;
  do {
    raw = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  } while (raw < 0 && errno == EINTR);
  if (raw < 0) return fail("could not create " + tmp + ": " + errnoText(errno));
  Fd fd(raw);

  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd.get(), p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return undo("could not write " + tmp, errno);
    }
    if (n == 0) return undo("could not write " + tmp, ENOSPC);
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (int err = fsyncRetrying(fd.get())) return undo("could not flush " + tmp, err);
  if (int err = fd.close()) return undo("could not close " + tmp, err);
  if (::rename(tmp.c_str(), file.c_str()) != 0) {
    return undo("could not replace " + file.string(), errno);
  }

  // Without this the rename itself may not survive a power cut.
  std::string dirName = dir.empty() ? std::string(".") : dir.string();
  int d;
  do {
    d = ::open(dirName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (d < 0 && errno == EINTR);
  if (d < 0) return fail("could not open folder " + dirName + " to flush it: " + errnoText(errno));
  Fd dirFd(d);
  int err = fsyncRetrying(dirFd.get());
  if (err != 0 && err != EINVAL) return fail("could not flush folder " + dirName + ": " + errnoText(err));
  return {};
}

// A game killed while saving leaves its temp file `<file>.tmp-<pid>`
// behind. Those of processes that are gone are litter in the player's
// folder; a live process's file is its save in flight and stays.
void removeLeftTempFiles(const std::filesystem::path& file) {
  const std::string prefix = file.filename().string() + ".tmp-";
  std::error_code ec;
  std::filesystem::directory_iterator it(file.parent_path().empty() ? "." : file.parent_path(), ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = name.substr(prefix.size());
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(digits));
    if (pid <= 0 || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
    std::error_code ignored;
    std::filesystem::remove(it->path(), ignored);
  }
}

}  // namespace

PrefsFile::PrefsFile(std::filesystem::path file) : file_(std::move(file)), where_(file_.string()) {
  removeLeftTempFiles(file_);
}

Result<std::optional<std::string>> PrefsFile::read() { return readCapped(file_); }

Result<void> PrefsFile::write(std::string_view text) { return writeAtomically(file_, text); }

// The file itself is moved, so `text` is not needed.
PutAside PrefsFile::putAside(std::string_view why, std::optional<std::string_view>) {
  std::string prefix = "warning: preferences file " + where_ + " " + std::string(why);
  std::string base = where_ + ".bad-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  int err = EEXIST;
  std::string target;
  for (int n = 0; n < 1000 && err == EEXIST; ++n) {
    target = n == 0 ? base : base + "-" + std::to_string(n);
    err = renameNoReplace(where_, target);
  }
  if (err == 0) return {prefix + "; kept it aside as " + target + " and started from defaults", std::nullopt};
  return {prefix + "; could not move it aside (" + errnoText(err) +
              "), so started from defaults and will not save over it",
          "the unusable file there could not be moved aside (" + errnoText(err) + ")"};
}

std::filesystem::path defaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Relative values are invalid by the XDG rules and would follow the cwd.
  if (xdg != nullptr && *xdg != '\0' && std::filesystem::path(xdg).is_absolute()) {
    return std::filesystem::path(xdg) / "tapsum";
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return std::filesystem::path(home) / ".local" / "share" / "tapsum";
  return std::filesystem::path(".") / "tapsum-data";
}

}  // namespace game
