// Every GameState field by its name, for tools that read or write the record by name (replay, tests).
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string_view>
#include <type_traits>

#include "state/game_state.h"

namespace kl {

struct GameStateField {
  std::string_view name;
  std::string_view meaning;
  int64_t lo, hi;                            // the numbers the field's width holds: what `set` accepts
  int32_t (*read)(const GameState&);         // as the dump prints it
  void (*write)(GameState&, int64_t value);  // a value from lo to hi
};

namespace field_list {
// The number a field holds: an enum's own, or the field itself.
template <class T>
using Raw = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;

// How many initialisers the record takes: one per field, and one per element of LevelOpen.
struct AnyValue {
  template <class T>
  constexpr operator T() const {
    return T{};
  }
};
template <class T, class... Given>
constexpr size_t InitialiserCount() {
  if constexpr (requires { T{Given{}..., AnyValue{}}; })
    return InitialiserCount<T, Given..., AnyValue>();
  else
    return sizeof...(Given);
}
}  // namespace field_list

// In declaration order; LevelOpen is not listed here (it is an array, see LevelOpen in GameState).
inline constexpr GameStateField kGameStateFields[] = {
#define KL_FIELD_ENTRY(type, name, meaning)                                                                           \
  GameStateField{#name,                                                                                               \
                 meaning,                                                                                             \
                 std::numeric_limits<field_list::Raw<type>>::min(),                                                   \
                 std::numeric_limits<field_list::Raw<type>>::max(),                                                   \
                 [](const GameState& s) { return static_cast<int32_t>(static_cast<field_list::Raw<type>>(s.name)); }, \
                 [](GameState& s, int64_t v) { s.name = static_cast<type>(static_cast<field_list::Raw<type>>(v)); }},
    KL_GAME_STATE_FIELDS(KL_FIELD_ENTRY)
#undef KL_FIELD_ENTRY
};

// A field written into GameState by hand, outside KL_GAME_STATE_FIELDS, would be missing here.
static_assert(field_list::InitialiserCount<GameState>() == std::size(kGameStateFields) + kLevelCount,
              "every GameState field but LevelOpen must be listed in KL_GAME_STATE_FIELDS");

inline int32_t ReadField(const GameState& s, const GameStateField& f) { return f.read(s); }

}  // namespace kl
