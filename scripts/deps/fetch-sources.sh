#!/usr/bin/env bash
# Fetches Debian's source packages of the libraries that the cross builds (Windows, the browser)
# compile themselves, at the versions Debian has now, through an apt configuration of our own:
# a private sources list with a deb-src line for each of the machine's Debian deb entries, and
# private lists and caches. The machine's apt sources, lists and caches are left as they were.
#
# Usage: scripts/deps/fetch-sources.sh [SOURCE-PACKAGE...]
#   default packages: libsdl2 libjpeg-turbo mpg123 libsdl2-mixer libsdl2-ttf freetype
# Prints one line a package on stdout:  NAME VERSION TREE
#   TREE is the unpacked source (Debian's patches applied), e.g.
#   libsdl2 2.26.5+dfsg-1 ~/.cache/kladivo-deps/src/libsdl2_2.26.5+dfsg-1/tree
# A package is fetched again only when Debian's version changes. The cache folder is
# ${KLADIVO_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kladivo-deps}; progress goes to stderr.
# Needs network to Debian's mirrors for the index (it works from the cache when offline) and
# dpkg-source (dpkg-dev, installed when missing and running as root).
set -euo pipefail

packages=("$@")
if ((${#packages[@]} == 0)); then
  packages=(libsdl2 libjpeg-turbo mpg123 libsdl2-mixer libsdl2-ttf freetype)
fi
cache=${KLADIVO_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kladivo-deps}
apt_dir=$cache/apt
src_dir=$cache/src
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$src_dir"

say() { echo "fetch-sources: $*" >&2; }

if ! command -v dpkg-source >/dev/null 2>&1; then
  if [[ $(id -u) -ne 0 ]]; then
    say "dpkg-source is missing: install Debian's dpkg-dev (apt-get install dpkg-dev) and run again"
    exit 1
  fi
  say "installing dpkg-dev (for dpkg-source)"
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -qq install -y dpkg-dev >/dev/null
fi

# One run at a time over the cache (the Windows and the browser builds may start together).
exec 9>"$cache/.lock"
flock 9

# The deb-src lines: one for each Debian deb entry of the machine (one-line .list files and deb822
# .sources files alike), same URI, suites, components and keyring. Only suites of this release
# (bookworm, bookworm-updates, bookworm-security, ...): other vendors' entries have no sources.
codename=$(sed -n "s/^VERSION_CODENAME=//p" /etc/os-release | tr -d "\"")
sources_files=()
[[ -f /etc/apt/sources.list ]] && sources_files+=(/etc/apt/sources.list)
for f in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [[ -f "$f" ]] && sources_files+=("$f")
done
derive() {
  local f=$1
  case "$f" in
    *.sources)
      # deb822 stanzas, separated by blank lines; continuation lines are not used for these keys.
      awk -v codename="$codename" '
        function flush() {
          if (types ~ /(^| )deb( |$)/ && enabled != "no" && uris != "" && suites != "") {
            n = split(uris, u, " "); m = split(suites, s, " ")
            for (i = 1; i <= n; i++) for (j = 1; j <= m; j++)
              if (s[j] ~ ("^" codename "(-|$)"))
                printf "deb-src %s%s %s %s\n", (signed != "" ? "[signed-by=" signed "] " : ""), u[i], s[j], comps
          }
          types = uris = suites = comps = signed = enabled = ""
        }
        /^[ \t]*#/ { next }
        /^[ \t]*$/ { flush(); next }
        {
          key = tolower($1); sub(/:$/, "", key); $1 = ""; sub(/^[ \t]+/, ""); value = $0
          if (key == "types") types = value
          else if (key == "uris") uris = value
          else if (key == "suites") suites = value
          else if (key == "components") comps = value
          else if (key == "signed-by") signed = value
          else if (key == "enabled") enabled = tolower(value)
        }
        END { flush() }' "$f"
      ;;
    *)
      awk -v codename="$codename" '
        $1 == "deb" {
          opts = ""; i = 2
          if ($2 ~ /^\[/) { while ($i !~ /\]$/) { opts = opts $i " "; i++ } opts = opts $i " "; i++ }
          uri = $i; suite = $(i + 1); comps = ""
          for (k = i + 2; k <= NF; k++) comps = comps (comps == "" ? "" : " ") $k
          if (suite ~ ("^" codename "(-|$)")) printf "deb-src %s%s %s %s\n", opts, uri, suite, comps
        }' "$f"
      ;;
  esac
}
list=$apt_dir/sources.list
: >"$list.new"
for f in "${sources_files[@]}"; do derive "$f" >>"$list.new"; done
if [[ ! -s "$list.new" ]]; then
  say "no Debian deb entry for '$codename' in the machine's apt sources: nothing to derive deb-src from"
  exit 1
fi
mv "$list.new" "$list"

# The private configuration, read after the machine's apt.conf.d: our own lists and caches, and
# none of the machine's update hooks (they would refresh or clean the machine's own caches).
conf=$apt_dir/apt.conf
cat >"$conf" <<CONF
Dir::Etc::SourceList "$list";
Dir::Etc::SourceParts "-";
Dir::State::Lists "$apt_dir/lists";
Dir::Cache "$apt_dir/cache";
#clear APT::Update::Pre-Invoke;
#clear APT::Update::Post-Invoke;
#clear APT::Update::Post-Invoke-Success;
#clear DPkg::Post-Invoke;
Acquire::Languages "none";
CONF
apt_private() {
  APT_CONFIG=$conf apt-get -o Dir::Etc::SourceList="$list" -o Dir::Etc::SourceParts=- \
    -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" "$@"
}

# The index: fresh when possible; the one from the last run when the mirrors cannot be reached.
if ! apt_private -qq update 2>"$apt_dir/update.log"; then
  if compgen -G "$apt_dir/lists/*Sources*" >/dev/null; then
    say "could not refresh the source index (see $apt_dir/update.log): using the last one"
  else
    cat "$apt_dir/update.log" >&2
    say "could not fetch the source index"
    exit 1
  fi
fi

for pkg in "${packages[@]}"; do
  # The files apt-get source would take now, each with its hash from the signed index.
  uris=$(apt_private -qq source --print-uris "$pkg" 2>/dev/null | grep "^'" || true)
  dsc=$(awk '$2 ~ /\.dsc$/ { print $2; exit }' <<<"$uris")
  if [[ -z "$dsc" ]]; then
    say "no source package '$pkg' in Debian's index"
    exit 1
  fi
  name_version=${dsc%.dsc}
  version=${name_version#"${pkg}_"}
  # The epoch is not in Debian's file names either; the folder is named the same way.
  dir=$src_dir/$name_version
  if [[ ! -f "$dir/.complete" ]]; then
    say "fetching $pkg $version"
    rm -rf "$dir"
    mkdir -p "$dir/download"
    # apt's own downloader, each file checked against its hash. Not through apt-get source
    # itself: some mirrors lack an upstream tarball's detached signature (.asc), and apt-get
    # source then gives up on the whole package; that signature is only a copy of what the
    # signed index already vouches for, so a missing one is let go.
    while read -r uri file _size hash; do
      uri=${uri#\'} uri=${uri%\'}
      if ! APT_CONFIG=$conf /usr/lib/apt/apt-helper -o APT::Sandbox::User="$(id -un)" \
        download-file "$uri" "$dir/download/$file" "$hash" >>"$dir/download.log" 2>&1; then
        rm -f "$dir/download/$file"
        if [[ "$file" == *.asc ]]; then continue; fi
        cat "$dir/download.log" >&2
        say "could not download $file"
        exit 1
      fi
    done <<<"$uris"
    # dpkg-source unpacks and applies Debian's patches.
    dpkg-source --no-check -x "$dir/download/$dsc" "$dir/tree" >"$dir/unpack.log" 2>&1 || {
      cat "$dir/unpack.log" >&2
      say "could not unpack $pkg"
      exit 1
    }
    # dpkg-source copies the tarballs beside the tree; the tree is all that is kept, with the
    # .dsc naming what it came from.
    find "$dir" -maxdepth 1 -type f ! -name '*.log' -delete
    cp "$dir/download/$dsc" "$dir/"
    rm -rf "$dir/download"
    echo "$version" >"$dir/.complete"
    # Older versions of the same package are not needed any more.
    for old in "$src_dir/${pkg}_"*; do
      if [[ "$old" != "$dir" && -d "$old" ]]; then rm -rf "$old"; fi
    done
  fi
  echo "$pkg $version $dir/tree"
done
