// The window's creation handler.
#pragma once

namespace kl {

struct TForm1;

// Lays the map over the window and gives GameState its start values.
void FormCreate(TForm1& f);

}  // namespace kl
