#!/usr/bin/env bash
# Fails when a C++ file differs from the committed .clang-format; names each such file.
# Fix with: git ls-files '*.cpp' '*.h' | xargs clang-format -i
set -euo pipefail
cd "$(dirname "$0")/.."
bad=0
while IFS= read -r f; do
  if ! clang-format --style=file "$f" | cmp -s - "$f"; then
    echo "format: $f differs from .clang-format" >&2
    bad=1
  fi
done < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests bench -name '*.cpp' -o -name '*.h')
[ "$bad" -eq 0 ] && echo "format: every file follows .clang-format"
exit "$bad"
