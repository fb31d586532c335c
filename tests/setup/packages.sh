#!/bin/sh
# What `make` installs, and how, in a stand-in for a fresh machine: the
# commands the set-up calls (id, dpkg-query, apt-get, sudo) are stand-ins on
# a PATH of their own, so no package is looked up or installed and the
# user can be root or not, with or without sudo. Usage: packages.sh SOURCE_DIR
set -eu
source_dir=$1
make=$(command -v make)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

# The stand-ins. FAKE_UID is the user's id; FAKE_INSTALLED the packages
# dpkg knows as installed; apt-get and sudo write what they were asked to
# $work/calls.
mkdir "$work/bin" "$work/sudo-bin"
cat >"$work/bin/id" <<'END'
#!/bin/sh
echo "$FAKE_UID"
END
cat >"$work/bin/dpkg-query" <<'END'
#!/bin/sh
for p in $FAKE_INSTALLED; do [ "$p" = "$3" ] && { printf installed; exit 0; }; done
exit 1
END
cat >"$work/bin/apt-get" <<END
#!/bin/sh
echo "apt-get \$*" >>"$work/calls"
END
cat >"$work/sudo-bin/sudo" <<END
#!/bin/sh
echo "sudo" >>"$work/calls"
"\$@"
END
chmod +x "$work"/bin/* "$work"/sudo-bin/*

# Runs make GOAL... as FAKE_UID with the stand-ins; its output in $work/out.
run() {
  : >"$work/calls"
  set +e
  env -i PATH="$work/bin${SUDO_DIR:+:$SUDO_DIR}" FAKE_UID="$FAKE_UID" FAKE_INSTALLED="${FAKE_INSTALLED:-}" \
    "$make" -s -C "$source_dir" BUILD="$work/build" PACKAGE_BUILD="$work/build-package" JOBS=1 "$@" \
    >"$work/out" 2>&1
  status=$?
  set -e
}

# A user with no sudo is told the one line to run as root, and make stops
# with 2 before building anything; each goal asks for its own packages.
FAKE_UID=1000
SUDO_DIR=
# goal | packages it must ask for | packages it must not
while IFS='|' read -r goal wanted unwanted; do
  run $goal
  [ "$status" -eq 2 ] || fail "make $goal as a user without sudo: exit $status, not 2: $(cat "$work/out")"
  lines=$(grep -c "^apt-get install " "$work/out" || true)
  [ "$lines" -eq 1 ] || fail "make $goal: $lines apt-get lines, not one: $(cat "$work/out")"
  line=$(grep "^apt-get install " "$work/out")
  case "$line" in "apt-get install --no-install-recommends "*) ;; *) fail "make $goal: $line" ;; esac
  for p in $wanted; do echo " $line " | grep -q " $p " || fail "make $goal does not install $p: $line"; done
  for p in $unwanted; do ! echo " $line " | grep -q " $p " || fail "make $goal installs $p: $line"; done
  ! grep -q "sudo" "$work/out" || fail "make $goal mentions sudo: $(cat "$work/out")"
  [ ! -s "$work/calls" ] || fail "make $goal ran $(cat "$work/calls")"
  [ ! -e "$work/build" ] || fail "make $goal configured a build"
done <<'END'
play|cmake g++ libsdl2-dev libfluidsynth-dev libtinygltf-dev libharfbuzz-dev libfribidi-dev libfontconfig-dev timgm6mb-soundfont fonts-dejavu-core fonts-noto-core fonts-wqy-microhei libgl1-mesa-dri|libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth help2man lintian dpkg-dev clang clang-format clang-tidy appstream time blender npm
test|cmake libsdl2-dev timgm6mb-soundfont libgtest-dev libgmock-dev libbenchmark-dev xvfb help2man|lintian clang clang-format clang-tidy appstream blender npm
lint|libgtest-dev clang-format clang-tidy|lintian clang
fuzz|libgtest-dev clang libclang-rt-14-dev|lintian clang-tidy
test-sanitize|xvfb clang libclang-rt-14-dev|lintian
package|cmake libsdl2-dev help2man dpkg-dev lintian appstream desktop-file-utils file|libgtest-dev xvfb clang
bench|libbenchmark-dev time|lintian clang
art|blender python3-numpy|libsdl2-dev cmake clang npm
check-art|nodejs npm|blender libsdl2-dev cmake
END

# Only what is missing is named.
FAKE_INSTALLED="cmake g++ make"
run play
line=$(grep "^apt-get install " "$work/out")
for p in cmake g++ make; do ! echo " $line " | grep -q " $p " || fail "an installed $p is asked for: $line"; done
echo " $line " | grep -q " libsdl2-dev " || fail "the missing libsdl2-dev is not asked for: $line"

# Nothing missing: nothing said, nothing run.
FAKE_INSTALLED="cmake make"
run deps PACKAGES="cmake make"
[ "$status" -eq 0 ] && [ ! -s "$work/out" ] && [ ! -s "$work/calls" ] ||
  fail "all installed: exit $status, said $(cat "$work/out"), ran $(cat "$work/calls")"

# Root installs at once, without recommends; a user with sudo through it.
FAKE_INSTALLED=
for who in root sudo; do
  if [ $who = root ]; then FAKE_UID=0 SUDO_DIR=; else FAKE_UID=1000 SUDO_DIR=$work/sudo-bin; fi
  run deps PACKAGES="cmake make"
  [ "$status" -eq 0 ] || fail "$who: exit $status: $(cat "$work/out")"
  expected="apt-get update -qq
apt-get install -y -qq --no-install-recommends cmake make"
  [ $who = root ] || expected="sudo
apt-get update -qq
sudo
apt-get install -y -qq --no-install-recommends cmake make"
  [ "$(cat "$work/calls")" = "$expected" ] || fail "$who ran: $(cat "$work/calls")"
done
echo "set-up packages ok"
