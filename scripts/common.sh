# What the scripts share. Sourced, not run.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build
jobs=${JOBS:-$(nproc)}

export LC_ALL=C.UTF-8
export WINEPREFIX=$build/wine
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"

say() { printf '== %s\n' "$*" >&2; }

# build_preset <preset> <its build folder> [target...]
build_preset() {
    local preset=$1 folder=$2
    shift 2
    [ -f "$folder/build.ninja" ] || cmake -S "$root" --preset "$preset" >/dev/null
    cmake --build "$folder" --parallel "$jobs" --target "${@:-all}" >&2
}

# A display of our own, so that no window reaches the user's desktop or needs one.
start_display() {
    local announced
    announced=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$announced" &>/dev/null &
    display_pid=$!
    until [ -s "$announced" ]; do
        kill -0 "$display_pid" || { say "Xvfb did not start"; exit 1; }
        sleep 0.05
    done
    export DISPLAY=:$(<"$announced")
    rm "$announced"
    openbox &>/dev/null &
}

# A server that stays up lets a program start in milliseconds. Wine's own helper programs are
# started here, away from our output, because they keep every pipe they inherit open.
start_wine() {
    [ -d "$WINEPREFIX" ] || say "Preparing Wine (once, about 15 seconds)"
    # Debian's Wine does not find its own fonts, and would draw letters on the caption buttons.
    local fonts=$WINEPREFIX/drive_c/windows/Fonts
    mkdir -p "$fonts"
    cp -u /usr/share/wine/fonts/{marlett,tahoma,tahomabd}.ttf "$fonts" 2>/dev/null || true
    if wineserver --persistent &>/dev/null; then
        wine_started=1
        wine wineboot &>/dev/null
    fi
}

stop_services() {
    [ -z "${wine_started:-}" ] || { wineserver --kill && wineserver --wait; } &>/dev/null || true
    [ -z "${display_pid:-}" ] || kill "$display_pid" 2>/dev/null || true
}
trap stop_services EXIT
