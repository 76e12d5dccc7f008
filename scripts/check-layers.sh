#!/usr/bin/env bash
# Checks every #include of the program's folders against layers.txt: a folder may include only
# the folders its line names and itself, and only qt/ may include Qt. Names each file and line
# that breaks the rule; exit status 1 when any does.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A allowed
layers=()
while IFS= read -r line; do
    [[ "$line" =~ ^([a-z]+):(.*)$ ]] || continue
    layer=${BASH_REMATCH[1]}
    layers+=("$layer")
    allowed[$layer]=" $layer ${BASH_REMATCH[2]} "
done < layers.txt

bad=0
for layer in "${layers[@]}"; do
    [ -d "$layer" ] || continue
    while IFS=: read -r file number text; do
        if [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([a-z]+)/ ]]; then
            folder=${BASH_REMATCH[1]}
            # Folders that are not layers (none today) are not the rule's business.
            [[ -n "${allowed[$folder]:-}" ]] || continue
            if [[ "${allowed[$layer]}" != *" $folder "* ]]; then
                echo "$file:$number: $layer/ may not include $folder/ (see layers.txt)"
                bad=1
            fi
        elif [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<Q ]] && [ "$layer" != qt ]; then
            echo "$file:$number: only qt/ includes Qt"
            bad=1
        fi
    done < <(grep -rn --include='*.h' --include='*.cpp' '#[[:space:]]*include' "$layer" || true)
done
exit $bad
