// The digests of the game's own files, as a session's header names them: a playback on other
// files can say which ones differ from the recording's.
#pragma once

#include <string>
#include <vector>

#include "toolkit/file_source.h"

namespace kl {

// Every file the game reads, sorted by name.
const std::vector<std::string>& GameFileNames();
// Whether `name` is one of the files the game reads (a session names no other).
bool IsGameFile(const std::string& name);
// The digest of the file as `files` gives it now (DigestText), or "-" when it cannot be read.
std::string GameFileDigest(const FileSource& files, const std::string& name);

}  // namespace kl
