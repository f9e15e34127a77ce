#!/usr/bin/env bash
# Checks colorbook-server from the outside: arguments, the listening line, a clean stop.
set -u
server="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

"$server" --help >"$tmp/out" 2>&1 || fail "help exits non-zero"
grep -q -- "--tcp-port" "$tmp/out" || fail "help lists no options"

for bad in "--bogus" "--tcp-port" "--tcp-port 70000" "--config $tmp/missing.json"; do
    # shellcheck disable=SC2086
    "$server" $bad >"$tmp/out" 2>"$tmp/err"
    [ $? -eq 2 ] || fail "bad argument '$bad' does not exit 2"
    [ "$(wc -l <"$tmp/err")" -eq 1 ] || fail "bad argument '$bad': reason is not one line"
done

"$server" --tcp-port 0 --ws-port 0 --http-port 0 >"$tmp/run" 2>&1 &
pid=$!
for _ in $(seq 1 100); do
    grep -q "listening on" "$tmp/run" && break
    sleep 0.05
done
grep -q "colorbook-server listening on tcp [0-9]*, ws [0-9]*, http [0-9]*" "$tmp/run" ||
    fail "no listening line: $(cat "$tmp/run")"
kill -TERM "$pid"
wait "$pid"
[ $? -eq 0 ] || fail "SIGTERM does not stop it cleanly"

[ "$failures" -eq 0 ] && echo "server command line: all checks passed"
exit "$failures"
