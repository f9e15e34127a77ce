#!/usr/bin/env bash
# The first-run tutorial from the outside, as a new user meets it: the gift, the book, the page
# and the first colours by name, the next start straight in the lobby with the helper, a quit in
# the catalog and in the coloring stages resumed where the child was, and a game killed at many
# points of the tutorial that always starts again into a playable game.
set -u
game="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
export XDG_CACHE_HOME="$tmp/cache"

fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}
# A dump's tutorial member: "stage/step", or "off".
tutorial_of() {
    sed -n '1{s/.*"tutorial": null.*/off/p; s/.*"tutorial": {"stage":\([0-9]*\),"step":\([0-9]*\)}.*/\1\/\2/p}' "$1"
}
scene_of() {
    sed -n '1s/^{"scene": "\([A-Za-z]*\)".*/\1/p' "$1"
}
visible() {  # dump, name
    grep -F "\"name\":\"$2\"," "$1" | grep -qF '"visible":true'
}
play() {  # name, data folder, script, log, extra options...
    local name="$1" data="$2" script="$3" log="$4"
    shift 4
    timeout 300 "$game" --headless --fast --fixed-dt 0.0166667 --screen 2048x1536 \
        --data-dir "$data" --script "$script" --log-file "$log" "$@" >"$tmp/out" 2>"$tmp/err" ||
        { fail "$name: exit $?: $(tail -1 "$tmp/err")"; return 1; }
}

# The script up to a step, so that the same walk serves the whole tutorial and the quits.
walk() {  # up to: lobby | catalog | coloring | end
    cat <<EOF
{"await": "LobbyScene", "seconds": 60}
{"frame": 61, "ui-dump": "$tmp/gift.json"}
{"frame": 120, "tap": "Gift"}
{"frame": 200, "tap": "Gift"}
{"frame": 280, "tap": "Gift"}
{"frame": 600, "ui-dump": "$tmp/lobby.json"}
EOF
    [ "$1" = lobby ] && return
    cat <<EOF
{"frame": 610, "tap": "LobbyItem:animals"}
{"await": "CatalogScene", "seconds": 30}
{"frame": 200, "ui-dump": "$tmp/catalog.json"}
EOF
    [ "$1" = catalog ] && return
    cat <<EOF
{"frame": 210, "tap": "PageCell:0_animals"}
{"await": "ColoringScene", "seconds": 30}
{"frame": 150, "ui-dump": "$tmp/instrument.json"}
EOF
    [ "$1" = coloring ] && return
    cat <<EOF
{"frame": 160, "tap": "Instrument:marker"}
{"frame": 300, "ui-dump": "$tmp/color.json"}
{"frame": 310, "tap": "Swatch:3"}
{"frame": 450, "ui-dump": "$tmp/draw.json"}
{"frame": 460, "pointer": "down", "x": 1000, "y": 760}
{"frame": 470, "pointer": "move", "x": 1200, "y": 840}
{"frame": 480, "pointer": "up", "x": 1200, "y": 840}
{"frame": 600, "ui-dump": "$tmp/done.json"}
EOF
}

# The whole tutorial on a fresh data folder.
walk end >"$tmp/walk.jsonl"
if play "the tutorial" "$tmp/first" "$tmp/walk.jsonl" "$tmp/first.log"; then
    for expected in gift:1/1 lobby:2/4 catalog:3/5 instrument:4/6 color:4/7 draw:4/8 done:off; do
        dump=${expected%%:*}
        [ "$(tutorial_of "$tmp/$dump.json")" = "${expected#*:}" ] ||
            fail "tutorial: ${expected#*:} expected in $dump, got $(tutorial_of "$tmp/$dump.json")"
    done
    visible "$tmp/gift.json" Gift || fail "tutorial: no gift to tap"
    visible "$tmp/lobby.json" Helper || fail "tutorial: the helper did not come out of the gift"
    grep -q "TUTORIAL IS COMPLETE" "$tmp/first.log" || fail "tutorial: not completed"
fi

# The next start: the lobby, the helper, no gift and no tutorial.
printf '%s\n' '{"await": "LobbyScene", "seconds": 60}' "{\"frame\": 200, \"ui-dump\": \"$tmp/again.json\"}" \
    >"$tmp/again.jsonl"
if play "the next start" "$tmp/first" "$tmp/again.jsonl" "$tmp/again.log"; then
    [ "$(tutorial_of "$tmp/again.json")" = off ] || fail "next start: the tutorial runs again"
    visible "$tmp/again.json" Helper || fail "next start: no helper"
    visible "$tmp/again.json" Gift && fail "next start: a gift again"
fi

# A quit in the catalog stage comes back in that catalog; one in the coloring stage on the page.
for stage in catalog coloring; do
    walk "$stage" >"$tmp/quit_$stage.jsonl"
    play "quit in the $stage" "$tmp/quit_$stage" "$tmp/quit_$stage.jsonl" "$tmp/quit_$stage.log" ||
        continue
    scene=CatalogScene expected=3/5
    [ "$stage" = coloring ] && scene=ColoringScene expected=4/6
    printf '%s\n' "{\"await\": \"$scene\", \"seconds\": 60}" \
        "{\"frame\": 150, \"ui-dump\": \"$tmp/resumed.json\"}" >"$tmp/resume.jsonl"
    play "resume in the $stage" "$tmp/quit_$stage" "$tmp/resume.jsonl" "$tmp/resume_$stage.log" ||
        continue
    [ "$(tutorial_of "$tmp/resumed.json")" = "$expected" ] ||
        fail "resume in the $stage: $expected expected, got $(tutorial_of "$tmp/resumed.json")"
done

# Killed at many points of the tutorial: the next start always comes to a screen a child can
# play on, with no fault logged beyond the two every first start logs.
for seconds in 3 6 9 12; do
    data="$tmp/killed_$seconds"
    timeout --foreground -s KILL "$seconds" "$game" --headless --fast --fixed-dt 0.0166667 \
        --screen 1024x768 --data-dir "$data" --script "$tmp/walk.jsonl" --log-file "$data.log" \
        >/dev/null 2>&1
    timeout 300 "$game" --headless --fast --fixed-dt 0.0166667 --screen 1024x768 --data-dir "$data" \
        --frames 900 --ui-dump "899:$tmp/after_$seconds.json" --log-file "$data.after.log" \
        >/dev/null 2>&1 ||
        { fail "killed after $seconds s: the next start ended with $?"; continue; }
    case "$(scene_of "$tmp/after_$seconds.json")" in
        LobbyScene | CatalogScene | ColoringScene) ;;
        *) fail "killed after $seconds s: the next start stands in $(scene_of "$tmp/after_$seconds.json")" ;;
    esac
    faults=$(grep -E '^\[(error|exception|assert)\]' "$data.after.log" |
        grep -v -e 'getInstallReferrer is not available on this platform' -e 'OLD CONFIG IS NULL!')
    [ -z "$faults" ] || fail "killed after $seconds s: $faults"
done

[ "$failures" -eq 0 ] && echo "tutorial: all checks passed"
exit "$failures"
