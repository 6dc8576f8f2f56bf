#!/usr/bin/env bash
# Misfits per face set: runs the label-fit checks of both programs (in the faces a user's
# machine draws, not the pinned test font) once per candidate sans-serif family and prints how
# many texts do not show whole beyond the allowance list. A report, never a failure.
#
# The programs draw the faces they name in the families of the substitution table
# (platform/gdi/FontCache.cpp): "Liberation Sans" for the templates' faces and the language
# files' face. Each run puts a fontconfig configuration in front that answers a request for
# that family with the candidate, so the table itself stays as built. The dialogs' base
# units follow the face, so a face resizes every dialog with its texts. Candidates that are neither installed nor
# given in FIT_FONT_DIRS (folders of .ttf files, e.g. unpacked from fonts-crosextra-carlito,
# fonts-liberation or fonts-croscore) are skipped.
#
# Usage: bench/fit_faces.sh [build folder, default build/asan]
#   FIT_FONT_DIRS="dir1 dir2"  extra folders of fonts
#   FIT_CANDIDATES="Family A|Family B"  the families to try (default below)
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/asan}
tests=$build/tests
candidates=${FIT_CANDIDATES:-"Liberation Sans|Arimo|DejaVu Sans|DejaVu Sans Condensed|Liberation Sans Narrow|Carlito|Nimbus Sans|Nimbus Sans Narrow"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

runs=(
    "station_window_tests|SystemCodes/ConfigWindowLabelsTest.EveryTextFitsInTheFacesAUserDraws/*"
    "station_profiles_e2e_tests|ProfileEditorRun.TabTextsFitInTheFacesAUserDraws"
    "accesspoint_app_tests|SwitchTest.APClientPromptTextsFit:HotvaneConfigRun.ConfigurationSecurityBlockAckAndAccessControl:HotvaneSecurityRun.EveryStateShowsItsTextsWhole"
)
built=()
for run in "${runs[@]}"; do
    if [ -x "$tests/${run%%|*}" ]; then
        built+=("$run")
    else
        echo "skipped: $tests/${run%%|*} is not built" >&2
    fi
done

# Writes the fontconfig file `$1` that draws the family `$2` where "Liberation Sans" is asked.
config_for() {
    local file=$1 family=$2
    {
        echo '<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "fonts.dtd"><fontconfig>'
        echo '<include ignore_missing="yes">/etc/fonts/fonts.conf</include>'
        for dir in ${FIT_FONT_DIRS:-}; do echo "<dir>$dir</dir>"; done
        echo "<cachedir>$work/fc-cache</cachedir>"
        if [ "$family" != "Liberation Sans" ]; then
            echo '<match target="pattern"><test name="family"><string>Liberation Sans</string></test>'
            echo "<edit name=\"family\" mode=\"assign\" binding=\"strong\"><string>$family</string></edit></match>"
        fi
        echo '</fontconfig>'
    } >"$file"
}

# The misfits a run printed, one per test and text, beyond the allowance list.
count_misfits() {
    python3 - "$@" <<'EOF'
import re, sys
seen = set()
test = ''
for path in sys.argv[1:]:
    for line in open(path, errors='replace'):
        m = re.match(r'\[ RUN      \] (\S+)', line)
        if m:
            test = m.group(1)
        for hit in re.finditer(r'"((?:[^"\\]|\\.)*?)\\?" \(id (\d+)\): (room|height) (\d+), needs (\d+)', line):
            seen.add((test,) + hit.groups())
print(len(seen))
for key in sorted(seen):
    print('   ', key[0].split('/')[-1], '|', key[1], '| id', key[2], key[3], key[4], 'needs', key[5], file=sys.stderr)
EOF
}

printf '%-26s %-26s %8s\n' "in place of Liberation Sans" "resolves to" "misfits"
IFS='|' read -r -a list <<<"$candidates"
for family in "${list[@]}"; do
    conf=$work/fonts.conf
    config_for "$conf" "$family"
    resolved=$(FONTCONFIG_FILE=$conf fc-match -f '%{family[0]}' "$family" 2>/dev/null)
    if [ "$resolved" != "$family" ]; then
        printf '%-26s %-26s %8s\n' "$family" "(not installed)" "-"
        continue
    fi
    outputs=()
    for run in "${built[@]}"; do
        out=$work/$(echo "$family-${run%%|*}" | tr ' /' '__').txt
        FONTCONFIG_FILE=$conf ZORVEL_CACHE_DIR=$work/cache-${family// /_} \
            timeout 600 "$tests/${run%%|*}" --gtest_filter="${run#*|}" >"$out" 2>&1
        outputs+=("$out")
    done
    count=$(count_misfits "${outputs[@]}" 2>"$work/detail.txt")
    printf '%-26s %-26s %8s\n' "$family" "$resolved" "$count"
    [ -n "${FIT_DETAIL:-}" ] && cat "$work/detail.txt"
done
exit 0
