// The whole observable state as a flat list of named values, in one order: the replay's dump is
// made from it, and a session's checkpoints write it down and compare it by its digest.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "form/form.h"

namespace kl {

struct StateField {
  enum class Kind { Number, Flag, Text, None };
  // The path of the value in the dump, dot by dot: "GameState.Jumping", "GameState.LevelOpen[1]",
  // "sprites.Postava.Left", "Label1.Caption", "timers.SkokTimer.Enabled", "Form1.Width".
  std::string name;
  Kind kind = Kind::None;
  int64_t number = 0;  // a Number; a Flag's 0 or 1
  std::string text;    // a Text

  // The value as a session line writes it, with no white space: 12, true, "map.jpg", null.
  std::string Token() const;
};

// Every value of the dump but the clock, in the dump's order.
std::vector<StateField> ReadState(TForm1& f);

// FNV-1a, 64 bits: the digest of a checkpoint's state and of a game file.
uint64_t Fnv1a(const void* data, size_t size, uint64_t hash = 0xcbf29ce484222325ull);
// Over every "name=token" line of the state, in order.
uint64_t StateDigest(const std::vector<StateField>& state);
// 16 lower-case hexadecimal digits.
std::string DigestText(uint64_t digest);

// A text made safe for a session line: spaces, controls, bytes past ASCII, and the characters
// that mean something on a line (% " = #) as %XX.
std::string EncodeText(const std::string& text);
// The way back; false for a malformed %XX.
bool DecodeText(const std::string& encoded, std::string& text);

}  // namespace kl
