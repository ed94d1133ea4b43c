// Session files through the C library's descriptors, opened by wide name (UTF-8 paths): a path
// judged for what it is and opened; its bytes are read and written by the streams every system
// shares. Windows has no named pipes or sockets among files, nor non-blocking opens: a path is a
// folder, a device, or a file.
#include "platform/os/session_file.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/os/session_file_streams.h"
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

}  // namespace

namespace descriptor {

// At most a gigabyte a call: _write takes an unsigned count and answers in an int.
int64_t Write(int fd, const char* data, size_t size) {
  return _write(fd, data, static_cast<unsigned>(std::min<size_t>(size, 1u << 30)));
}
bool Cut(int fd, int64_t size) { return _chsize_s(fd, size) == 0; }
int Close(int fd) { return _close(fd); }

}  // namespace descriptor

std::unique_ptr<std::istream> OpenFileToRead(const std::string& path, int64_t largest, std::string& problem) {
  const std::wstring name = Wide(path);
  struct _stat64 st {};
  if (_wstat64(name.c_str(), &st) != 0) {
    // The C library's stat calls a device (NUL, COM1) missing: one that opens is judged by its
    // descriptor, and closed at once.
    const int missing = errno;
    const int device = _wopen(name.c_str(), _O_RDONLY | _O_BINARY);
    problem = device >= 0 && _fstat64(device, &st) == 0 && !IsRegular(st) ? NotAFile(st) : std::strerror(missing);
    if (device >= 0) _close(device);
    return nullptr;
  }
  if (!IsRegular(st)) {
    problem = NotAFile(st);
    return nullptr;
  }
  if (st.st_size > largest) {
    problem = TooLargeForASession(st.st_size, largest);
    return nullptr;
  }
  const int fd = _wopen(name.c_str(), _O_RDONLY | _O_BINARY);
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
  const bool gzip = CompressedName(path);
  struct _stat64 st {};
  if (_wstat64(Wide(path).c_str(), &st) == 0) {
    if (IsRegular(st)) {
      problem = kAlreadyThere;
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
      if (device >= 0) return WriteWholeLines(device, false, gzip);
      problem = kAlreadyThere;
    } else {
      problem = std::strerror(errno);
    }
    return nullptr;
  }
  return WriteWholeLines(fd, true, gzip);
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
