#!/usr/bin/env bash
# scripts/check-layers.sh on a small tree of its own: every way round the rule is named, and the
# includes that keep it pass.
set -euo pipefail
checker=$(realpath "$(dirname "$0")/../../scripts/check-layers.sh")
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cd "$tree"
mkdir base hallway shell
cat > layers.txt <<'LAYERS'
# bottom to top
base:
hallway: base
shell: base hallway
help: base cli
cli: base
LAYERS
touch base/Paths.h hallway/Walk.h shell/AppState.h
cat > hallway/Walk.cpp <<'SOURCE'
#include "hallway/Walk.h"
#include "Walk.h"
#include "base/Paths.h"
#include "../base/Paths.h"
#include <vector>
#include "Version.h"
#include "../shell/AppState.h"
#include "base/../shell/AppState.h"
#  include "hallway/../shell/AppState.h"
#include <shell/AppState.h>
#include <base/Paths.h>
#include <../shell/AppState.h>
#define SNEAKY "shell/AppState.h"
#include SNEAKY
#include <QWidget>
SOURCE

expected='layers.txt:5: help names cli, which is not listed above it
hallway/Walk.cpp:7: hallway/ may not include shell/ (see layers.txt)
hallway/Walk.cpp:8: hallway/ may not include shell/ (see layers.txt)
hallway/Walk.cpp:9: hallway/ may not include shell/ (see layers.txt)
hallway/Walk.cpp:10: project header in angle brackets; include it with quotes
hallway/Walk.cpp:11: project header in angle brackets; include it with quotes
hallway/Walk.cpp:12: project header in angle brackets; include it with quotes
hallway/Walk.cpp:14: an #include that names no header cannot be checked
hallway/Walk.cpp:15: only qt/ includes Qt'
status=0
actual=$("$checker" "$tree") || status=$?
if [ "$status" != 1 ] || [ "$actual" != "$expected" ]; then
    echo "exit status $status; the checker said:"
    echo "$actual"
    echo "expected:"
    echo "$expected"
    exit 1
fi
