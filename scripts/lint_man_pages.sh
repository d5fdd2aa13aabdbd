#!/bin/sh
# Lints every manual page in the folder given: mandoc's linter and groff with
# all warnings must both be silent. Exits non-zero naming the page otherwise.
set -u
dir=$1
status=0
found=0
for page in "$dir"/*.[1-9]; do
  [ -e "$page" ] || continue
  found=1
  if ! mandoc -T lint -W warning "$page"; then
    status=1
  fi
  warnings=$(groff -ww -z -man "$page" 2>&1)
  if [ -n "$warnings" ]; then
    printf '%s\n' "$warnings"
    status=1
  fi
done
if [ "$found" -eq 0 ]; then
  echo "no manual pages in $dir" >&2
  exit 1
fi
exit $status
