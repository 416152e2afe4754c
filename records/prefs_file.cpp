#include "records/prefs_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <utility>

namespace game {

namespace {

// How long a save waits for another game's save to finish: theirs takes a
// few milliseconds, and a frame must not stall for long.
constexpr auto kLockWait = std::chrono::milliseconds(80);

std::string errnoText(int err) { return std::strerror(err); }

class Fd {
 public:
  Fd(FileSystem& fs, int fd) : fs_(fs), fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) fs_.close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Close and report; after this the destructor has nothing to do.
  int close() {
    int fd = std::exchange(fd_, -1);
    // Linux frees the descriptor even on EINTR, and the data is already
    // fsynced, so only real errors count.
    if (fs_.close(fd) != 0 && errno != EINTR) return errno;
    return 0;
  }

 private:
  FileSystem& fs_;
  int fd_;
};

int openRetrying(FileSystem& fs, const std::string& path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = fs.open(path.c_str(), flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

Stored unusable(std::string why) { return Stored{Stored::Kind::Unusable, {}, std::move(why)}; }

// Reads the whole file with a size cap: nothing when there is no file, the
// text, or what makes the file unusable. Fails when the file is there but
// cannot be read.
Result<Stored> readCapped(FileSystem& fs, const std::filesystem::path& file) {
  // O_NONBLOCK so a FIFO dropped at our path cannot hang the launch.
  int raw = openRetrying(fs, file.string(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (raw < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return Stored{};
    return fail("could not be opened (" + errnoText(errno) + ")");
  }
  Fd fd(fs, raw);
  struct stat st {};
  if (fs.fstat(fd.get(), &st) != 0) return fail("could not be examined (" + errnoText(errno) + ")");
  if (!S_ISREG(st.st_mode)) return unusable("is not a regular file");
  if (static_cast<std::uintmax_t>(st.st_size) > kMaxPrefsBytes) {
    return unusable("is larger than 1 MiB (" + std::to_string(st.st_size) + " bytes)");
  }
  // The file may still grow while we read; the cap holds regardless. The
  // buffer starts at the file's size, so a small file costs a small read.
  std::string out(static_cast<std::size_t>(st.st_size) + 1, '\0');
  std::size_t got = 0;
  while (true) {
    if (got == out.size()) {
      if (out.size() > kMaxPrefsBytes) break;
      out.resize(std::min(out.size() * 2, kMaxPrefsBytes + 1));
    }
    ssize_t n = fs.read(fd.get(), out.data() + got, out.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("could not be read (" + errnoText(errno) + ")");
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got > kMaxPrefsBytes) return unusable("is larger than 1 MiB");
  out.resize(got);
  return Stored{Stored::Kind::Text, std::move(out), {}};
}

Result<void> makeFolderOf(const std::filesystem::path& file) {
  std::filesystem::path dir = file.parent_path();
  if (dir.empty()) return {};
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return fail("could not create folder " + dir.string() + ": " + ec.message());
  return {};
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

int fsyncRetrying(FileSystem& fs, int fd) {
  while (fs.fsync(fd) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

// Temp file, fsync, rename, fsync the folder: a crash leaves either the old
// file or the new one, never half of one.
Result<void> writeAtomically(FileSystem& fs, const std::filesystem::path& file, std::string_view text) {
  if (Result<void> made = makeFolderOf(file); !made) return made;
  std::string tmp = file.string() + ".tmp-" + std::to_string(::getpid());
  auto undo = [&](const std::string& what, int err) {
    fs.unlink(tmp.c_str());
    return fail(what + ": " + errnoText(err));
  };

  int raw = openRetrying(fs, tmp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (raw < 0) return fail("could not create " + tmp + ": " + errnoText(errno));
  Fd fd(fs, raw);

  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t n = fs.write(fd.get(), p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return undo("could not write " + tmp, errno);
    }
    if (n == 0) return undo("could not write " + tmp, ENOSPC);
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (int err = fsyncRetrying(fs, fd.get())) return undo("could not flush " + tmp, err);
  if (int err = fd.close()) return undo("could not close " + tmp, err);
  if (fs.rename(tmp.c_str(), file.c_str()) != 0) {
    return undo("could not replace " + file.string(), errno);
  }

  // Without this the rename itself may not survive a power cut.
  std::filesystem::path dir = file.parent_path();
  std::string dirName = dir.empty() ? std::string(".") : dir.string();
  int d = openRetrying(fs, dirName, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d < 0) return fail("could not open folder " + dirName + " to flush it: " + errnoText(errno));
  Fd dirFd(fs, d);
  int err = fsyncRetrying(fs, dirFd.get());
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

PrefsFile::PrefsFile(std::filesystem::path file, FileSystem& fs)
    : file_(std::move(file)), where_(file_.string()), lockPath_(where_ + ".lock"), fs_(fs) {
  removeLeftTempFiles(file_);
}

PrefsFile::~PrefsFile() {
  if (lockFd_ >= 0) fs_.close(lockFd_);
}

Result<Stored> PrefsFile::read() { return readCapped(fs_, file_); }

Result<void> PrefsFile::write(std::string_view text) { return writeAtomically(fs_, file_, text); }

// Opens the lock file once, and again when it is no longer the one at its
// path (the folder was removed and made anew), so every game locks the same.
Result<void> PrefsFile::openLock() {
  if (lockFd_ >= 0) {
    struct stat held {
    }, there{};
    if (fs_.fstat(lockFd_, &held) == 0 && fs_.stat(lockPath_.c_str(), &there) == 0 && held.st_ino == there.st_ino &&
        held.st_dev == there.st_dev) {
      return {};
    }
    fs_.close(std::exchange(lockFd_, -1));
  }
  if (Result<void> made = makeFolderOf(file_); !made) return made;
  lockFd_ = openRetrying(fs_, lockPath_, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A lock file of someone else's in a folder we may write: a lock needs
  // no write access.
  if (lockFd_ < 0 && errno == EACCES) lockFd_ = openRetrying(fs_, lockPath_, O_RDONLY | O_CLOEXEC);
  if (lockFd_ < 0) return fail("could not open " + lockPath_ + ": " + errnoText(errno));
  return {};
}

Result<void> PrefsFile::lock() {
  if (Result<void> opened = openLock(); !opened) return opened;
  const auto deadline = std::chrono::steady_clock::now() + kLockWait;
  while (fs_.flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return fail("could not lock " + lockPath_ + ": " + errnoText(errno));
    if (std::chrono::steady_clock::now() >= deadline) {
      return fail("another game has held " + lockPath_ + " for over " + std::to_string(kLockWait.count()) + " ms");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return {};
}

void PrefsFile::unlock() {
  if (lockFd_ >= 0) fs_.flock(lockFd_, LOCK_UN);
}

// The file itself is moved, so the copy's text is not needed.
PutAside PrefsFile::putAside(const Stored&) {
  std::string base = where_ + ".bad-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  int err = EEXIST;
  std::string target;
  for (int n = 0; n < 1000 && err == EEXIST; ++n) {
    target = n == 0 ? base : base + "-" + std::to_string(n);
    err = renameNoReplace(where_, target);
  }
  if (err == 0) return {"kept it aside as " + target, std::nullopt};
  return {"could not move it aside (" + errnoText(err) + ")",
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
