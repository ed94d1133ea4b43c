// Reading a session file's bytes through zlib, and writing a recording's whole lines, on any
// system: only the calls of descriptor:: are the system's.
#include "platform/os/session_file_streams.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <ios>
#include <new>
#include <string_view>
#include <vector>

namespace kl {

namespace {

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

// Plain, or gzip through deflate with a flush after each write so that every write ends at a
// point the file can be read up to.
class WholeLineFile : public NewFile {
 public:
  WholeLineFile(int fd, bool regular, bool gzip) : fd_(fd), regular_(regular), gzip_(gzip) {
    if (gzip_ && deflateInit2(&z_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
      descriptor::Close(fd_);
      throw std::bad_alloc();
    }
  }
  ~WholeLineFile() override { Close(); }
  WholeLineFile(const WholeLineFile&) = delete;
  WholeLineFile& operator=(const WholeLineFile&) = delete;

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
    if (descriptor::Close(fd_) != 0 && !failed_) Fail(errno);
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
      const int64_t n = descriptor::Write(fd_, data + done, size - done);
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
        if (regular_ && !descriptor::Cut(fd_, keep)) {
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

}  // namespace

std::unique_ptr<std::istream> ReadThroughZlib(int fd, std::string& problem) {
  gzFile gz = gzdopen(fd, "rb");
  if (!gz) {
    descriptor::Close(fd);
    problem = "Out of memory";
    return nullptr;
  }
  return std::make_unique<GzipInput>(gz);
}

std::unique_ptr<NewFile> WriteWholeLines(int fd, bool regular, bool gzip) {
  return std::make_unique<WholeLineFile>(fd, regular, gzip);
}

bool CompressedName(const std::string& path) { return path.ends_with(".gz"); }

std::string TooLargeForASession(int64_t size, int64_t largest) {
  return "it is " + std::to_string(size >> 20) + " MiB, and a session is at most " + std::to_string(largest >> 20) +
         " MiB";
}

}  // namespace kl
