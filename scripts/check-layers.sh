#!/usr/bin/env bash
# Checks the program's folders against layers.txt, the way the compiler finds headers, so that no
# spelling of an #include gets past the rule:
#  - each line of layers.txt names only folders listed above it (the list runs bottom to top);
#  - every quoted #include is resolved as the compiler resolves it (next to the including file
#    first, then from the folder views the build gives each library), "../" and "x/../" included,
#    and the folder it lands in must be the including folder or one its line names;
#  - project headers are included with quotes: in angle brackets they would skip the lookup next to
#    the including file and depend on which include folders a target happens to have;
#  - an #include of a macro cannot be checked and is refused;
#  - only qt/ includes Qt.
# Names each file and line that breaks a rule; exit status 1 when any does.
# Usage: scripts/check-layers.sh [SOURCE_FOLDER]   (default: this repository)
set -euo pipefail
root=$(realpath "${1:-$(dirname "$0")/..}")
cd "$root"

bad=0
complain() {
    echo "$1"
    bad=1
}

declare -A allowed
layers=()
number=0
while IFS= read -r line; do
    number=$((number + 1))
    [[ "$line" =~ ^[[:space:]]*(#|$) ]] && continue
    if ! [[ "$line" =~ ^([a-z]+):([a-z[:space:]]*)$ ]]; then
        complain "layers.txt:$number: not a line 'folder: folders beneath it'"
        continue
    fi
    layer=${BASH_REMATCH[1]}
    below=${BASH_REMATCH[2]}
    for folder in $below; do
        if [[ -z "${allowed[$folder]:-}" ]]; then
            complain "layers.txt:$number: $layer names $folder, which is not listed above it"
        fi
    done
    if [[ -n "${allowed[$layer]:-}" ]]; then
        complain "layers.txt:$number: $layer is listed twice"
    fi
    layers+=("$layer")
    allowed[$layer]=" $layer $below "
done < layers.txt

# Sets `landed` to the project folder a quoted #include of `header` in `file` lands in, or to
# nothing when it lands outside the project (a system or generated header). Only paths that can
# leave their folder ("..", links) are handed to realpath, which keeps the check quick.
landing_folder() {
    local file=$1 header=$2 target beside
    beside=${file%/*}/$header
    landed=
    if [[ -e "$beside" ]]; then
        target=$beside
    else
        target=$header
    fi
    if [[ "$target" == *..* || -L "${target%/*}" || -L "${target%%/*}" ]]; then
        target=$(realpath -m "$target")
        [[ "$target" == "$root"/*/* ]] || return 0
        target=${target#"$root"/}
    fi
    [[ "$target" == */* ]] || return 0
    [[ -d "${target%%/*}" ]] && landed=${target%%/*}
    return 0
}

for layer in "${layers[@]}"; do
    [[ -d "$layer" ]] || continue
    while IFS=: read -r file number text; do
        [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*(.*)$ ]] || continue
        spelled=${BASH_REMATCH[1]}
        if [[ "$spelled" =~ ^\"([^\"]+)\" ]]; then
            landing_folder "$file" "${BASH_REMATCH[1]}"
            if [[ -n "$landed" && "${allowed[$layer]}" != *" $landed "* ]]; then
                complain "$file:$number: $layer/ may not include $landed/ (see layers.txt)"
            fi
        elif [[ "$spelled" =~ ^\<([^\>]+)\> ]]; then
            header=${BASH_REMATCH[1]}
            first=${header%%/*}
            if [[ "$header" == */* && ( -n "${allowed[$first]:-}" || "$first" == .* ) ]] ||
                [[ -e "${file%/*}/$header" ]]; then
                complain "$file:$number: project header in angle brackets; include it with quotes"
            elif [[ "$header" =~ ^Q ]] && [[ "$layer" != qt ]]; then
                complain "$file:$number: only qt/ includes Qt"
            fi
        else
            complain "$file:$number: an #include that names no header cannot be checked"
        fi
    done < <(grep -rn '^[[:space:]]*#[[:space:]]*include' "$layer" || true)
done
exit $bad
