#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks it as a desktop would see it: every program
# and the gallery in the program folder, each with a desktop entry that validates, whose Exec starts,
# whose StartupWMClass names its program and whose Icon is in the icon theme at every size; the
# menu file, which puts the programs in a submenu of their own, and its directory entry; Fetchly's
# picture where Fetchly looks for it; every program on the one installed libforms, which exports
# its own interface only.
#   check_install.sh install <work folder> <build> <source folder> <program>...
# Then, once the tests that use the install are done, uninstalls it and checks that nothing is left:
#   check_install.sh uninstall <work folder> <Uninstall.cmake>
set -uo pipefail
mode=$1 work=$2
# A blank in the prefix, as a user's folder may have.
prefix="$work/forms prefix"
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

if [ "$mode" = uninstall ]; then
    cmake -DMANIFEST="$work/manifest" -P "$3" > "$work/uninstall.log" 2>&1 || { cat "$work/uninstall.log"; fail "uninstall"; }
    left=$(find "$prefix" 2>/dev/null)
    [ -z "$left" ] || fail "left behind after uninstalling: $left"
    [ "$failures" -eq 0 ] && echo "Uninstalled, and nothing is left in the prefix"
    exit $((failures > 0))
fi

build=$3 source=$4
shift 4
programs=("$@")
rm -rf "$work"
mkdir -p "$work"

# The install writes its manifest into the build, where a user's own install keeps one: keep theirs.
manifest="$build/install_manifest.txt"
[ -f "$manifest" ] && cp -p "$manifest" "$work/users_manifest"
cmake --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install"; }
cp "$manifest" "$work/manifest"
if [ -f "$work/users_manifest" ]; then cp -p "$work/users_manifest" "$manifest"; else rm -f "$manifest"; fi

folder="$prefix/libexec/forms-suite"
theme="$prefix/share/icons/hicolor"

# The value of a key in an entry's [Desktop Entry] group.
entry_value() { sed -n "s/^$2=//p" "$1" | head -n 1; }

