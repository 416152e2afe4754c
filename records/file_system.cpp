/*
 * Forwards each file operation unchanged to the operating system, leaving return values, errno and
 * retries after EINTR to the caller, and hands out one shared instance through real().
 */
#include "records/file_system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>

namespace game {

namespace {

class RealFileSystem final : public FileSystem {
 public:
  // The leading :: reaches the system call; a bare open() here would find this member and call
  // itself.
  int open(const char* path, int flags, mode_t mode) override { return ::open(path, flags, mode); }
  ssize_t read(int fd, void* buffer, std::size_t size) override { return ::read(fd, buffer, size); }
  ssize_t write(int fd, const void* data, std::size_t size) override { return ::write(fd, data, size); }
  int fstat(int fd, struct stat* st) override { return ::fstat(fd, st); }
  int stat(const char* path, struct stat* st) override { return ::stat(path, st); }
  int fsync(int fd) override { return ::fsync(fd); }
  int close(int fd) override { return ::close(fd); }
  int rename(const char* from, const char* to) override { return std::rename(from, to); }
  int unlink(const char* path) override { return ::unlink(path); }
  int flock(int fd, int operation) override { return ::flock(fd, operation); }
};

}  // namespace

FileSystem& FileSystem::real() {
  // Built on the first call and reused by later ones.
  static RealFileSystem fs;
  return fs;
}

}  // namespace game
