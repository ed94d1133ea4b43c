// Game files by name and their digests.
#include "session/game_file_digests.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <vector>

#include "form/file_catalog.h"
#include "session/state_fields.h"
#include "toolkit/file_source.h"

namespace kl {

// Builds the list of sound and picture names once, on the first call, sorted and without repeats;
// IsGameFile's binary search depends on that order, and GameFileDigest reads any one of them
// through a FileSource.
const std::vector<std::string>& GameFileNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all = AllSoundFiles();
    for (const PictureFile& p : AllPictureFiles()) all.push_back(p.name);
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
  }();
  return names;
}

bool IsGameFile(const std::string& name) {
  return std::binary_search(GameFileNames().begin(), GameFileNames().end(), name);
}

std::string GameFileDigest(const FileSource& files, const std::string& name) {
  try {
    // Part by part: a long sound is never held whole for its digest.
    uint64_t hash = Fnv1a(nullptr, 0);
    files.ForEachPart(name, 1 << 20, [&](const uint8_t* data, size_t size) { hash = Fnv1a(data, size, hash); });
    return DigestText(hash);
  } catch (const std::exception&) {
    return "-";
  }
}

}  // namespace kl
