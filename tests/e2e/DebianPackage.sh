#!/usr/bin/env bash
# The README's package: cpack -G DEB in the release build that bash scripts/start made. Checks
# its control data (dpkg-deb -I: name, version, the libraries' packages found by shlibdeps), its
# files (dpkg-deb -c: exactly those of an install into /usr), then unpacks it into a scratch root
# and checks them there as an install is checked: the program stripped, the manual page and the
# changelog readable, and lintian with nothing to warn about.
# Usage: DebianPackage.sh <release build folder> <scratch folder>; exit 77 (skipped) without
# dpkg-shlibdeps, which the package's dependencies need.
set -euo pipefail
build=$1
scratch=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/ShellHelpers.sh"
if ! command -v dpkg-shlibdeps >/dev/null; then
    echo "skipped: dpkg-dev is not installed"
    exit 77
fi
rm -rf "$scratch"
mkdir -p "$scratch"
rm -f "$build"/tavelin_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
package=$(ls "$build"/tavelin_*.deb)
[[ $package == */tavelin_1.0_$(dpkg --print-architecture).deb ]] || fail "package named $package"

control=$(dpkg-deb -f "$package")
for field in 'Package: tavelin' 'Version: 1.0' 'Section: editors'; do
    grep -qx "$field" <<<"$control" || fail "the control data lacks '$field':"$'\n'"$control"
done
depends=$(dpkg-deb -f "$package" Depends)
names=$(tr ',' '\n' <<<"$depends" | awk '{ print $1 }')
for library in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6 libx11-6; do
    grep -qxF "$library" <<<"$names" || fail "Depends lacks $library: $depends"
done

listed=$(dpkg-deb -c "$package" | awk '$1 !~ /^d/ { print $6 }' | sort)
expected=$(sed 's|^|./usr/|' "$here/InstalledFiles.txt" | sort)
[[ $listed == "$expected" ]] || fail "the package holds:"$'\n'"$listed"$'\n'"not:"$'\n'"$expected"
# Every file root's, not the builder's.
owners=$(dpkg-deb -c "$package" | awk '$2 != "root/root"')
[[ -z $owners ]] || fail "files not owned by root: $owners"

root=$scratch/root
dpkg -x "$package" "$root"
cmake -DPREFIX="$root/usr" -DPROGRAM=/usr/bin/tavelin -P "$here/CheckInstall.cmake"
readelf --sections "$root/usr/bin/tavelin" | grep -q '\.symtab' && fail "the program is not stripped"
gzip -t "$root/usr/share/man/man1/tavelin.1.gz" "$root/usr/share/doc/tavelin/changelog.gz"
if command -v man >/dev/null; then
    manual=$(man --warnings -l "$root/usr/share/man/man1/tavelin.1.gz" 2>&1 >/dev/null)
    [[ -z $manual ]] || fail "man warns about the manual page: $manual"
fi
zcat "$root/usr/share/doc/tavelin/changelog.gz" >"$scratch/changelog"
[[ $(dpkg-parsechangelog -l "$scratch/changelog" -S Version) == 1.0 ]] ||
    fail "the changelog's last entry is not version 1.0"

if command -v lintian >/dev/null; then
    # Information tags (I:) are suggestions; a warning or an error fails.
    said=$(lintian --fail-on error,warning "$package" 2>&1) || fail "lintian: $said"
fi
