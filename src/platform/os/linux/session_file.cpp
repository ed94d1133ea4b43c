// Session files through POSIX calls: a path opened and judged for what it is; its bytes are
// read and written by the streams every system shares.
#include "platform/os/session_file.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "platform/os/session_file_streams.h"

namespace kl {

namespace {

// What a path is when it is not a file one can read a session from or record into.
std::string NotAFile(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return "it is a folder";
  if (S_ISFIFO(st.st_mode)) return "it is a named pipe, not a file";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "it is a device, not a file";
  if (S_ISSOCK(st.st_mode)) return "it is a socket, not a file";
  return "it is not a regular file";
}

}  // namespace

namespace descriptor {

int64_t Write(int fd, const char* data, size_t size) { return write(fd, data, size); }
bool Cut(int fd, int64_t size) { return ftruncate(fd, static_cast<off_t>(size)) == 0; }
int Close(int fd) { return close(fd); }

}  // namespace descriptor

std::unique_ptr<std::istream> OpenFileToRead(const std::string& path, int64_t largest, std::string& problem) {
  // Opened without waiting (a named pipe with no writer would hold the game), then judged by
  // what it is before a byte is read.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    problem = std::strerror(errno);
    return nullptr;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    problem = std::strerror(errno);
    close(fd);
    return nullptr;
  }
  if (!S_ISREG(st.st_mode)) {
    problem = NotAFile(st);
    close(fd);
    return nullptr;
  }
  if (st.st_size > largest) {
    problem = TooLargeForASession(st.st_size, largest);
    close(fd);
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return ReadThroughZlib(fd, problem);
}

std::unique_ptr<std::istream> StandardInputToRead() {
  std::string problem;
  const int fd = dup(STDIN_FILENO);
  std::unique_ptr<std::istream> in = fd < 0 ? nullptr : ReadThroughZlib(fd, problem);
  if (!in) throw std::bad_alloc();
  return in;
}

std::unique_ptr<NewFile> CreateNewFile(const std::string& path, std::string& problem) {
  const bool gzip = CompressedName(path);
  // Something already there is judged first, and opened only when it is no file to overwrite
  // (a pipe, a terminal): a new file is made only where nothing is, even a dangling link.
  int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) {
    struct stat st {};
    if (fstat(fd, &st) != 0) {
      problem = std::strerror(errno);
    } else if (S_ISREG(st.st_mode)) {
      problem = kAlreadyThere;
    } else if (S_ISBLK(st.st_mode)) {
      problem = NotAFile(st);
    } else {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      return WriteWholeLines(fd, false, gzip);
    }
    close(fd);
    return nullptr;
  }
  struct stat there {};
  if (errno == EACCES && stat(path.c_str(), &there) == 0 && S_ISREG(there.st_mode)) {
    problem = kAlreadyThere;
    return nullptr;
  }
  if (errno == EISDIR) {
    problem = "it is a folder";
    return nullptr;
  }
  if (errno == ENXIO) {
    problem = "it is a named pipe that no program reads from";
    return nullptr;
  }
  if (errno != ENOENT) {
    problem = std::strerror(errno);
    return nullptr;
  }
  fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) {
    problem = errno == EEXIST ? kAlreadyThere : std::strerror(errno);
    return nullptr;
  }
  return WriteWholeLines(fd, true, gzip);
}

std::string PlayerPath(const std::string& path, const std::string& startFolder) {
  if (path.empty() || path[0] == '/') return path;
  if (!startFolder.empty() && startFolder[0] == '/') return startFolder + "/" + path;
  char here[PATH_MAX];
  if (!getcwd(here, sizeof here)) return path;
  return std::string(here) + "/" + path;
}

bool InWorkingFolder(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  char theirs[PATH_MAX], here[PATH_MAX];
  return realpath(folder.c_str(), theirs) && realpath(".", here) && std::strcmp(theirs, here) == 0;
}

}  // namespace kl