# The width and height a PNG file says it has.
png_size() { od -An -j16 -N8 -tu1 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'; }

check_entry() {
    local id=$1 program=$2 name=$3 window_class=$4
    local entry="$prefix/share/applications/$id.desktop"
    [ -f "$entry" ] || { fail "$id: no desktop entry at $entry"; return; }
    desktop-file-validate "$entry" > "$work/validate.log" 2>&1 || { cat "$work/validate.log"; fail "$id: desktop-file-validate"; }
    # A program names the suite's own categories only, for its submenu (see FormsDesktop.cmake):
    # that hint alone is expected, and only of a program.
    [ "$program" != gallery ] && sed -i '/hint: .* does not contain a registered main category/d' "$work/validate.log"
    [ -s "$work/validate.log" ] && { cat "$work/validate.log"; fail "$id: desktop-file-validate has remarks"; }
    [ "$(entry_value "$entry" Name)" = "$name" ] || fail "$id: Name is $(entry_value "$entry" Name), not $name"
    local exec
    exec=$(entry_value "$entry" Exec)
    exec=${exec#\"} exec=${exec%\"}
    [ "$exec" = "$folder/$program" ] || fail "$id: Exec names $exec, not $folder/$program"
    [ -x "$exec" ] || fail "$id: Exec $exec is no executable"
    "$exec" --version > "$work/version.log" 2>&1 || fail "$id: $exec --version did not run: $(cat "$work/version.log")"
    local icon found=""
    icon=$(entry_value "$entry" Icon)
    for png in "$theme"/*/apps/"$icon".png; do
        [ -f "$png" ] || continue
        local size
        size=$(png_size "$png")
        [ "$size" = "$(basename "$(dirname "$(dirname "$png")")")" ] || fail "$png is $size"
        found="$found $size"
    done
    [ "$(echo $found | tr ' ' '\n' | sort -n | tr '\n' ' ')" = "$icon_sizes " ] || fail "$id: icon $icon has sizes [$found ], not [$icon_sizes]"
    # A dock knows the program's windows by their class; the test under Xvfb reads the real one.
    [ "$(entry_value "$entry" StartupWMClass)" = "$window_class" ] ||
        fail "$id: StartupWMClass is $(entry_value "$entry" StartupWMClass), not $window_class"
    # The categories say what the entry shows.
    entry_value "$entry" Categories | grep -q "X-FormsSuite" || fail "$id: Categories do not name the suite"
}

# Every icon comes at each size menus and docks ask for.
icon_sizes="16x16 22x22 24x24 32x32 48x48 64x64 128x128 256x256"
for program in "${programs[@]}"; do
    id=forms-suite-${program,,}
    [ -f "$folder/$program.program" ] || fail "$program: no description in $folder"
    while IFS= read -r line; do
        file=${line#Source=}
        [ -f "$folder/$file" ] || fail "$program: the source $file is not installed"
    done < <(grep '^Source=' "$folder/$program.program" 2>/dev/null)
    # The whole program folder, from which the gallery makes a copy of the program.
    [ -f "$prefix/share/forms-suite/source/$program/CMakeLists.txt" ] || fail "$program: its CMakeLists.txt is not installed"
    check_entry "$id" "$program" "$program" "$program"
    entry_value "$prefix/share/applications/$id.desktop" Categories | grep -q "X-FormsSuite-Program" ||
        fail "$id: Categories do not put it among the suite's programs"
done
# Scrawlo and Clickrim show their own pencil and mouse; the gallery its own icon.
for program in Scrawlo Clickrim gallery; do
    id=forms-suite-${program,,}
    [ -f "$prefix/share/applications/$id.desktop" ] || continue
    [ "$(entry_value "$prefix/share/applications/$id.desktop" Icon)" = "$id" ] || fail "$program does not name its own icon"
    cmp -s "$theme/32x32/apps/$id.png" "$theme/32x32/apps/forms-suite-program.png" && fail "$program's icon is the runtime's"
done
check_entry forms-suite-gallery gallery "Forms Suite Gallery" forms-suite
entry_value "$prefix/share/applications/forms-suite-gallery.desktop" Categories | grep -q "X-FormsSuite-Program" &&
    fail "the gallery is put among the programs, not beside their submenu"
# The pictures of our own are scalable too.
for icon in forms-suite-program forms-suite-gallery; do
    xmllint --noout "$theme/scalable/apps/$icon.svg" 2> "$work/xml.log" || fail "$icon.svg: $(cat "$work/xml.log")"
done

# The menu: the programs, group by group, in a submenu of their own whose directory entry validates;
# then the menu as a desktop reads it.
menu="$prefix/etc/xdg/menus/applications-merged/forms-suite.menu"
if xmllint --noout "$menu" 2> "$work/xml.log"; then
    listed=$(xmllint --xpath '//Menu[Name="Education"]/Menu/Layout/Filename/text()' "$menu" 2>/dev/null | sort)
    expected=$(for program in "${programs[@]}"; do echo "forms-suite-${program,,}.desktop"; done | sort)
    [ "$listed" = "$expected" ] || fail "the menu's submenu lists [$listed], not every program"
    [ "$(xmllint --xpath 'string(//Menu[Name="Education"]/Menu/Include/Category)' "$menu")" = X-FormsSuite-Program ] ||
        fail "the menu's submenu does not take the programs in"
    directory="$prefix/share/desktop-directories/$(xmllint --xpath 'string(//Menu[Name="Education"]/Menu/Directory)' "$menu")"
    desktop-file-validate "$directory" > "$work/validate.log" 2>&1 && [ ! -s "$work/validate.log" ] ||
        fail "the submenu's directory entry $directory: $(cat "$work/validate.log")"
    icon=$(entry_value "$directory" Icon)
    [ -f "$theme/scalable/apps/$icon.svg" ] || fail "the submenu's icon $icon is not in the icon theme"
else
    fail "the menu file $menu: $(cat "$work/xml.log")"
fi
/usr/bin/python3 "$(dirname "$0")/read_menu.py" "$prefix" > "$work/menu.log" 2>&1 || { cat "$work/menu.log"; fail "the menu as a desktop reads it"; }
[ "$(readlink -f "$prefix/bin/forms-suite")" = "$(readlink -f "$folder/gallery")" ] || fail "bin/forms-suite does not open the gallery"
if [[ " ${programs[*]} " == *" Fetchly "* ]]; then
    cmp -s "$folder/BMP/Pole.BMP" "$source/programs/Fetchly/BMP/Pole.BMP" || fail "Fetchly: BMP/Pole.BMP is not in its program folder"
fi

# Every program and the gallery run on the one shared runtime, and none holds a copy of it.
for program in "${programs[@]}" gallery; do
    binary="$folder/$program"
    [ -f "$binary" ] || continue
    readelf -d "$binary" | grep -q "NEEDED.*\[libforms\.so\.[0-9]*\]" || fail "$program does not link libforms"
    nm -C --defined-only "$binary" 2>/dev/null | grep -q " forms::run(" && fail "$program holds its own copy of the runtime"
    ldd "$binary" | grep "libforms\.so" | grep -q -F "$prefix/" || fail "$program does not find the installed libforms: $(ldd "$binary" | grep libforms)"
done
library=$(find "$prefix" -name 'libforms.so.*.*' | head -n 1)
[ -n "$library" ] || fail "libforms is not installed"
if [ -n "$library" ]; then
    readelf -d "$library" | grep -q "SONAME.*\[libforms\.so\.[0-9]*\]" || fail "libforms has no soname"
    # Only the runtime's own interface is exported: nothing of Qt's, nothing of its inside. Weak
    # symbols are left out: an unoptimised build keeps out-of-line copies of the inline functions
    # of Qt's headers (QWidget::size()), which every library using them holds alike.
    exported=$(nm -D -C --defined-only "$library" | awk '$2 !~ /^[WwVvu]$/ { $1 = ""; $2 = ""; print }' | sed 's/^ *//')
    outside=$(grep -v -F 'forms::' <<< "$exported" | grep -v -E '(^|[^A-Za-z_])std::' |
        grep -v -x -E '__bss_start|_edata|_end' | head -n 5)
    [ -z "$outside" ] || fail "libforms exports what is not its own: $outside"
    for inside in "forms::detail::currentRun" "forms::detail::Run::"; do
        grep -q -F "$inside" <<< "$exported" && fail "libforms exports its inside: $inside"
    done
fi

# Nothing is installed beyond the programs, their descriptions and sources, the entries and icons.
unexpected=$(find "$prefix" -type f -o -type l | sed "s|^$prefix/||" | grep -v -E \
    -e '^libexec/forms-suite/([A-Za-z]+|[A-Za-z]+\.program|BMP/Pole\.BMP)$' -e '^share/forms-suite/source/[A-Za-z]+/([A-Za-z]+/)?[^/]+$' \
    -e '^share/applications/forms-suite-[a-z]+\.desktop$' -e '^share/icons/hicolor/[0-9]+x[0-9]+/apps/forms-suite-[a-z]+\.png$' \
    -e '^share/icons/hicolor/scalable/apps/forms-suite-(program|gallery)\.svg$' \
    -e '^share/desktop-directories/forms-suite-programs\.directory$' -e '^etc/xdg/menus/applications-merged/forms-suite\.menu$' \
    -e '^share/doc/forms-suite/(copyright|changelog\.gz)$' -e '^share/man/man1/forms-suite\.1\.gz$' \
    -e '^bin/forms-suite$' -e '^libexec/forms-suite/forms_icons$' \
    -e '^lib/(x86_64-linux-gnu/)?(libforms\.so(\.[0-9]+)*|libforms_testing\.a|pkgconfig/forms\.pc|cmake/Forms/[A-Za-z-]+\.(cmake|svg))$' \
    -e '^include/forms/[a-z_]+\.h$')
[ -z "$unexpected" ] || fail "unexpected files installed: $unexpected"

[ "$failures" -eq 0 ] && echo "Installed ${#programs[@]} programs and the gallery into $prefix, and checked them"
exit $((failures > 0))
