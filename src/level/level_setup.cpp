// (to be written)
#include "level/level_setup.h"

#include "form/form.h"

namespace kl {

void SetUpLevel(TForm1&) {}

}  // namespace kl
