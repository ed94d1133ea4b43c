// Laying out the next screen when the character passes the right edge.
#pragma once

namespace kl {

struct TForm1;

void AdvanceScreen(TForm1& f);

}  // namespace kl
