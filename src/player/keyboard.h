// The key handler: jump request, walk steps, hammer hit, shot, coin pick-up, completion.
#pragma once

#include <cstdint>

namespace kl {

struct TForm1;

void FormKeyDown(TForm1& f, uint16_t Key);

}  // namespace kl
