// The text's font on Windows: Microsoft Sans Serif from the system's fonts folder, the face the
// game was drawn with, else the DejaVu Sans that comes with the game (fonts\ beside the program).
// Paths come back in UTF-8, as SDL_ttf opens them.
#include "platform/os/font_files.h"

// windows.h first: the headers after it build on its types.
#include <windows.h>

#include <shlobj.h>

#include <string>

#include "platform/os/windows/wide_paths.h"

namespace kl {

namespace {

constexpr const wchar_t* kSystemFont = L"micross.ttf";  // Microsoft Sans Serif
constexpr const char* kSystemFontName = "Microsoft Sans Serif";

// A font that comes with the game, by family.
struct BundledFont {
  const char* family;
  const wchar_t* file;
};
constexpr BundledFont kBundledFonts[] = {{"DejaVu Sans", L"fonts\\DejaVuSans.ttf"}};

bool IsFile(const std::wstring& path) {
  const DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::wstring SystemFontsFolder() {
  std::wstring folder;
  PWSTR p = nullptr;
  if (SHGetKnownFolderPath(FOLDERID_Fonts, 0, nullptr, &p) == S_OK && p) folder = p;
  CoTaskMemFree(p);
  return folder;
}

}  // namespace

FontChoice FindFont(const std::string& family) {
  const std::wstring fonts = SystemFontsFolder();
  if (!fonts.empty() && IsFile(fonts + L"\\" + kSystemFont))
    return FontChoice{Utf8FromWide(fonts + L"\\" + kSystemFont), ""};
  return AskFontconfig(family);
}

// No fontconfig here: the font that comes with the game stands in.
FontChoice AskFontconfig(const std::string& family) {
  FontChoice c;
  const std::wstring folder = ProgramFolderWide();
  for (const BundledFont& b : kBundledFonts) {
    const std::wstring file = folder + L"\\" + b.file;
    if (family == b.family && IsFile(file)) {
      c.file = Utf8FromWide(file);
      return c;
    }
  }
  const std::wstring fallback = folder + L"\\" + kBundledFonts[0].file;
  if (IsFile(fallback)) {
    c.file = Utf8FromWide(fallback);
    c.note = family + " is not installed; the text uses " + kBundledFonts[0].family + " (" + c.file + ")";
    return c;
  }
  c.note = std::string(kSystemFontName) + " is not installed and the game's own " + kBundledFonts[0].family +
           " is missing beside it; text is not shown";
  return c;
}

}  // namespace kl
