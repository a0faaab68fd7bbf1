#!/usr/bin/env bash
# Packs the build with CPack, unpacks the packages into a scratch root with dpkg -x and starts
# each installed program from there, offscreen. Checks that an installed vantor, whose folder is
# not writable, keeps its log and fixture-library folders in the user's data folder.
#   installed_programs.sh BUILD_DIR     (exit 77: packaging tools missing, test skipped)
set -uo pipefail
build=$1
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is missing (Debian packages cmake and dpkg-dev; ./test.sh installs them)"
    exit 77
  fi
done
fail() { echo "FAILED: $*"; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
cpack -G DEB -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip --config "$build/CPackConfig.cmake" -B "$scratch/debs" >"$scratch/cpack.log" 2>&1 \
  || { cat "$scratch/cpack.log"; fail "cpack"; }
root=$scratch/root
for package in vantor tessary; do
  deb=$(ls "$scratch"/debs/${package}_*.deb 2>/dev/null | head -1)
  [ -n "$deb" ] || fail "no $package package"
  dpkg -x "$deb" "$root" || fail "dpkg -x $deb"
done

for file in usr/bin/vantor usr/bin/roomsim usr/bin/tessary \
            usr/share/applications/vantor.desktop usr/share/applications/tessary.desktop \
            usr/share/icons/hicolor/48x48/apps/vantor.png usr/share/icons/hicolor/256x256/apps/tessary.png \
            usr/share/man/man1/vantor.1.gz usr/share/man/man1/roomsim.1.gz usr/share/man/man1/tessary.1.gz \
            usr/share/doc/vantor/copyright usr/share/doc/tessary/copyright; do
  [ -e "$root/$file" ] || fail "$file is not in the packages"
done
grep -qx 'Name\[zh_CN\]=房间控制器配置管理' "$root/usr/share/applications/vantor.desktop" || fail "vantor's Chinese name"
grep -qx 'Name\[zh_CN\]=灯库生成器' "$root/usr/share/applications/tessary.desktop" || fail "tessary's Chinese name"
for deb in "$scratch"/debs/*.deb; do
  depends=$(dpkg-deb -f "$deb" Depends)
  for needed in fonts-noto-cjk qt6-translations-l10n libqt6widgets6; do
    [[ "$depends" == *"$needed"* ]] || fail "$(basename "$deb") does not depend on $needed"
  done
done

# The installed folder is not the user's: as root, run as nobody; otherwise take write access away.
chmod -R a-w "$root/usr/bin"
home=$scratch/home
mkdir -p "$home" && chmod 777 "$home"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null 2>&1 || { echo "SKIPPED: running as root without setpriv"; exit 77; }
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
run() {
  env -i PATH=/usr/bin:/bin HOME="$home" QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$home/run" \
    "${as_user[@]}" "$@"
}
mkdir -p "$home/run" && chmod 700 "$home/run" && { [ ${#as_user[@]} -eq 0 ] || chown 65534:65534 "$home/run"; }

for program in vantor tessary roomsim; do
  run "$root/usr/bin/$program" --help >"$scratch/$program.help" 2>&1 || fail "$program --help"
  grep -q -- '--help' "$scratch/$program.help" || fail "$program --help printed no options"
  # Still running after a few seconds: started and waiting for the user.
  run timeout 4 "$root/usr/bin/$program" >"$scratch/$program.out" 2>&1
  status=$?
  [ "$status" -eq 124 ] || { cat "$scratch/$program.out"; fail "$program ended with $status on its own"; }
done
[ -d "$home/.local/share/vantor/DebugInfo" ] && [ -d "$home/.local/share/vantor/标准灯具库文件" ] \
  || { find "$home" -maxdepth 5; cat "$scratch/vantor.out"; fail "the installed vantor did not keep its log in ~/.local/share/vantor"; }
[ ! -e "$root/usr/bin/DebugInfo" ] || fail "the installed vantor wrote beside its executable"
[ -z "$(ls -A "$root/usr/bin" | grep -vx -e vantor -e roomsim -e tessary)" ] || fail "something was written beside the executables"
echo "PASSED: packages unpack, every program starts, the log is in the user's data folder"
