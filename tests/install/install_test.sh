#!/bin/sh
# The per-user install of this build, from one configuration: for an
# XDG_DATA_HOME, for another HOME without one, for a data folder named
# "my $dir", and six at once. Each install lands in its own data folder
# whole, with a valid launcher that names the program there, the icon in
# the hicolor theme, and no empty folders left behind. Then the
# "programs" target that "make run" builds is checked to build no test.
# Usage: install_test.sh CMAKE SOURCE_DIR BUILD_DIR GENERATOR MAKE_PROGRAM
set -u

cmake=$1
source=$2
build=$3
generator=$4
make_program=$5
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
unset DESTDIR

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The width and height a PNG file's header gives ("16x16").
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}

# check_install DATA_FOLDER [PROGRAM_DIR_IN_EXEC]: what one install must
# have put there. The second argument is the program folder as the
# launcher's Exec line must write it, when it needs escaping.
check_install() {
    data=$1
    program_dir="$data/Tessaly/Jacketeer"
    exec_dir=${2:-$program_dir}
    shared_dir="$data/Tessaly/Common Files/Jacketeer Shared"
    for f in jacketeer varevu jreg jsample jsettings; do
        [ -x "$program_dir/$f" ] || fail "$program_dir/$f missing or not executable"
    done
    for f in language.dat site.ini swatches/Default.swt; do
        [ -f "$program_dir/$f" ] || fail "$program_dir/$f missing"
    done
    [ "$(stat -c %a "$program_dir/site.ini" 2>/dev/null)" = 600 ] || fail "site.ini is not mode 600"
    for f in freshen updater; do
        [ -x "$shared_dir/$f" ] || fail "$shared_dir/$f missing or not executable"
    done
    # The module the updater loads from its own folder to put a staged
    # Freshen in place.
    [ -f "$shared_dir/updater_stage.so" ] || fail "$shared_dir/updater_stage.so missing"
    for f in Templates.dat Filtercovers.dat site.ini; do
        [ -f "$shared_dir/$f" ] || fail "$shared_dir/$f missing"
    done
    [ "$(stat -c %a "$shared_dir/site.ini" 2>/dev/null)" = 600 ] || fail "the shared site.ini is not mode 600"
    grep -qx "require_checksum=1" "$shared_dir/site.ini" || fail "the shared site.ini does not require checksums"
    # Only what the programs use: no empty folders, no stand-in server data.
    empty=$(find "$data" -type d -empty)
    [ -z "$empty" ] || fail "empty folders installed: $empty"
    [ ! -e "$program_dir/stand-in" ] || fail "stand-in data installed in the program folder"

    icons="$data/icons/hicolor"
    [ -f "$icons/scalable/apps/jacketeer.svg" ] || fail "scalable icon missing"
    for size in 16 22 24 32 48 64 128 256; do
        png="$icons/${size}x${size}/apps/jacketeer.png"
        if [ -f "$png" ]; then
            [ "$(png_size "$png")" = "${size}x${size}" ] || fail "$png is $(png_size "$png")"
        else
            fail "$png missing"
        fi
    done

    desktop="$data/applications/jacketeer.desktop"
    if [ -f "$desktop" ]; then
        grep -qxF "Exec=\"$exec_dir/jacketeer\" %f" "$desktop" || fail "launcher does not start $program_dir/jacketeer: $(grep Exec "$desktop")"
        grep -qx "Icon=jacketeer" "$desktop" || fail "launcher names no icon"
        valid=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$valid" ] || fail "launcher not valid: $valid"
    else
        fail "$desktop missing"
    fi
}

# An XDG_DATA_HOME: everything goes there and nothing into HOME.
mkdir -p "$tmp/home_a"
HOME="$tmp/home_a" XDG_DATA_HOME="$tmp/data_a" "$cmake" --install "$build" >"$tmp/install_a.log" 2>&1 \
    || fail "install into XDG_DATA_HOME failed: $(cat "$tmp/install_a.log")"
check_install "$tmp/data_a"
[ -z "$(ls -A "$tmp/home_a")" ] || fail "the install wrote into HOME although XDG_DATA_HOME was set"

# Then another HOME without XDG_DATA_HOME, from the same configuration.
mkdir -p "$tmp/home_b"
(unset XDG_DATA_HOME; HOME="$tmp/home_b" "$cmake" --install "$build") >"$tmp/install_b.log" 2>&1 \
    || fail "install into HOME failed: $(cat "$tmp/install_b.log")"
check_install "$tmp/home_b/.local/share"

