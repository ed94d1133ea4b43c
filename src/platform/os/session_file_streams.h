// What the session files of every system share once a file is open: its bytes read through zlib
// (plain or gzip-compressed alike), and whole lines written into it (plain, or gzip flushed after
// each write), a failed write cutting a regular file back to its last whole line. Each system's
// session_file.cpp opens and judges the path, and defines the few calls on a descriptor below.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>

#include "platform/os/session_file.h"

namespace kl {

// The system's own calls on an open descriptor (the C library's on Windows, POSIX's elsewhere).
namespace descriptor {
// Writes some of `size` bytes: how many, or -1 with errno set.
int64_t Write(int fd, const char* data, size_t size);
// Cuts a regular file to `size` bytes; false when it could not.
bool Cut(int fd, int64_t size);
// 0, or -1 with errno set.
int Close(int fd);
}  // namespace descriptor

// `fd` read through zlib, which owns it from then on; null, with `problem` set and `fd` closed,
// when zlib cannot take it.
std::unique_ptr<std::istream> ReadThroughZlib(int fd, std::string& problem);

// `fd` as the file a recording writes whole lines into, which owns it from then on: compressed
// when `gzip`; `regular` when it is a regular file, which a failed write cuts back (a pipe or a
// device is left as it is).
std::unique_ptr<NewFile> WriteWholeLines(int fd, bool regular, bool gzip);

// Whether a recording into `path` is gzip-compressed: its name ends in ".gz".
bool CompressedName(const std::string& path);

// Why a file of `size` bytes is no session to read, when it is larger than `largest`.
std::string TooLargeForASession(int64_t size, int64_t largest);

// Why a recording is not made over something already there.
inline constexpr const char* kAlreadyThere = "it already exists, and the game records only into a new file";

}  // namespace kl
