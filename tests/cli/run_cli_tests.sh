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

# A data folder of a child who has been through the first-run tutorial, with the helper it
# brought when a second argument says so: the walks that are not about the tutorial start there.
seasoned() {  # folder [helper]
    mkdir -p "$1"
    local helper=""
    [ $# -gt 1 ] && helper=', "helper_active": {"i": 1}'
    printf '{"tutorial": {"i": -1}, "tutorial_stage": {"i": 5}%s}' "$helper" >"$1/preferences.json"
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

check "stats" 0 "$game" --headless --frames 20 --fast --offline --stats --data-dir "$tmp/data" \
    --log-level exception
grep -Eq '^colorbook: frames 20: p50 [0-9.]+ ms, p99 [0-9.]+ ms, max [0-9.]+ ms; cpu [0-9.]+ s in [0-9.]+ s \([0-9]+% of a core\)$' "$tmp/out" ||
    { echo "FAIL stats: $(cat "$tmp/out")"; failures=$((failures + 1)); }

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

# Tall and 4K screens draw their frames, headless and in a window (SDL's dummy video driver):
# the start screen's turned quads, and the coloring screen's page, glitter and panels.
for screen in 1080x2400 2048x2500 3840x2160; do
    width=${screen%x*} height=${screen#*x}
    x=$((width / 2)) y=$((height / 2))
    printf '%s\n' '{"await": "ColoringScene", "seconds": 60}' \
        '{"frame": 20, "tap": "Instrument:sparkles"}' \
        "{\"frame\": 22, \"pointer\": \"down\", \"x\": $x, \"y\": $y}" \
        "{\"frame\": 24, \"pointer\": \"move\", \"x\": $((x + width / 10)), \"y\": $((y + height / 20))}" \
        "{\"frame\": 26, \"pointer\": \"up\", \"x\": $((x + width / 10)), \"y\": $((y + height / 20))}" \
        "{\"frame\": 40, \"screenshot\": \"$tmp/big_$screen.png\"}" >"$tmp/big.jsonl"
    check "frames at $screen" 0 "$game" --headless --fast --fixed-dt 0.0166667 --offline \
        --data-dir "$tmp/big" --screen "$screen" --frames 10 --log-level error
    check "window frames at $screen" 0 env SDL_VIDEODRIVER=dummy "$game" --fast --fixed-dt 0.0166667 \
        --offline --data-dir "$tmp/big" --screen "$screen" --frames 10 --log-level error
    check "coloring at $screen" 0 timeout 300 "$game" --headless --fast --fixed-dt 0.0166667 \
        --offline --data-dir "$tmp/big_$screen" --screen "$screen" --open-page 0_animals \
        --script "$tmp/big.jsonl" --log-level error
    [ -s "$tmp/big_$screen.png" ] ||
        { echo "FAIL coloring at $screen: no screenshot"; failures=$((failures + 1)); }
done

# Driving by name, as a bug report would: wait for the coloring screen, choose the marker, draw a
# stroke, undo it and dump what the screen shows. The books come from the embedded server.
cat >"$tmp/drive.jsonl" <<EOF
{"await": "ColoringScene", "seconds": 60}
{"frame": 10, "tap": "Instrument:marker"}
{"frame": 20, "pointer": "down", "x": 900, "y": 700}
{"frame": 21, "pointer": "move", "x": 960, "y": 720}
{"frame": 22, "pointer": "move", "x": 1020, "y": 760}
{"frame": 23, "pointer": "up", "x": 1020, "y": 760}
{"frame": 90, "tap": "UndoButton"}
{"frame": 95, "ui-dump": "$tmp/ui.json"}
EOF
seasoned "$tmp/drive"
check "drive by name" 0 timeout 300 env XDG_CACHE_HOME="$tmp/cache" "$game" --headless --fast \
    --fixed-dt 0.0166667 --open-page 0_animals --data-dir "$tmp/drive" --screen 2048x1536 \
    --script "$tmp/drive.jsonl" --log-file "$tmp/drive.log"
for scene in StartScene ColoringScene; do
    grep -q "scene $scene loaded" "$tmp/drive.log" ||
        { echo "FAIL drive by name: no 'scene $scene loaded' line"; failures=$((failures + 1)); }
done
dumped() {  # name: the dump's line for the first object of that name
    grep -F "\"name\":\"$1\"," "$tmp/ui.json" | head -1
}
expect_dumped() {  # name, what its line holds
    dumped "$1" | grep -qF "$2" ||
        { echo "FAIL ui dump: $1 without $2: $(dumped "$1")"; failures=$((failures + 1)); }
}
grep -q '^{"scene": "ColoringScene", "screen": \[2048,1536\]' "$tmp/ui.json" ||
    { echo "FAIL ui dump: $(head -c 200 "$tmp/ui.json")"; failures=$((failures + 1)); }
expect_dumped "Instrument:marker" '"visible":true,"interactable":true,"on":true'
expect_dumped "Instrument:pencil" '"on":false'
# The stroke was made and taken back: nothing is left to undo, and it can be redone.
expect_dumped "UndoButton" '"interactable":false'
expect_dumped "RedoButton" '"interactable":true'
# The disarmed clear button looks inactive but takes the tap that arms it.
expect_dumped "ClearButton" '"interactable":true'
expect_dumped "PaintCanvas" '"path":"Canvas/PaintCanvas"'
grep -q '"name":"Swatch:[0-9]*".*"visible":true' "$tmp/ui.json" ||
    { echo "FAIL ui dump: no visible swatch"; failures=$((failures + 1)); }
for name in Instrument:pencil Instrument:marker Instrument:spray Instrument:paintbrush \
            Instrument:fill Instrument:wallpaper Instrument:sparkles UndoButton RedoButton \
            ClearButton SaveButton ScreenshotButton BackButton PaintCanvas; do
    dumped "$name" | sed -n 's/.*"rect":\[\([-0-9,]*\)\].*/\1/p' |
        awk -F, '{ exit !($3 > 0 && $4 > 0 && $1 >= 0 && $2 >= 0 && $1 + $3 <= 2048 && $2 + $4 <= 1536) }' ||
        { echo "FAIL ui dump: $name not inside the screen: $(dumped "$name")"; failures=$((failures + 1)); }
done

# The child's round by name: a side book comes to the middle and names the title, the parents'
# button shows the age gate, which its close button takes away, a tap on the middle book opens
# it once, a page of its
# catalog opens the coloring screen, a fill and back show the page's new icon in the catalog,
# and back from the catalog the lobby stands on the book again.
cat >"$tmp/lobby.jsonl" <<EOF
{"await": "LobbyScene", "seconds": 60}
{"frame": 40, "tap": "LobbyItem:music"}
{"frame": 90, "tap": "ParentsButton"}
{"frame": 92, "ui-dump": "$tmp/lobby_gate.json"}
{"frame": 93, "tap": "AgeClose"}
{"frame": 95, "ui-dump": "$tmp/lobby_ui.json"}
{"frame": 100, "tap": "LobbyItem:music"}
{"frame": 102, "tap": "LobbyItem:music"}
{"frame": 104, "tap": "LobbyTitle"}
{"await": "CatalogScene", "seconds": 30}
{"frame": 60, "tap": "PageCell:2_music"}
{"await": "ColoringScene", "seconds": 30}
{"frame": 60, "tap": "Instrument:fill"}
{"frame": 70, "pointer": "down", "x": 1024, "y": 768}
{"frame": 72, "pointer": "up", "x": 1024, "y": 768}
{"frame": 240, "tap": "BackButton"}
{"await": "CatalogScene", "seconds": 30}
{"frame": 60, "ui-dump": "$tmp/catalog_back.json"}
{"frame": 90, "tap": "CatalogBack"}
{"await": "LobbyScene", "seconds": 30}
{"frame": 30, "ui-dump": "$tmp/lobby_back.json"}
EOF
seasoned "$tmp/lobby"
check "lobby by name" 0 timeout 300 env XDG_CACHE_HOME="$tmp/cache" "$game" --headless --fast \
    --fixed-dt 0.0166667 --data-dir "$tmp/lobby" --screen 2048x1536 \
    --script "$tmp/lobby.jsonl" --log-file "$tmp/lobby.log"
grep -q "UserAction: OPEN_PARENTS_PAGE" "$tmp/lobby.log" &&
    grep -F '"name":"Popup:AGE_CHECK",' "$tmp/lobby_gate.json" | grep -qF '"visible":true' ||
    { echo "FAIL lobby: the parents' button showed no age gate"; failures=$((failures + 1)); }
[ "$(grep -c "UserAction: OPEN_CATALOG" "$tmp/lobby.log")" -eq 1 ] ||
    { echo "FAIL lobby: the book was not opened exactly once"; failures=$((failures + 1)); }
grep -F '"name":"Plain",' "$tmp/lobby_ui.json" | grep -qF '"text":"Music"' ||
    { echo "FAIL lobby: the title does not name the middle book"; failures=$((failures + 1)); }
grep -F 'PageCell:2_music/Content/Frame/Coloring",' "$tmp/catalog_back.json" | grep -qF '"visible":true' ||
    { echo "FAIL round: the colored page shows no icon of its own"; failures=$((failures + 1)); }
for dump in lobby_ui lobby_back; do
    grep -F '"name":"LobbyItem:music",' "$tmp/$dump.json" | grep -qF '"rect":[774,' ||
        { echo "FAIL lobby: the music book is not in the middle in $dump"; failures=$((failures + 1)); }
done

# The helper, once the tutorial's gift has brought it: it rests beside the book, falls asleep
# after its calm time, wakes when the carousel moves to another book, jumps when tapped, and on
# the coloring screen vanishes while a stroke is drawn and comes back after it.
seasoned "$tmp/helper" helper
cat >"$tmp/helper.jsonl" <<EOF
{"await": "LobbyScene", "seconds": 60}
{"frame": 120, "ui-dump": "$tmp/helper_rest.json"}
{"frame": 900, "ui-dump": "$tmp/helper_sleep.json"}
{"frame": 905, "tap": "LobbyItem:dinosaurs"}
{"frame": 1000, "ui-dump": "$tmp/helper_woken.json"}
{"frame": 1010, "tap": "Helper"}
{"frame": 1013, "ui-dump": "$tmp/helper_jump.json"}
{"frame": 1300, "tap": "LobbyTitle"}
{"await": "CatalogScene", "seconds": 30}
{"frame": 300, "ui-dump": "$tmp/helper_catalog.json"}
{"frame": 310, "tap": "PageCell:0_dinosaurs"}
{"await": "ColoringScene", "seconds": 30}
{"frame": 120, "ui-dump": "$tmp/helper_coloring.json"}
{"frame": 130, "pointer": "down", "x": 900, "y": 700}
{"frame": 140, "pointer": "move", "x": 1000, "y": 760}
{"frame": 150, "pointer": "move", "x": 1100, "y": 800}
{"frame": 151, "ui-dump": "$tmp/helper_painting.json"}
{"frame": 152, "pointer": "up", "x": 1100, "y": 800}
{"frame": 300, "ui-dump": "$tmp/helper_painted.json"}
EOF
check "the helper's day" 0 timeout 300 env XDG_CACHE_HOME="$tmp/cache" "$game" --headless --fast \
    --fixed-dt 0.0166667 --data-dir "$tmp/helper" --screen 2048x1536 \
    --script "$tmp/helper.jsonl" --log-file "$tmp/helper.log"
helper_state() {
    grep -F '"name":"Helper",' "$tmp/$1.json" | sed -n 's/.*"state":"\([A-Za-z]*\)".*/\1/p'
}
for expected in helper_rest:Waiting helper_sleep:Sleep helper_woken:Waiting helper_jump:Moving \
                helper_catalog:Waiting helper_coloring:Waiting helper_painting:Vanished \
                helper_painted:Waiting; do
    dump=${expected%%:*}
    [ "$(helper_state "$dump")" = "${expected#*:}" ] ||
        { echo "FAIL helper: ${expected#*:} expected in $dump: $(grep -F '"name":"Helper",' "$tmp/$dump.json")"
          failures=$((failures + 1)); }
done

# A bundle cache that cannot be a folder (its parent is a file) and one with a file in its own
# place: the start screen still ends in the lobby with the packaged book; the second is set aside
# and filled again.
printf '%s\n' '{"await": "LobbyScene", "seconds": 60}' '{"frame": 10, "key": "escape"}' >"$tmp/lobby_only.jsonl"
mkdir -p "$tmp/filecache" "$tmp/filecache2/colorbook"
printf 'a file' >"$tmp/filecache/colorbook"
printf 'a file' >"$tmp/filecache2/colorbook/bundles"
for cache in filecache filecache2; do
    seasoned "$tmp/$cache-data"
    check "lobby with the bundle cache in $cache" 0 timeout 300 env XDG_CACHE_HOME="$tmp/$cache" \
        "$game" --headless --fast --fixed-dt 0.0166667 --data-dir "$tmp/$cache-data" \
        --script "$tmp/lobby_only.jsonl" --log-file "$tmp/$cache.log"
    grep -q "books built: 8 books" "$tmp/$cache.log" ||
        { echo "FAIL bundle cache in $cache: no books built"; failures=$((failures + 1)); }
done
grep -q "The bundle cache $tmp/filecache/colorbook/bundles cannot be used" "$tmp/filecache.log" ||
    { echo "FAIL unusable bundle cache: not logged"; failures=$((failures + 1)); }
[ -d "$tmp/filecache2/colorbook/bundles" ] && [ -f "$tmp/filecache2/colorbook/bundles.corrupt" ] ||
    { echo "FAIL bundle cache file: not set aside"; failures=$((failures + 1)); }

# Offline after an online start whose books were not kept: the remembered bundle addresses are
# not tried and no server name is looked up.
rm -rf "$tmp/filecache2/colorbook/bundles"
check "offline with remembered addresses" 0 timeout 300 env XDG_CACHE_HOME="$tmp/filecache2" \
    "$game" --headless --fast --fixed-dt 0.0166667 --offline --data-dir "$tmp/filecache2-data" \
    --script "$tmp/lobby_only.jsonl" --log-file "$tmp/offline.log"
grep -q "bundles/%dinosaurs" "$tmp/offline.log" ||
    { echo "FAIL offline: no remembered address"; failures=$((failures + 1)); }
grep -E "Cannot resolve|could not be fetched" "$tmp/offline.log" | grep -v "the game runs offline" &&
    { echo "FAIL offline: a network attempt"; failures=$((failures + 1)); }

# A monkey on every scene: seeded random taps, drags, long presses, keys and text from the start
# on, and once a script has brought the game to the lobby, a catalog or the coloring screen. Each
# run ends cleanly and logs no error beyond the two every first start logs and the refusal of a
# save tapped before the page has opened.
printf '%s\n' '{"await": "LobbyScene", "seconds": 60}' >"$tmp/monkey_lobby.jsonl"
printf '%s\n' '{"await": "LobbyScene", "seconds": 60}' '{"frame": 30, "tap": "LobbyTitle"}' \
    '{"await": "CatalogScene", "seconds": 30}' >"$tmp/monkey_catalog.jsonl"
printf '%s\n' '{"await": "ColoringScene", "seconds": 60}' >"$tmp/monkey_coloring.jsonl"
: >"$tmp/monkey_start.jsonl"
for scene in start lobby catalog coloring; do
    page=()
    [ "$scene" = coloring ] && page=(--open-page 0_animals)
    # Past the tutorial (the monkey on the start screen goes through it), with the helper, so
    # that the monkey's taps find it too.
    [ "$scene" = start ] || seasoned "$tmp/monkey_$scene" helper
    check "monkey in the $scene" 0 timeout 300 env XDG_CACHE_HOME="$tmp/cache" \
        XDG_PICTURES_DIR="$tmp/monkey_pictures" "$game" --headless --fast --fixed-dt 0.0166667 \
        --screen 1024x768 --data-dir "$tmp/monkey_$scene" --monkey 2718 --frames 700 \
        --script "$tmp/monkey_$scene.jsonl" "${page[@]}" --log-file "$tmp/monkey_$scene.log"
    grep -q "^\[log\] monkey seed 2718$" "$tmp/monkey_$scene.log" ||
        { echo "FAIL monkey in the $scene: no seed line"; failures=$((failures + 1)); }
    grep -q "^\[log\] monkey: [1-9][0-9]* frames" "$tmp/monkey_$scene.log" ||
        { echo "FAIL monkey in the $scene: no summary"; failures=$((failures + 1)); }
    faults=$(grep -E '^\[(error|exception|assert)\]' "$tmp/monkey_$scene.log" |
        grep -v -e 'getInstallReferrer is not available on this platform' -e 'OLD CONFIG IS NULL!' \
            -e 'PaintCanvasView: there is no page to save')
    [ -z "$faults" ] || { echo "FAIL monkey in the $scene: $faults"; failures=$((failures + 1)); }
done

printf '{"frame": 3, "tap": "NoSuchButton"}\n' >"$tmp/no_object.jsonl"
check "tap on no visible object" 2 "$game" --headless --fast --offline --data-dir "$tmp/data" \
    --script "$tmp/no_object.jsonl" --log-level exception
[ "$(cat "$tmp/err")" = "colorbook: script line 1: no visible object NoSuchButton at frame 3" ] ||
    { echo "FAIL tap on no visible object: $(cat "$tmp/err")"; failures=$((failures + 1)); }

printf '{"frame": 1, "key": "escape"}\n{"await": "NoSuchScene", "seconds": 0.2}\n{"frame": 0, "key": "escape"}\n' \
    >"$tmp/no_scene.jsonl"
check "await a scene that never comes" 3 "$game" --headless --fast --offline --data-dir "$tmp/data" \
    --script "$tmp/no_scene.jsonl" --log-level exception
[ "$(cat "$tmp/err")" = "colorbook: script line 2: scene NoSuchScene not loaded after 0.2 s" ] ||
    { echo "FAIL await timeout: $(cat "$tmp/err")"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] && echo "command line: all checks passed"
exit "$failures"
