#!/usr/bin/env bash
# The game as a Linux desktop gets it: installed under a temporary prefix
# (cmake --install) and from its .deb (cpack, then dpkg-deb -x), each
# installed binary plays headless from its own scenes, and the desktop entry
# and the AppStream metainfo pass their validators.
#   tests/install/install_test.sh BUILD_DIR
set -euo pipefail
build=$1
app=io.tapsum.Tapsum

for tool in desktop-file-validate appstreamcli dpkg-deb cpack; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is missing (./tools/install-deps install)"
    exit 77
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "install test: $*" >&2
  exit 1
}

# $1: a tree holding bin/ and share/ as installed.
check_tree() {
  local root=$1 size
  local share=$root/share
  for file in bin/tapsum lib/tapsum/tapsum-window.so lib/tapsum/tapsum-curl.so \
    share/tapsum/scenes/settings.json share/tapsum/scenes/Scenes/Menu.json \
    share/applications/$app.desktop share/metainfo/$app.metainfo.xml; do
    [[ -f $root/$file ]] || fail "$root: no $file"
  done
  for size in 16 24 32 48 64 128 256 512; do
    local icon=$share/icons/hicolor/${size}x${size}/apps/$app.png
    [[ -f $icon ]] || fail "no icon $icon"
    # A PNG's width and height, big-endian, after its signature and IHDR's head.
    read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$icon")
    [[ $w == "$size" && $h == "$size" ]] || fail "$icon is ${w}x${h}, not ${size}x${size}"
  done
  desktop-file-validate "$share/applications/$app.desktop" || fail "the desktop entry does not validate"
  appstreamcli validate --no-net "$share/metainfo/$app.metainfo.xml" >/dev/null ||
    fail "the metainfo does not validate: $(appstreamcli validate --no-net "$share/metainfo/$app.metainfo.xml")"

  # A scene only the installed folder holds shows the binary reads its scenes
  # beside itself, wherever it is started from.
  printf '{"objects": [{"path": "Marker", "text": "installed"}]}\n' >"$share/tapsum/scenes/Scenes/InstalledOnly.json"
  local answers
  answers=$(cd "$work" && printf 'frames 1\nscene\n' |
    "$root/bin/tapsum" --headless --data-dir "$work/data" 2>&1) || fail "$root/bin/tapsum: $answers"
  [[ $answers == $'ok\nok Scenes/Menu' ]] || fail "$root/bin/tapsum from the menu answered: $answers"
  answers=$(cd "$work" && printf 'text Marker\n' |
    "$root/bin/tapsum" --headless --data-dir "$work/data" --scene Scenes/InstalledOnly 2>&1) ||
    fail "$root/bin/tapsum: $answers"
  [[ $answers == "ok installed" ]] || fail "$root/bin/tapsum did not read its own scenes: $answers"
  # --scenes-dir still wins over the installed scenes.
  if answers=$(printf 'scene\n' | "$root/bin/tapsum" --headless --data-dir "$work/data" \
    --scenes-dir "$work/no-scenes" 2>&1); then
    fail "$root/bin/tapsum played without the scenes --scenes-dir named: $answers"
  fi
  [[ $answers == *"$work/no-scenes"* ]] || fail "the missing --scenes-dir is not named: $answers"
  # Offscreen, the binary finds its installed window module.
  answers=$(cd "$work" && printf 'frames 1\nscene\n' | SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$root/bin/tapsum" --offscreen --data-dir "$work/data" 2>&1) || fail "$root/bin/tapsum --offscreen: $answers"
  [[ $answers == $'ok\nok Scenes/Menu' ]] || fail "$root/bin/tapsum --offscreen from the menu answered: $answers"
  rm "$share/tapsum/scenes/Scenes/InstalledOnly.json"
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null
check_tree "$work/prefix"

(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/deb" >/dev/null) || fail "cpack could not make the .deb"
debs=("$work"/deb/*.deb)
[[ -f ${debs[0]} ]] || fail "cpack made no .deb"
dpkg-deb -x "${debs[0]}" "$work/extracted"
check_tree "$work/extracted/usr"
echo "installed and packaged: both play from their own scenes and validate"
