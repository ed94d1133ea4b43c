// Session files through POSIX calls and zlib (which reads a plain file as it is).
#include "platform/os/session_file.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <ios>
#include <new>
#include <vector>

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

// A read that failed, its what() the reason alone (the standard one adds the stream's own words).
class ReadFailure : public std::ios_base::failure {
 public:
  explicit ReadFailure(const std::string& why) : std::ios_base::failure(why), why_(why) {}
  const char* what() const noexcept override { return why_.c_str(); }

 private:
  std::string why_;
};

// Reads through zlib, plain or compressed alike, a buffer at a time.
class GzipReadBuffer : public std::streambuf {
 public:
  explicit GzipReadBuffer(gzFile gz) : gz_(gz) {}
  ~GzipReadBuffer() override { gzclose_r(gz_); }
  GzipReadBuffer(const GzipReadBuffer&) = delete;
  GzipReadBuffer& operator=(const GzipReadBuffer&) = delete;

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (done_) return traits_type::eof();
    errno = 0;
    const int n = gzread(gz_, buffer_, sizeof buffer_);
    const int systemError = errno;
    if (n > 0) {
      setg(buffer_, buffer_, buffer_ + n);
      return traits_type::to_int_type(*gptr());
    }
    done_ = true;
    if (n == 0) return traits_type::eof();
    int code = Z_OK;
    const char* message = gzerror(gz_, &code);
    // Compressed data that stops short was cut while being written (a killed game): its lines
    // end there, and the session's reader says what it lacks.
    if (code == Z_BUF_ERROR) return traits_type::eof();
    if (code == Z_MEM_ERROR) throw std::bad_alloc();
    if (code == Z_ERRNO) throw ReadFailure(std::strerror(systemError ? systemError : EIO));
    // zlib names the file by its descriptor first ("<fd:3>: incorrect data check").
    std::string what = message ? message : "";
    if (const size_t colon = what.find(">: "); what.rfind("<fd:", 0) == 0 && colon != std::string::npos)
      what.erase(0, colon + 3);
    throw ReadFailure("its compressed data is damaged (" + what + ")");
  }

 private:
  gzFile gz_;
  bool done_ = false;
  char buffer_[16 * 1024];
};

class GzipInput : public std::istream {
 public:
  explicit GzipInput(gzFile gz) : std::istream(nullptr), buffer_(gz) { rdbuf(&buffer_); }

 private:
  GzipReadBuffer buffer_;
};

std::unique_ptr<std::istream> ReadThroughZlib(int fd, std::string& problem) {
  gzFile gz = gzdopen(fd, "rb");
  if (!gz) {
    close(fd);
    problem = "Out of memory";
    return nullptr;
  }
  return std::make_unique<GzipInput>(gz);
}

// A file written with write(2): plain, or gzip through deflate with a flush after each write so
// that every write ends at a point the file can be read up to.
class SessionFile : public NewFile {
 public:
  SessionFile(int fd, bool regular, bool gzip) : fd_(fd), regular_(regular), gzip_(gzip) {
    if (gzip_ && deflateInit2(&z_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
      throw std::bad_alloc();
  }
  ~SessionFile() override { Close(); }
  SessionFile(const SessionFile&) = delete;
  SessionFile& operator=(const SessionFile&) = delete;

  bool Write(std::string_view lines) override {
    if (failed_ || fd_ < 0) return false;
    if (!gzip_) return Send(lines.data(), lines.size(), true);
    return Deflate(lines, Z_SYNC_FLUSH);
  }

  bool Close() override {
    if (fd_ < 0) return !failed_;
    if (gzip_) {
      if (!failed_) Deflate({}, Z_FINISH);
      deflateEnd(&z_);
    }
    if (close(fd_) != 0 && !failed_) Fail(errno);
    fd_ = -1;
    return !failed_;
  }

  std::string Failure() const override { return failure_; }

 private:
  bool Deflate(std::string_view in, int flush) {
    z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z_.avail_in = static_cast<uInt>(in.size());
    out_.clear();
    unsigned char chunk[16 * 1024];
    do {
      z_.next_out = chunk;
      z_.avail_out = sizeof chunk;
      deflate(&z_, flush);
      out_.insert(out_.end(), chunk, chunk + (sizeof chunk - z_.avail_out));
    } while (z_.avail_out == 0);
    return Send(reinterpret_cast<const char*>(out_.data()), out_.size(), false);
  }

  // Writes it all; after a failure, a regular file is cut back to its last whole line (plain)
  // or to the end of the last whole write (compressed: the last flush point).
  bool Send(const char* data, size_t size, bool plain) {
    size_t done = 0;
    while (done < size) {
      const ssize_t n = write(fd_, data + done, size - done);
      if (n > 0) {
        done += static_cast<size_t>(n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else {
        const int error = n < 0 ? errno : ENOSPC;
        off_t keep = whole_;
        if (plain)
          for (size_t i = done; i > 0; --i)
            if (data[i - 1] == '\n') {
              keep = whole_ + static_cast<off_t>(i);
              break;
            }
        if (regular_ && ftruncate(fd_, keep) != 0) {
          // Nothing more can be done for the file: the failure is told all the same.
        }
        Fail(error);
        return false;
      }
    }
    whole_ += static_cast<off_t>(size);
    return true;
  }

  void Fail(int error) {
    failed_ = true;
    failure_ = std::strerror(error);
  }

  int fd_;
  bool regular_;
  bool gzip_;
  z_stream z_{};
  std::vector<unsigned char> out_;
  off_t whole_ = 0;
  bool failed_ = false;
  std::string failure_;
};

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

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
    problem = "it is " + std::to_string(st.st_size >> 20) + " MiB, and a session is at most " +
              std::to_string(largest >> 20) + " MiB";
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
  const bool gzip = EndsWith(path, ".gz");
  // Something already there is judged first, and opened only when it is no file to overwrite
  // (a pipe, a terminal): a new file is made only where nothing is, even a dangling link.
  int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) {
    struct stat st {};
    if (fstat(fd, &st) != 0) {
      problem = std::strerror(errno);
    } else if (S_ISREG(st.st_mode)) {
      problem = "it already exists, and the game records only into a new file";
    } else if (S_ISBLK(st.st_mode)) {
      problem = NotAFile(st);
    } else {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      return std::make_unique<SessionFile>(fd, false, gzip);
    }
    close(fd);
    return nullptr;
  }
  struct stat there {};
  if (errno == EACCES && stat(path.c_str(), &there) == 0 && S_ISREG(there.st_mode)) {
    problem = "it already exists, and the game records only into a new file";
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
    problem = errno == EEXIST ? "it already exists, and the game records only into a new file" : std::strerror(errno);
    return nullptr;
  }
  return std::make_unique<SessionFile>(fd, true, gzip);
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
