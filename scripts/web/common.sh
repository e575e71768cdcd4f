# Shared by the web scripts: which Debian sources the browser build uses, where they go,
# and the cache key that names a finished set of libraries.
# shellcheck shell=bash disable=SC2034 # the variables are for the scripts that source this

web_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Exact Debian 12 source versions. The cache key is made from these, so a fresh clone finds
# the libraries an earlier clone built without asking the archive anything. When a security
# update replaces one of them, fetch-sources names the version now offered; put it here.
web_sources=(
  "libsdl2 2.26.5+dfsg-1"
  "libsdl2-ttf 2.20.1+dfsg-2"
  "libsdl2-mixer 2.6.2+dfsg-2"
  "libsdl2-image 2.6.3+dfsg-1"
  "freetype 2.12.1+dfsg-5+deb12u4"
  "box2d 2.4.1-3"
  "sqlite3 3.40.1-2+deb12u2"
  "nlohmann-json3 3.11.2-2"
)

# Sources, the private apt state and the library builds stay in the clone's build folder;
# only the installed result goes to the shared cache.
web_src_dir="${INKFLOW_WEB_SRC:-$web_root/build/web-src}"
web_work_dir="${INKFLOW_WEB_WORK:-$web_root/build/web-libs}"
web_cache_base="${INKFLOW_WEB_CACHE:-${XDG_CACHE_HOME:-${HOME:-$web_root/build}/.cache}/inkflow-web}"

# Debian's emscripten runs its JS tools with node and needs Debian's node modules.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

web_die() {
  echo "$(basename "$0"): $*" >&2
  exit 1
}

web_emscripten_version() {
  dpkg-query -W -f='${Version}' emscripten 2>/dev/null || true
}

# The key names everything that shapes the installed libraries: the source versions, the
# compiler, and the recipe in build-libs itself.
web_cache_key() {
  local em
  em=$(web_emscripten_version)
  [[ -n "$em" ]] || web_die "emscripten is not installed"
  {
    printf '%s\n' "${web_sources[@]}"
    echo "emscripten $em"
    sha256sum <"$web_root/scripts/web/build-libs" | cut -d' ' -f1
  } | sha256sum | cut -c1-16
}

web_prefix() {
  echo "$web_cache_base/$(web_cache_key)"
}

# Installs the Debian packages named when any is missing, as scripts/install-deps does.
web_need_packages() {
  local missing=() p status
  for p in "$@"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
  done
  [[ ${#missing[@]} -eq 0 ]] && return 0
  echo "$(basename "$0"): missing packages: ${missing[*]}" >&2
  if [[ $(id -u) -ne 0 ]]; then
    echo "$(basename "$0"): not running as root; install them with:" >&2
    echo "  sudo apt-get update && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  apt-get update </dev/null >&2
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" </dev/null >&2
}
