// Bounded line reading.
#include "session/line_reader.h"

namespace kl {

// Takes characters straight from the stream's buffer, so a line is bounded while it is read, not
// after.
LineReader::Result LineReader::Next(std::string& line) {
  line.clear();
  std::streambuf* buf = in_.rdbuf();
  if (!buf) return Result::End;
  int c = buf->sbumpc();
  if (c == std::char_traits<char>::eof()) return Result::End;
  ++number_;
  complete_ = false;
  while (c != std::char_traits<char>::eof()) {
    if (c == '\n') {
      complete_ = true;
      break;
    }
    // The newline is tested first, so a line of exactly 65536 characters passes and one more makes
    // it TooLong, with the rest left unread.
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
