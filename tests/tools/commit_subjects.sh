#!/bin/bash
# The commit-subject check on a small repository of its own: subjects after
# the base are judged (a merge's too), those before it never; a subject of
# 72 characters fails and one of 71 passes, counted in characters; a shallow
# clone without the base is told to fetch the rest.
#
#   commit_subjects.sh CHECK_SCRIPT WORK
check=$1 work=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v git >/dev/null 2>&1 || { echo "SKIP: git is not installed"; exit 77; }
rm -rf "$work" && mkdir -p "$work/repo/tools" || exit 1
cd "$work/repo" || exit 1
export GIT_AUTHOR_NAME=t GIT_AUTHOR_EMAIL=t@example.org GIT_COMMITTER_NAME=t GIT_COMMITTER_EMAIL=t@example.org
export GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1
git init -q -b main . && cp "$check" tools/ || exit 1
n=0
commit() { n=$((n + 1)); echo "$n" >"file$n" && git add -A && git commit -q -m "$1" || fail "git commit"; }
text() { local s="" i; for ((i = 0; i < $1; i++)); do s+=${2:-a}; done; printf %s "$s"; }
# The check, run on this repository's HEAD from BASE: its status and output.
run() { out=$(bash tools/check_commit_subjects.sh "$BASE" 2>&1); status=$?; }

commit "$(text 200) before the base, kept"
BASE=$(git rev-parse --short HEAD)
commit "$(text 71)"
commit "$(text 70 µ)µ"
run
[ "$status" = 0 ] || fail "subjects of 71 characters were refused: $out"

# A table: the subject of one more commit, whether the check must pass.
while IFS='|' read -r subject want; do
  git checkout -q -b try && commit "$subject"
  run
  git checkout -q main && git branch -q -D try
  if [ "$want" = pass ]; then
    [ "$status" = 0 ] || fail "'$subject' was refused: $out"
  else
    [ "$status" != 0 ] || fail "'$subject' (${#subject}) passed"
    grep -qF -- "$subject" <<<"$out" || fail "the refusal does not name '$subject': $out"
  fi
done <<TABLE
$(text 72)|fail
$(text 71 µ)µ|fail
short and plain|pass
TABLE

# A merge commit counts like any other.
git checkout -q -b side && commit "side work"
git checkout -q main && commit "main work"
git merge -q --no-ff side -m "Merge branch 'side', which brings a good deal of the side work, into main" ||
  fail "git merge"
run
[ "$status" != 0 ] || fail "a merge commit's subject of 72 characters or more passed"
git reset -q --hard HEAD~1
git merge -q --no-ff side -m "Merge branch 'side'" || fail "git merge"
run
[ "$status" = 0 ] || fail "a short merge subject was refused: $out"

# A shallow clone that lacks the base says what to do.
git clone -q --depth 1 "file://$work/repo" "$work/shallow" || fail "git clone --depth 1"
out=$(bash "$work/shallow/tools/check_commit_subjects.sh" "$BASE" 2>&1) && fail "a shallow clone passed: $out"
grep -q "shallow clone.*git fetch --unshallow" <<<"$out" || fail "no clear word on the shallow clone: $out"
# A full clone works as the repository itself.
git clone -q "file://$work/repo" "$work/full" || fail "git clone"
out=$(bash "$work/full/tools/check_commit_subjects.sh" "$BASE" 2>&1) || fail "a full clone failed: $out"
echo "PASS"
