// Word wrap over any measure of a string's width.
#include "platform/common/text_wrap.h"

namespace kl {

namespace {

// Cuts text into lines whose width the caller's measure judges. WrapText splits at newlines, and
// WrapParagraph gathers words in `current` until the next one no longer fits. A word too wide by
// itself goes to BreakWord, whose last piece becomes the new `current`, so the words after it can
// still join that line.
size_t NextCharEnd(const std::string& s, size_t i) {
  ++i;
  while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return i;
}

// Splits a word too wide for a line into pieces that fit (at least one character each).
void BreakWord(const std::string& word, int maxWidth, const std::function<int(const std::string&)>& measure,
               std::vector<std::string>& lines, std::string& current) {
  size_t start = 0;
  while (start < word.size()) {
    // The first character is taken unmeasured, so the loop advances even when maxWidth is narrower
    // than one character.
    size_t end = NextCharEnd(word, start);
    while (end < word.size() && measure(word.substr(start, NextCharEnd(word, end) - start)) <= maxWidth)
      end = NextCharEnd(word, end);
    std::string piece = word.substr(start, end - start);
    start = end;
    if (start < word.size()) {
      lines.push_back(piece);
    } else {
      current = piece;
    }
  }
}

void WrapParagraph(const std::string& para, int maxWidth, const std::function<int(const std::string&)>& measure,
                   std::vector<std::string>& lines) {
  std::string current;
  size_t pos = 0;
  while (pos <= para.size()) {
    size_t space = para.find(' ', pos);
    if (space == std::string::npos) space = para.size();
    const std::string word = para.substr(pos, space - pos);
    pos = space + 1;
    // Reached for an empty paragraph or after a trailing space, which is dropped. An empty word
    // between two spaces goes on instead and keeps the extra space within the line.
    if (word.empty() && space == para.size()) break;
    const std::string joined = current.empty() ? word : current + " " + word;
    if (measure(joined) <= maxWidth) {
      current = joined;
      continue;
    }
    if (!current.empty()) lines.push_back(current);
    current.clear();
    if (measure(word) <= maxWidth) {
      current = word;
    } else {
      BreakWord(word, maxWidth, measure, lines, current);
    }
  }
  // Pushed even when empty, so a blank line in the text stays one and empty text gives a single
  // empty line.
  lines.push_back(current);
}

}  // namespace

std::vector<std::string> WrapText(const std::string& text, int maxWidth,
                                  const std::function<int(const std::string&)>& measure) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (true) {
    size_t nl = text.find('\n', pos);
    WrapParagraph(text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos), maxWidth, measure, lines);
    if (nl == std::string::npos) break;
    pos = nl + 1;
  }
  return lines;
}

}  // namespace kl
