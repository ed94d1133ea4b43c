// The state's values by name, their tokens and their digest.
#include "session/state_fields.h"

#include <cstdio>

#include "state/game_state_fields.h"

namespace kl {

namespace {

// Flattens the form and its GameState into an ordered list of named, typed values, then reduces
// that list to one number. ReadState builds the list through the small helpers here; StateDigest
// joins each name with its Token and feeds the lines through Fnv1a, passing the running hash
// along. The hash depends on order and spelling, so moving, renaming or adding a value changes the
// digests that earlier lists gave. DecodeText reverses EncodeText, which Token uses for text.
StateField NumberField(std::string name, int64_t n) { return {std::move(name), StateField::Kind::Number, n, {}}; }
StateField FlagField(std::string name, bool b) { return {std::move(name), StateField::Kind::Flag, b ? 1 : 0, {}}; }
StateField TextField(std::string name, std::string t) {
  return {std::move(name), StateField::Kind::Text, 0, std::move(t)};
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string StateField::Token() const {
  switch (kind) {
    case Kind::Number:
      return std::to_string(number);
    case Kind::Flag:
      return number ? "true" : "false";
    case Kind::Text:
      // The quotes added here stay unambiguous because EncodeText turns a quote inside the text
      // into %22.
      return "\"" + EncodeText(text) + "\"";
    default:
      return "null";
  }
}

std::vector<StateField> ReadState(TForm1& f) {
  std::vector<StateField> out;
  out.reserve(160);
  for (const GameStateField& field : kGameStateFields)
    out.push_back(NumberField("GameState." + std::string(field.name), ReadField(f.state, field)));
  // LevelOpen is an array outside kGameStateFields, so it needs its own loop; names count from 1,
  // so LevelOpen[0] becomes "GameState.LevelOpen[1]".
  for (int i = 0; i < kLevelCount; ++i)
    out.push_back(NumberField("GameState.LevelOpen[" + std::to_string(i + 1) + "]", f.state.LevelOpen[i]));
  for (Sprite* s : f.Sprites()) {
    const std::string p = "sprites." + s->name + ".";
    out.push_back(NumberField(p + "Left", s->Left));
    out.push_back(NumberField(p + "Top", s->Top));
    out.push_back(NumberField(p + "Width", s->Width));
    out.push_back(NumberField(p + "Height", s->Height));
    out.push_back(FlagField(p + "Visible", s->Visible));
    // A sprite with no picture gives null, not an empty quoted text, and keeps its entry so that
    // each sprite adds six values.
    if (s->pictureFile.empty())
      out.push_back({p + "Picture", StateField::Kind::None, 0, {}});
    else
      out.push_back(TextField(p + "Picture", s->pictureFile));
  }
  out.push_back(TextField("Label1.Caption", f.Label1.Caption));
  out.push_back(NumberField("Label1.Left", f.Label1.Left));
  out.push_back(NumberField("Label1.Top", f.Label1.Top));
  out.push_back(TextField("Label1.Color", FontColourName(f.Label1.Color)));
  out.push_back(TextField("map.Cursor", f.map.cursor == Cursor::crHandPoint ? "crHandPoint" : "crDefault"));
  out.push_back(FlagField("map.Enabled", f.map.Enabled));
  for (Timer* t : f.AllTimers()) {
    out.push_back(FlagField("timers." + t->Name() + ".Enabled", t->Enabled()));
    out.push_back(NumberField("timers." + t->Name() + ".Interval", t->Interval()));
  }
  out.push_back(NumberField("Form1.Width", f.window.Width));
  out.push_back(NumberField("Form1.Height", f.window.Height));
  out.push_back(FlagField("Form1.DoubleBuffered", f.window.DoubleBuffered));
  return out;
}

uint64_t Fnv1a(const void* data, size_t size, uint64_t hash) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    // The byte goes in before the multiplication, as FNV-1a requires; the unsigned product wraps
    // modulo 2^64.
    hash ^= p[i];
    hash *= 0x100000001b3ull;
  }
  return hash;
}

uint64_t StateDigest(const std::vector<StateField>& state) {
  // With size 0 the loop never reads the null pointer, and the default starting hash comes back.
  uint64_t h = Fnv1a(nullptr, 0);
  for (const StateField& f : state) {
    const std::string line = f.name + "=" + f.Token() + "\n";
    h = Fnv1a(line.data(), line.size(), h);
  }
  return h;
}

std::string DigestText(uint64_t digest) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(digest));
  return buf;
}

std::string EncodeText(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // Unsigned, so that bytes from 0x80 up compare as large and c >> 4 stays an index from 0 to 15;
  // a space, 0x20, becomes %20.
  for (unsigned char c : text) {
    if (c <= ' ' || c >= 0x7f || c == '%' || c == '"' || c == '=' || c == '#') {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

bool DecodeText(const std::string& encoded, std::string& text) {
  text.clear();
  for (size_t i = 0; i < encoded.size(); ++i) {
    if (encoded[i] != '%') {
      text += encoded[i];
      continue;
    }
    // Both digits must be present: "%4" has size 2, so 0 + 2 >= 2 ends it here. On failure, text
    // keeps what was decoded before.
    if (i + 2 >= encoded.size()) return false;
    const int hi = HexValue(encoded[i + 1]), lo = HexValue(encoded[i + 2]);
    if (hi < 0 || lo < 0) return false;
    text += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return true;
}

}  // namespace kl
