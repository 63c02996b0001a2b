#!/usr/bin/env bash
# Checks that the C++ sources (src/, tests/, bench/) are formatted as .clang-format
# describes, naming every place that is not; with --apply it formats them instead.
# Usage: scripts/check-format.sh [--apply]
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null 2>&1; then
  echo "check-format: clang-format is missing (scripts/install-deps.sh installs it)"
  exit 1
fi
mapfile -t files < <(git ls-files -- src tests bench | grep -E '\.(cpp|h)$')
if [ "${1:-}" = --apply ]; then
  clang-format -i "${files[@]}"
  echo "check-format: formatted ${#files[@]} files with $(clang-format --version)"
  exit 0
fi
if ! clang-format --dry-run -Werror "${files[@]}"; then
  echo "check-format: the lines above differ from .clang-format (scripts/check-format.sh --apply formats them)"
  exit 1
fi
echo "check-format: ${#files[@]} files formatted as .clang-format says"
