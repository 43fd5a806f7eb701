#!/usr/bin/env bash
# Installs the Debian packages that a Makefile target needs, and nothing when
# they are all present. Usage: scripts/setup.sh run|test|bench|fuzz|lint
# Runs apt-get through sudo when not root and waits for the package lock
# instead of failing when another install holds it.
set -euo pipefail

build_packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev
  libhunspell-dev hunspell-en-us
  fonts-liberation2 fonts-dejavu-core
)
test_packages=(
  libgtest-dev libgmock-dev
  xvfb xauth xdotool imagemagick poppler-utils pandoc
  libreoffice-writer-nogui libreoffice-draw-nogui
)
bench_packages=(libbenchmark-dev maude maxima libreoffice-math-nogui)
fuzz_packages=(clang-14 libclang-rt-14-dev)
lint_packages=(clang-tidy-14 clang-format-14)

case "${1:-run}" in
  run)   wanted=("${build_packages[@]}") ;;
  test)  wanted=("${build_packages[@]}" "${test_packages[@]}") ;;
  bench) wanted=("${build_packages[@]}" "${bench_packages[@]}") ;;
  fuzz)  wanted=("${build_packages[@]}" "${fuzz_packages[@]}") ;;
  lint)  wanted=("${build_packages[@]}" "${lint_packages[@]}") ;;
  *) echo "usage: $0 run|test|bench|fuzz|lint" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
apt_get=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive
         apt-get -o DPkg::Lock::Timeout=900 -y -q)
"${apt_get[@]}" update
"${apt_get[@]}" install --no-install-recommends "${missing[@]}"
