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

[ "$failures" -eq 0 ] && echo "command line: all checks passed"
exit "$failures"
