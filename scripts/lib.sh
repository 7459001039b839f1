# Shared by the scripts: package installation and paths.
SM_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SM_BUILD_ROOT="${SM_BUILD_ROOT:-$SM_ROOT/build}"

# Installs the Debian packages that are missing (apt-get update runs once, only when needed).
sm_need_packages() {
  local missing=()
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

SM_BUILD_PACKAGES=(cmake make g++ g++-mingw-w64-x86-64-posix libgtest-dev libgmock-dev zlib1g-dev libz-mingw-w64-dev
                   nlohmann-json3-dev)
SM_RUN_PACKAGES=(wine64 wine xvfb xdotool imagemagick fonts-noto-cjk x11-utils python3 locales)
# clang with its sanitizer and libFuzzer run-time: the fuzz targets and their short runs.
SM_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

# The clang++ of the sanitizer and fuzz builds (Debian 12 may only have the versioned name).
sm_clangxx() {
  command -v clang++ || command -v clang++-14 || { echo "no clang++ found" >&2; return 1; }
}

# Wine takes its code page from the C library's locale: without a generated ja_JP.UTF-8
# it falls back to "C" and the Japanese captions (and code page 932) are lost.
sm_need_ja_locale() {
  locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$' && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Generating the ja_JP.UTF-8 locale"
  grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null ||
    echo 'ja_JP.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen >/dev/null
}
