// Turning the window into the first screen of the chosen level.
#pragma once

namespace kl {

struct TForm1;

void SetUpLevel(TForm1& f);

}  // namespace kl
