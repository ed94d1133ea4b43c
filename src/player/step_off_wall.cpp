// (to be written)
#include "player/step_off_wall.h"

#include "form/form.h"

namespace kl {

void zoskokTimer(TForm1&) {}

}  // namespace kl
