// The folder the game's files are in, whatever folder the game was started from.
#pragma once

namespace kl {

// Makes the folder of the game's files the working directory, where the game reads them from.
// On Linux the launcher starts the game there already (nothing to do); on Windows the files lie
// beside the program, in a folder whose path may hold any letters.
void EnterProgramFolder();

}  // namespace kl
