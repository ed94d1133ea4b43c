// (to be written)
#include "level/screen_advance.h"

#include "form/form.h"

namespace kl {

void AdvanceScreen(TForm1&) {}

}  // namespace kl
