#!/usr/bin/env bash
# Checks the game's command line from the outside: exit status and what it prints.
set -u
game="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

check() {  # name, expected status, command...
    local name="$1" want="$2"
    shift 2
    "$@" >"$tmp/out" 2>"$tmp/err"
    local got=$?
    if [ "$got" -ne "$want" ]; then
        echo "FAIL $name: exit $got, wanted $want"; cat "$tmp/out" "$tmp/err"
        failures=$((failures + 1))
    fi
}

check "help" 0 "$game" --help
grep -q -- "--fixed-dt" "$tmp/out" || { echo "FAIL help: no option list"; failures=$((failures + 1)); }

check "version" 0 "$game" --version
grep -q "^colorbook [0-9]" "$tmp/out" || { echo "FAIL version: $(cat "$tmp/out")"; failures=$((failures + 1)); }

for bad in "--bogus" "--frames" "--frames -1" "--fixed-dt 0" "--screen 800" "--server host:99999" \
           "--transport udp" "--log-level loud" "--screenshot nope"; do
    # shellcheck disable=SC2086
    check "bad argument $bad" 2 "$game" $bad
    [ "$(wc -l <"$tmp/err")" -eq 1 ] || { echo "FAIL $bad: reason is not one line"; failures=$((failures + 1)); }
done

check "missing package folder" 2 "$game" --headless --frames 1 --fast --data-dir "$tmp/data" \
    --package-dir "$tmp/nowhere"

check "headless run" 0 "$game" --headless --frames 30 --fast --fixed-dt 0.02 --offline \
    --data-dir "$tmp/data" --log-file "$tmp/game.log" --log-level warning
[ -d "$tmp/data" ] || { echo "FAIL headless run: no data folder"; failures=$((failures + 1)); }
grep -q "stopped after 30 frames" "$tmp/err" && { echo "FAIL log level: info line printed"; failures=$((failures + 1)); }

check "headless run logs" 0 "$game" --headless --frames 3 --fast --data-dir "$tmp/data" \
    --log-file "$tmp/game2.log"
grep -q "stopped after 3 frames" "$tmp/game2.log" || { echo "FAIL log file"; failures=$((failures + 1)); }

check "screenshot" 0 "$game" --headless --fast --fixed-dt 0.02 --offline --data-dir "$tmp/data" \
    --screen 640x480 --screenshot 5:"$tmp/shot.png" --log-level error
head -c 8 "$tmp/shot.png" | od -An -tx1 | grep -q "89 50 4e 47 0d 0a 1a 0a" ||
    { echo "FAIL screenshot: no PNG written"; failures=$((failures + 1)); }

check "unwritable screenshot" 1 "$game" --headless --fast --offline --data-dir "$tmp/data" \
    --screenshot 2:"$tmp/no/such/folder/shot.png" --log-level error
grep -q "cannot write the screenshot" "$tmp/err" ||
    { echo "FAIL unwritable screenshot: $(cat "$tmp/err")"; failures=$((failures + 1)); }

printf '{"frame": 1, "pointer": "down", "x": 10, "y": 10}\n{"frame": 2, "pointer": "tap"}\n' \
    >"$tmp/bad_script.jsonl"
check "bad script" 2 "$game" --headless --fast --offline --data-dir "$tmp/data" \
    --script "$tmp/bad_script.jsonl" --frames 3
grep -q "line 2" "$tmp/err" || { echo "FAIL bad script: $(cat "$tmp/err")"; failures=$((failures + 1)); }

printf '{"frame": 2, "pointer": "down", "x": 100, "y": 100}\n\n{"frame": 4, "pointer": "up", "x": 100, "y": 100}\n{"frame": 6, "key": "escape"}\n' \
    >"$tmp/script.jsonl"
check "script" 0 "$game" --headless --fast --offline --data-dir "$tmp/data" \
    --script "$tmp/script.jsonl" --log-file "$tmp/script.log"
grep -q "stopped after 6 frames" "$tmp/script.log" ||
    { echo "FAIL script: did not run to its last frame"; failures=$((failures + 1)); }

check "open a page that is not there" 1 "$game" --headless --fast --fixed-dt 0.02 --offline \
    --data-dir "$tmp/pages" --open-page 99_nothing --frames 600 --log-level error
grep -q -- "--open-page: there is no page 99_nothing" "$tmp/err" ||
    { echo "FAIL unknown page: $(cat "$tmp/err")"; failures=$((failures + 1)); }

# Dots in the middle of the first page, once a second until it is surely open (frames are paced
# at 60 a second), and the game closed without saving: the picture is kept for next time.
for frame in 60 120 180 240 300 360; do
    printf '{"frame": %d, "pointer": "down", "x": 1024, "y": 400}\n' "$frame"
    printf '{"frame": %d, "pointer": "up", "x": 1024, "y": 400}\n' "$((frame + 1))"
done >"$tmp/paint.jsonl"
check "painting is kept on quit" 0 "$game" --headless --fixed-dt 0.02 --offline \
    --data-dir "$tmp/pages" --open-page 0_animals --script "$tmp/paint.jsonl" --frames 370 \
    --screen 2048x1536 --log-level error
[ -s "$tmp/pages/paintings/0_animals.png" ] && [ -s "$tmp/pages/icons/0_animals.jpg" ] ||
    { echo "FAIL painting on quit: $(ls -R "$tmp/pages")"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] && echo "command line: all checks passed"
exit "$failures"
