#!/usr/bin/env bash
# A bus call whose argument types differ from its event's catalogued payload must not build,
# and must fail for that reason; the same calls with agreeing types must build.
set -u
# Usage: check_event_catalogue.sh COMPILER SOURCE_DIR [FLAGS...]
compiler=$1
source_dir=$2
shift 2
file=$source_dir/tests/game/core/EventCatalogueMismatch.fail.cpp
flags=("$@" -std=c++20 -fsyntax-only -Wall -Wextra -Werror -I"$source_dir")
if ! "$compiler" "${flags[@]}" -DAGREE "$file"; then
    echo "FAIL: calls that agree with the catalogue do not build"
    exit 1
fi
for case in SENDER LISTENER BUFFER SENT_ONLY NEITHER_OF_TWO; do
    if out=$("$compiler" "${flags[@]}" -D"$case" "$file" 2>&1); then
        echo "FAIL: $case builds although its types differ from the catalogue"
        exit 1
    fi
    if ! grep -q ArgumentTypesDifferFromTheEventCatalogue <<<"$out"; then
        echo "FAIL: $case fails for another reason:"
        head -n 20 <<<"$out"
        exit 1
    fi
done
echo "every disagreeing call was refused"
