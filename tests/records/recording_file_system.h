#pragma once
// The real file system, with every call a read or a save makes written
// down by the name of what it touched, and one call made to fail on demand.
#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "records/file_system.h"

namespace game::testing {

class RecordingFileSystem final : public FileSystem {
 public:
  // Names are given relative to `dir`; the folder itself is ".".
  explicit RecordingFileSystem(std::filesystem::path dir) : dir_(std::move(dir)) {}

  // Calls in order, as "open prefs.json.tmp-12", "write prefs.json.tmp-12",
  // "rename prefs.json.tmp-12 prefs.json", "fsync .".
  std::vector<std::string> calls;
  // Makes the next call written down as exactly this fail with `failWith`.
  std::optional<std::string> failAt;
  int failWith = EIO;

  int open(const char* path, int flags, mode_t mode) override {
    if (failing("open " + name(path))) return -1;
    int fd = FileSystem::real().open(path, flags, mode);
    if (fd >= 0) names_[fd] = name(path);
    return fd;
  }
  ssize_t read(int fd, void* buffer, std::size_t size) override {
    if (failing("read " + names_[fd])) return -1;
    return FileSystem::real().read(fd, buffer, size);
  }
  ssize_t write(int fd, const void* data, std::size_t size) override {
    if (failing("write " + names_[fd])) return -1;
    return FileSystem::real().write(fd, data, size);
  }
  int fstat(int fd, struct stat* st) override { return FileSystem::real().fstat(fd, st); }
  int stat(const char* path, struct stat* st) override { return FileSystem::real().stat(path, st); }
  int fsync(int fd) override {
    if (failing("fsync " + names_[fd])) return -1;
    return FileSystem::real().fsync(fd);
  }
  int close(int fd) override {
    const bool fails = failing("close " + names_[fd]);
    names_.erase(fd);
    // The descriptor goes either way, as on Linux.
    FileSystem::real().close(fd);
    return fails ? -1 : 0;
  }
  int rename(const char* from, const char* to) override {
    if (failing("rename " + name(from) + " " + name(to))) return -1;
    return FileSystem::real().rename(from, to);
  }
  int unlink(const char* path) override {
    if (failing("unlink " + name(path))) return -1;
    return FileSystem::real().unlink(path);
  }
  int flock(int fd, int operation) override {
    if (failing("flock " + names_[fd])) return -1;
    return FileSystem::real().flock(fd, operation);
  }

 private:
  std::string name(const char* path) const {
    std::string relative = std::filesystem::path(path).lexically_relative(dir_).string();
    return relative.empty() ? std::string(path) : relative;
  }
  // Writes the call down; true when it is the one to fail.
  bool failing(const std::string& call) {
    calls.push_back(call);
    if (call != failAt) return false;
    failAt.reset();
    errno = failWith;
    return true;
  }

  std::filesystem::path dir_;
  std::map<int, std::string> names_;
};

}  // namespace game::testing
