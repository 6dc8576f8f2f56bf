#!/usr/bin/env bash
# Misfits per face set: runs the label-fit checks of both programs (in the faces a user's
# machine draws, not the pinned test font) once per candidate sans-serif family and prints how
# many texts do not show whole beyond the allowance list. A report, never a failure.
#
# The programs draw the faces they name in the families of the substitution table
# (platform/gdi/FontCache.cpp), for the templates' faces and the language files' face
# "Liberation Sans" first. Each run puts a fontconfig configuration in front that hides the
# installed Liberation Sans and gives the candidate's files that family name, so the table
# itself stays as built. The dialogs' base units follow the face, so a face resizes every
# dialog with its texts. Candidates that are neither installed nor in FIT_FONT_DIRS (folders
# of .ttf files, e.g. unpacked from fonts-crosextra-carlito, fonts-liberation or
# fonts-croscore) are skipped.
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
    "station_profiles_e2e_tests|ProfileEditorRun.TabTextsFitInTheFacesAUserDraws:ProfileEditorRun.EverySecurityAnd8021XStateShowsItsTextsWholeInTheFacesAUserDraws"
    "station_controls_dialogs_tests|MessageBoxDlgTest.EveryMessageOfTheProgramShowsWholeInTheFacesAUserDraws"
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

# Writes the fontconfig file `$1` in which the family `$2` answers for "Liberation Sans".
config_for() {
    local file=$1 family=$2
    {
        echo '<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "fonts.dtd"><fontconfig>'
        # A configuration of its own, scanned afresh: the system's caches would keep the
        # family names as installed.
        for dir in /usr/share/fonts /usr/local/share/fonts ${FIT_FONT_DIRS:-}; do echo "<dir>$dir</dir>"; done
        echo "<cachedir>$work/fc-cache-${family// /_}</cachedir>"
        if [ -n "$family" ] && [ "$family" != "Liberation Sans" ]; then
            echo '<selectfont><rejectfont><glob>*/LiberationSans-*</glob></rejectfont></selectfont>'
            echo "<match target=\"scan\"><test name=\"family\"><string>$family</string></test>"
            echo '<edit name="family" mode="assign"><string>Liberation Sans</string></edit></match>'
        fi
        echo '</fontconfig>'
    } >"$file"
}

# The texts the runs found cut, each once (by text and control), beyond the allowance list.
count_misfits() {
    python3 - "$@" <<'EOF'
import re, sys
seen = {}
for path in sys.argv[1:]:
    for line in open(path, errors='replace'):
        for hit in re.finditer(r'"((?:[^"\\]|\\.)*?)\\?" \(id (\d+)\): (room|height) (\d+), needs (\d+)', line):
            text = re.sub(r'^\\"', '', hit.group(1))
            seen[(text, hit.group(2))] = '%s %s, needs %s' % hit.groups()[2:]
print(len(seen))
for (text, control), need in sorted(seen.items()):
    print('    "%s" (id %s): %s' % (text, control, need), file=sys.stderr)
EOF
}

printf '%-26s %-30s %8s\n' "in place of Liberation Sans" "file drawn" "misfits"
IFS='|' read -r -a list <<<"$candidates"
for family in "${list[@]}"; do
    config_for "$work/plain.conf" ""
    installed=$(FONTCONFIG_FILE=$work/plain.conf fc-match -f '%{family}' "$family" 2>/dev/null)
    # A face file may name several families ("DejaVu Sans,DejaVu Sans Condensed").
    if [[ ",$installed," != *",$family,"* ]]; then
        printf '%-26s %-30s %8s\n' "$family" "(not installed)" "-"
        continue
    fi
    conf=$work/fonts-${family// /_}.conf
    config_for "$conf" "$family"
    resolved=$(FONTCONFIG_FILE=$conf fc-match -f '%{file}' "Liberation Sans" 2>/dev/null)
    outputs=()
    for run in "${built[@]}"; do
        out=$work/$(echo "$family-${run%%|*}" | tr ' /' '__').txt
        FONTCONFIG_FILE=$conf ZORVEL_CACHE_DIR=$work/cache-${family// /_} \
            timeout 600 "$tests/${run%%|*}" --gtest_filter="${run#*|}" >"$out" 2>&1
        outputs+=("$out")
    done
    count=$(count_misfits "${outputs[@]}" 2>"$work/detail.txt")
    printf '%-26s %-30s %8s\n' "$family" "${resolved##*/}" "$count"
    [ -n "${FIT_DETAIL:-}" ] && cat "$work/detail.txt"
done
exit 0
