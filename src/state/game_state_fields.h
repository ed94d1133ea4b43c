// Every GameState field by its name, for tools that read or write the record by name (replay, tests).
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "state/game_state.h"

namespace kl {

struct GameStateField {
  std::string_view name;
  int32_t GameState::*i32 = nullptr;  // exactly one of the two is set
  uint8_t GameState::*u8 = nullptr;
};

namespace field_list {
constexpr GameStateField Of(std::string_view name, int32_t GameState::*m) { return {name, m, nullptr}; }
constexpr GameStateField Of(std::string_view name, uint8_t GameState::*m) { return {name, nullptr, m}; }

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
#define KL_FIELD_ENTRY(type, name) field_list::Of(#name, &GameState::name),
    KL_GAME_STATE_FIELDS(KL_FIELD_ENTRY)
#undef KL_FIELD_ENTRY
};

// A field written into GameState by hand, outside KL_GAME_STATE_FIELDS, would be missing here.
static_assert(field_list::InitialiserCount<GameState>() == std::size(kGameStateFields) + kLevelCount,
              "every GameState field but LevelOpen must be listed in KL_GAME_STATE_FIELDS");

inline int32_t ReadField(const GameState& s, const GameStateField& f) {
  return f.i32 ? s.*(f.i32) : static_cast<int32_t>(s.*(f.u8));
}

}  // namespace kl
