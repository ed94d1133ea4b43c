// Breaking a message into lines that fit a width, for the error box.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kl {

// Greedy word wrap: lines break at spaces, a word wider than the line is broken between its
// characters (never inside a UTF-8 sequence), and a newline always starts a new line.
std::vector<std::string> WrapText(const std::string& text, int maxWidth,
                                  const std::function<int(const std::string&)>& measure);

}  // namespace kl
