// The launcher starts the game in the folder of its files.
#include "platform/os/program_folder.h"

namespace kl {

void EnterProgramFolder() {}

}  // namespace kl
