#!/usr/bin/env bash
# Fails, naming the commits, when a commit after the fixed base has a
# subject of 72 characters or more (merge commits too). The history before
# the base keeps its long subjects: it is never rewritten.
#
#   check_commit_subjects.sh [BASE]    (BASE: the first commit not checked's
#                                       parent; 60acd2e unless told)
set -euo pipefail
cd "$(dirname "$0")/.."
base=${1:-60acd2e}
limit=72
# Subjects are counted in characters, not bytes (a "µ" is one).
export LC_ALL=C.UTF-8

if ! git rev-parse --git-dir >/dev/null 2>&1; then
  echo "commit subjects: not a git checkout, nothing to check"
  exit 0
fi
if ! git cat-file -e "$base^{commit}" 2>/dev/null; then
  if [ "$(git rev-parse --is-shallow-repository)" = true ]; then
    echo "commit subjects: this is a shallow clone, which lacks commit $base the check starts" \
      "from; fetch the whole history (git fetch --unshallow) and run it again" >&2
  else
    echo "commit subjects: commit $base, which the check starts from, is not in this repository" >&2
  fi
  exit 1
fi
if ! git merge-base --is-ancestor "$base" HEAD; then
  echo "commit subjects: commit $base is not in this branch's history" >&2
  exit 1
fi

# Landed on a branch made before the check was in place, and merged since:
# history on main is never rewritten, so these stay as they are.
KNOWN_LONG=(
  cc23eb25cdae1934f92746a8212424b71865d95d # 72: "Seeds: a run without --seed ..."
)

bad=()
checked=0
while IFS= read -r -d '' line; do
  hash=${line%% *}
  subject=${line#* }
  checked=$((checked + 1))
  for known in "${KNOWN_LONG[@]}"; do [[ $known == "$hash" ]] && continue 2; done
  ((${#subject} < limit)) || bad+=("${hash:0:7} (${#subject}): $subject")
done < <(git log -z --format="%H %s" "$base..HEAD")
if ((${#bad[@]})); then
  echo "These commits have a subject of $limit characters or more (keep it shorter;" \
    "the why goes in the body):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
echo "commit subjects: all $checked since $base under $limit characters"
