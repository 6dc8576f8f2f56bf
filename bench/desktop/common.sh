# Shared by the desktop benchmarks (run.sh, callgrind.sh); sourced, not run. Expects $work,
# the benchmark's scratch folder, to exist.

# desktop_install <bin folder> <folder>: a copy of a build's programs in a folder of their own,
# so each installation keeps its option files and named objects apart; the rest of bin/ is
# linked.
desktop_install() {
    local bin=$1 install=$2 entry name
    mkdir -p "$install"
    for entry in "$bin"/*; do
        name=$(basename "$entry")
        case "$name" in Zorvel | Zorvel.ini | Hotvane | Hotvane.ini) ;; *) ln -s "$entry" "$install/$name" ;; esac
    done
    cp "$bin/Zorvel" "$bin/Zorvel.ini" "$install/"
    [ -x "$bin/Hotvane" ] && cp "$bin/Hotvane" "$bin/Hotvane.ini" "$install/"
    touch -d '1 minute ago' "$install"/*.ini
}

# desktop_world <bin folder>: the default world, whose driver is ready at once (start-up is
# timed, not the simulated driver's delay), as $work/world.ini beside the certificates it names.
desktop_world() {
    sed 's/^init_delay_ms *=.*/init_delay_ms = 0/' "$1/scenarios/default.ini" >"$work/world.ini"
    ln -sfn "$1/scenarios/certs" "$work/certs"
    touch -d '1 minute ago' "$work/world.ini"
}

# desktop_xserver: a private Xvfb; sets xvfb_pid and DISPLAY, answers 1 when it did not start.
desktop_xserver() {
    exec 5<> <(:)
    Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    local display=""
    read -r -t 10 display <&5 || { echo "desktop bench: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exec 5<&-; return 1; }
    exec 5<&-
    export DISPLAY=":$display"
}