# A data folder whose name the launcher's Exec line must quote and escape:
# the "$" gets a backslash inside the quotes, and that backslash is doubled.
mkdir -p "$tmp/home_c"
HOME="$tmp/home_c" XDG_DATA_HOME="$tmp/my \$dir" "$cmake" --install "$build" >"$tmp/install_c.log" 2>&1 \
    || fail "install into a folder with a dollar sign failed: $(cat "$tmp/install_c.log")"
check_install "$tmp/my \$dir" "$tmp/my \\\\\$dir/Tessaly/Jacketeer"

# Installs for several users at once, as the tests make them: each lands
# whole with a launcher that names its own program, and none leaves a file
# in the build folder that another install would read.
rm -f "$build/jacketeer.desktop"
pids=""
for n in 1 2 3 4 5 6; do
    mkdir -p "$tmp/home_p$n"
    HOME="$tmp/home_p$n" XDG_DATA_HOME="$tmp/data_p$n" "$cmake" --install "$build" >"$tmp/install_p$n.log" 2>&1 &
    pids="$pids $!"
done
n=0
for pid in $pids; do
    n=$((n + 1))
    wait "$pid" || fail "install $n of six side by side failed: $(cat "$tmp/install_p$n.log")"
done
for n in 1 2 3 4 5 6; do
    check_install "$tmp/data_p$n"
done
[ ! -e "$build/jacketeer.desktop" ] || fail "the install wrote its launcher into the build folder"

# The updater installs newer data files than the build ships: a second
# install keeps them, and puts the shipped one back only over an older one.
# set_version FILE SECTION VERSION: the info section's version, as the
# updater's file would carry it, with a mark to tell the copies apart.
set_version() {
    sed -i "/^\[$2\]/,/^Version=/s/^Version=.*/Version=$3\r/" "$1"
    printf '; installed by the updater\r\n' >>"$1"
}
data_a_program="$tmp/data_a/Tessaly/Jacketeer"
data_a_shared="$tmp/data_a/Tessaly/Common Files/Jacketeer Shared"
set_version "$data_a_shared/Filtercovers.dat" LANGUAGE_INFO 9.0.1
set_version "$data_a_program/language.dat" LANGUAGE_INFO 9.0.0
set_version "$data_a_shared/Templates.dat" TEMPLATE_INFO 0.0.1
cp "$data_a_shared/Filtercovers.dat" "$tmp/filters_before"
cp "$data_a_program/language.dat" "$tmp/language_before"
HOME="$tmp/home_a" XDG_DATA_HOME="$tmp/data_a" "$cmake" --install "$build" >"$tmp/install_a2.log" 2>&1 \
    || fail "second install into XDG_DATA_HOME failed: $(cat "$tmp/install_a2.log")"
cmp -s "$tmp/filters_before" "$data_a_shared/Filtercovers.dat" \
    || fail "a second install replaced the updater's newer Filtercovers.dat"
cmp -s "$tmp/language_before" "$data_a_program/language.dat" \
    || fail "a second install replaced the updater's newer language.dat"
cmp -s "$source/data/Templates.dat" "$data_a_shared/Templates.dat" \
    || fail "a second install kept an older Templates.dat than the shipped one"
grep -q "Keeping: .*Filtercovers.dat (version 9.0.1" "$tmp/install_a2.log" \
    || fail "the install does not say it kept Filtercovers.dat: $(cat "$tmp/install_a2.log")"

# A first "make run" builds the "programs" target: the programs and what
# they link, and no test or benchmark.
case "$generator" in
Ninja*)
    "$make_program" -C "$build" -t commands programs >"$tmp/commands" 2>&1 || fail "no programs target"
    # What the commands write, read from their -o: in a unity build the
    # compile commands name batch files, not the sources.
    grep -oE -- "-o [^ ]+" "$tmp/commands" | cut -c4- | sort -u >"$tmp/outputs"
    grep -qx "src/wiring/jacketeer" "$tmp/outputs" || fail "programs does not build jacketeer"
    grep -qx "src/access/varevu" "$tmp/outputs" || fail "programs does not build varevu"
    built_tests=$(grep -E "^(tests|bench)/" "$tmp/outputs" | head -5)
    [ -z "$built_tests" ] || fail "programs builds tests or benchmarks: $built_tests"
    ;;
*)
    echo "not checked with the $generator generator: which commands the programs target runs" ;;
esac

[ "$failures" -eq 0 ] || exit 1
echo "install layout: all checks passed"
