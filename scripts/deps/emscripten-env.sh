# shellcheck shell=bash
# Sourced by the browser's build scripts: Debian's Emscripten made usable offline.
#   - Debian's config freezes the cache (its ports would be fetched from the internet, and its
#     system libraries built on first use are refused): a private copy of the config with
#     FROZEN_CACHE = False, and a private cache, seeded from Debian's, that the libraries the
#     game's link needs (libc++, SDL's GL stubs...) are built into once;
#   - Emscripten's JavaScript tools need acorn and friends, which Debian keeps in /usr/share/nodejs
#     (found by NODE_PATH when node is not Debian's own);
#   - node is the emulator for CMake's try-runs, with its fetch off: 3.1.6's glue fetches the
#     .wasm by its file path when fetch exists.
# Sets EM_CONFIG, EM_CACHE, NODE_PATH and kl_em_emulator (for CMAKE_CROSSCOMPILING_EMULATOR);
# needs $cache (the deps cache folder).
# shellcheck disable=SC2154  # cache is the sourcing script's
kl_em_version=$(emcc --version 2>/dev/null | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p')
if [[ -z "$kl_em_version" ]]; then
  echo "emscripten-env: emcc is missing (apt-get install emscripten)" >&2
  return 1
fi
kl_em_dir=$cache/emscripten-$kl_em_version
if [[ ! -f "$kl_em_dir/.complete" ]]; then
  rm -rf "$kl_em_dir"
  mkdir -p "$kl_em_dir"
  sed -e 's/^FROZEN_CACHE *=.*/FROZEN_CACHE = False/' /usr/share/emscripten/.emscripten >"$kl_em_dir/config"
  cp -a /usr/share/emscripten/cache "$kl_em_dir/cache"
  touch "$kl_em_dir/.complete"
fi
export EM_CONFIG=$kl_em_dir/config EM_CACHE=$kl_em_dir/cache
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# shellcheck disable=SC2034  # for the sourcing script
kl_em_emulator="$(command -v node);--no-experimental-fetch"
