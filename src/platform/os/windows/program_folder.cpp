// The game's files lie beside kladivo.exe: the program's own folder, asked for and entered by
// wide name, so that a folder whose path has spaces or letters outside ASCII works.
#include "platform/os/program_folder.h"

#include <windows.h>

#include "platform/os/windows/wide_paths.h"

namespace kl {

void EnterProgramFolder() {
  const std::wstring folder = ProgramFolderWide();
  if (!folder.empty()) SetCurrentDirectoryW(folder.c_str());
}

}  // namespace kl
