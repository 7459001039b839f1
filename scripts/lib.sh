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

SM_BUILD_PACKAGES=(cmake make g++ g++-mingw-w64-x86-64-posix libgtest-dev libgmock-dev)
SM_RUN_PACKAGES=(wine64 wine xvfb xdotool imagemagick fonts-noto-cjk x11-utils python3 locales)
