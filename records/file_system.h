#pragma once
// The system calls the prefs file reads and saves through, each as its
// POSIX namesake (-1 and errno on failure). The real one by default; a test
// records the calls to check a save's order of durable steps.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace game {

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual int open(const char* path, int flags, mode_t mode) = 0;
  virtual ssize_t read(int fd, void* buffer, std::size_t size) = 0;
  virtual ssize_t write(int fd, const void* data, std::size_t size) = 0;
  virtual int fstat(int fd, struct stat* st) = 0;
  virtual int stat(const char* path, struct stat* st) = 0;
  virtual int fsync(int fd) = 0;
  virtual int close(int fd) = 0;
  virtual int rename(const char* from, const char* to) = 0;
  virtual int unlink(const char* path) = 0;
  virtual int flock(int fd, int operation) = 0;

  // The operating system's own, shared by every prefs file.
  static FileSystem& real();
};

}  // namespace game
