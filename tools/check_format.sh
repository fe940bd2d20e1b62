#!/usr/bin/env bash
# Fails, naming the files, when a C++ file of the tree is not as
# clang-format (with the tree's .clang-format) would write it.
set -euo pipefail
cd "$(dirname "$0")/.."
formatter=${CLANG_FORMAT:-clang-format}
if ! command -v "$formatter" >/dev/null 2>&1; then
  echo "check_format: $formatter not found (apt-get install clang-format)" >&2
  exit 1
fi
bad=()
while IFS= read -r -d '' f; do
  "$formatter" --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done < <(git ls-files -z '*.cpp' '*.h')
if ((${#bad[@]})); then
  echo "These files are not formatted as .clang-format says (run: clang-format -i FILE):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
echo "format: every C++ file follows .clang-format"
