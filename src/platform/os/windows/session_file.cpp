// Session files through the C library's descriptors, opened by wide name (UTF-8 paths), and zlib
// (which reads a plain file as it is). Windows has no named pipes or sockets among files, nor
// non-blocking opens: a path is a folder, a device, or a file.
#include "platform/os/session_file.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ios>
#include <new>
#include <vector>

#include "platform/os/windows/wide_paths.h"

namespace kl {

namespace {

std::wstring Wide(const std::string& s) {
  if (s.empty()) return L"";
  const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

// What a path is when it is not a file one can read a session from or record into.
std::string NotAFile(const struct _stat64& st) {
  if ((st.st_mode & _S_IFMT) == _S_IFDIR) return "it is a folder";
  if ((st.st_mode & _S_IFMT) == _S_IFCHR) return "it is a device, not a file";
  return "it is not a regular file";
}
bool IsRegular(const struct _stat64& st) { return (st.st_mode & _S_IFMT) == _S_IFREG; }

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
    _close(fd);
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
    if (_close(fd_) != 0 && !failed_) Fail(errno);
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
      const int n = _write(fd_, data + done, static_cast<unsigned>(std::min<size_t>(size - done, 1u << 30)));
      if (n > 0) {
        done += static_cast<size_t>(n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else {
        const int error = n < 0 ? errno : ENOSPC;
        int64_t keep = whole_;
        if (plain)
          for (size_t i = done; i > 0; --i)
            if (data[i - 1] == '\n') {
              keep = whole_ + static_cast<int64_t>(i);
              break;
            }
        if (regular_ && _chsize_s(fd_, keep) != 0) {
          // Nothing more can be done for the file: the failure is told all the same.
        }
        Fail(error);
        return false;
      }
    }
    whole_ += static_cast<int64_t>(size);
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
  int64_t whole_ = 0;
  bool failed_ = false;
  std::string failure_;
};

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::unique_ptr<std::istream> OpenFileToRead(const std::string& path, int64_t largest, std::string& problem) {
  struct _stat64 st {};
  if (_wstat64(Wide(path).c_str(), &st) != 0) {
    problem = std::strerror(errno);
    return nullptr;
  }
  if (!IsRegular(st)) {
    problem = NotAFile(st);
    return nullptr;
  }
  if (st.st_size > largest) {
    problem = "it is " + std::to_string(st.st_size >> 20) + " MiB, and a session is at most " +
              std::to_string(largest >> 20) + " MiB";
    return nullptr;
  }
  const int fd = _wopen(Wide(path).c_str(), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    problem = std::strerror(errno);
    return nullptr;
  }
  return ReadThroughZlib(fd, problem);
}

std::unique_ptr<std::istream> StandardInputToRead() {
  std::string problem;
  const int fd = _dup(0);
  if (fd >= 0) _setmode(fd, _O_BINARY);
  std::unique_ptr<std::istream> in = fd < 0 ? nullptr : ReadThroughZlib(fd, problem);
  if (!in) throw std::bad_alloc();
  return in;
}

std::unique_ptr<NewFile> CreateNewFile(const std::string& path, std::string& problem) {
  const bool gzip = EndsWith(path, ".gz");
  struct _stat64 st {};
  if (_wstat64(Wide(path).c_str(), &st) == 0) {
    if (IsRegular(st)) {
      problem = "it already exists, and the game records only into a new file";
      return nullptr;
    }
    if ((st.st_mode & _S_IFMT) == _S_IFDIR) {
      problem = "it is a folder";
      return nullptr;
    }
  }
  // A device (NUL, CON) is written as it is; anything else is made new.
  const int fd = _wopen(Wide(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (fd < 0) {
    if (errno == EEXIST) {
      const int device = _wopen(Wide(path).c_str(), _O_WRONLY | _O_BINARY);
      if (device >= 0) return std::make_unique<SessionFile>(device, false, gzip);
      problem = "it already exists, and the game records only into a new file";
    } else {
      problem = std::strerror(errno);
    }
    return nullptr;
  }
  return std::make_unique<SessionFile>(fd, true, gzip);
}

namespace {

bool IsAbsolute(const std::string& p) {
  return (!p.empty() && (p[0] == '/' || p[0] == '\\')) || (p.size() >= 2 && p[1] == ':');
}

std::string WorkingFolder() {
  wchar_t* here = _wgetcwd(nullptr, 0);
  if (!here) return "";
  const std::string folder = Utf8FromWide(here);
  free(here);
  return folder;
}

}  // namespace

std::string PlayerPath(const std::string& path, const std::string& startFolder) {
  if (path.empty() || IsAbsolute(path)) return path;
  if (IsAbsolute(startFolder)) return startFolder + "\\" + path;
  const std::string here = WorkingFolder();
  return here.empty() ? path : here + "\\" + path;
}

// On Windows the game's own files lie beside the program, whatever the working folder: that is
// the folder compared with.
bool InWorkingFolder(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  wchar_t theirs[MAX_PATH], program[MAX_PATH];
  const std::wstring own = ProgramFolderWide();
  return GetFullPathNameW(Wide(folder).c_str(), MAX_PATH, theirs, nullptr) > 0 && !own.empty() &&
         GetFullPathNameW(own.c_str(), MAX_PATH, program, nullptr) > 0 && _wcsicmp(theirs, program) == 0;
}

}  // namespace kl
