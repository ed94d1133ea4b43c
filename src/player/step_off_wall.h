// The drop from the wall once the character has walked off it.
#pragma once

namespace kl {

struct TForm1;

void zoskokTimer(TForm1& f);

}  // namespace kl
