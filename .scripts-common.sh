# Shared by play.sh and test.sh: installs what is missing from Debian.
ensure_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}"
    echo "Install them with:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null \
    || { echo "apt-get failed"; exit 1; }
}

BUILD_PACKAGES=(build-essential cmake pkg-config
  libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libsdl-gfx1.2-dev
  libcairo2-dev libmp3lame-dev fonts-dejavu-core libx11-dev libxrandr-dev zlib1g-dev
  libgtest-dev libbenchmark-dev)
TEST_PACKAGES=(clang-format libpng-dev xvfb xdotool x11-utils lintian desktop-file-utils appstream libsdl1.2-compat openbox
  sway grim jq shared-mime-info xdg-utils libfile-mimeinfo-perl)

# Debian keeps sdl12-compat beside classic SDL 1.2; a program loads it from here.
sdl12_compat_dir() { echo "/usr/lib/$(gcc -print-multiarch)/sdl12-compat"; }
# The fuzz targets: clang and its libFuzzer runtime.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
