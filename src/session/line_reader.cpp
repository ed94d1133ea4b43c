// Bounded line reading.
#include "session/line_reader.h"

#include <ios>

namespace kl {

LineReader::Result LineReader::Next(std::string& line) {
  line.clear();
  // A file the system cannot read on is told by its stream's buffer from inside sbumpc, as an
  // ios_base::failure (the standard library's file buffer does so too).
  try {
    return Read(line);
  } catch (const std::ios_base::failure& e) {
    why_ = e.what();
    return Result::Unreadable;
  }
}

LineReader::Result LineReader::Read(std::string& line) {
  std::streambuf* buf = in_.rdbuf();
  if (!buf) return Result::End;
  int c = buf->sbumpc();
  if (c == std::char_traits<char>::eof()) return Result::End;
  ++number_;
  complete_ = false;
  while (c != std::char_traits<char>::eof()) {
    if (++bytes_ > kMaxBytes) return Result::TooLarge;
    if (c == '\n') {
      complete_ = true;
      break;
    }
    if (line.size() >= kMaxLength) return Result::TooLong;
    line += static_cast<char>(c);
    c = buf->sbumpc();
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return Result::Line;
}

std::string Printable(const std::string& text, size_t limit) {
  std::string out;
  for (unsigned char c : text) {
    if (out.size() >= limit) {
      out += "...";
      break;
    }
    out += (c < ' ' || c >= 0x7f) ? '?' : static_cast<char>(c);
  }
  return out;
}

}  // namespace kl
