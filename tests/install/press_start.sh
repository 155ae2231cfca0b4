#!/usr/bin/env bash
# Under an X display: starts the program with the command given, presses the main window's start
# button "[ 変換開始 ]" as a user would, waits until the run has written its output into the
# folder given and has ended, and closes the window with its "×" button, which writes the
# settings. Prints a FAIL line for what went wrong and exits non-zero then.
#   press_start.sh OUTPUT_FOLDER COMMAND...
set -uo pipefail
outputs=$1
shift
failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}

# The main window is 400x589 and borderless. The start button lies at (20, 72), 172 x 40, in the
# output group at (6, 462); "×" at (84, 0), 20 x 20, in the header's button panel at (290, 2).
start_x=$((6 + 20 + 172 / 2))
start_y=$((462 + 72 + 40 / 2))
close_x=$((290 + 84 + 20 / 2))
close_y=$((2 + 0 + 20 / 2))

"$@" &
program=$!

running() { kill -0 "$program" 2>/dev/null; }

# Polls the command given every tenth of a second until it succeeds or SECONDS have passed.
poll() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

visible_windows() { xdotool search --onlyvisible --name '^Kavetta$' 2>/dev/null; }

# The visible window of the program with the size given (WIDTHxHEIGHT).
window_of_size() {
    local id
    for id in $(visible_windows); do
        if [[ $(xdotool getwindowgeometry "$id" 2>/dev/null) == *"Geometry: $1"* ]]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}
main_window() { window_of_size 400x589; }

click() { # click WINDOW X Y
    xdotool mousemove --window "$1" "$2" "$3" sleep 0.2 click 1
}

# The progress window, 401x72, shows from the start to the end of a run.
progress_shown() { window_of_size 401x72 >/dev/null; }
output_written() { [[ -n $(find "$outputs" -maxdepth 1 -type f -size +0 2>/dev/null) ]]; }
encoder_running() { pgrep -P "$program" >/dev/null; }
run_started() { progress_shown || encoder_running || output_written; }
run_ended() { ! progress_shown && ! encoder_running; }
has_ended() { ! running; }

window=
poll 30 main_window >/dev/null && window=$(main_window)
if [[ -z $window ]]; then
    fail "the main window did not appear"
else
    # The start button takes a press once the first activation has listed the command line.
    pressed=0
    for _ in 1 2 3 4 5; do
        click "$window" "$start_x" "$start_y"
        if poll 5 run_started; then
            pressed=1
            break
        fi
    done
    if ((pressed == 0)); then
        fail "pressing the start button started no run"
    elif ! poll 180 run_ended; then
        fail "the run did not end"
    elif ! output_written; then
        fail "the run wrote no output into $outputs"
    fi
    # A message box at the end of a run that failed is answered before closing.
    click "$window" "$close_x" "$close_y"
    if ! poll 15 has_ended; then
        xdotool key Return
        click "$window" "$close_x" "$close_y"
        poll 15 has_ended || fail "the program did not close through its × button"
    fi
fi
if running; then
    kill -TERM "$program"
    wait "$program"
fi
exit "$failed"
