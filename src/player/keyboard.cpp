// (to be written)
#include "player/keyboard.h"

#include "form/form.h"

namespace kl {

void FormKeyDown(TForm1&, uint16_t) {}

}  // namespace kl
