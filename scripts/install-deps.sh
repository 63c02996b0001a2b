#!/usr/bin/env bash
# Installs what building and testing Marlix needs, from Debian's packages, when missing.
set -euo pipefail

packages=()
command -v cmake >/dev/null 2>&1 || packages+=(cmake)
command -v g++ >/dev/null 2>&1 || packages+=(g++)
command -v make >/dev/null 2>&1 || packages+=(make)
command -v clang-format >/dev/null 2>&1 || packages+=(clang-format)
[ -f /usr/include/gtest/gtest.h ] || packages+=(libgtest-dev)
[ -f /usr/include/benchmark/benchmark.h ] || packages+=(libbenchmark-dev)
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)
# The install step's PyChess entry (and its test) is written by a Python script.
command -v python3 >/dev/null 2>&1 || packages+=(python3)
# The Polyglot book tests: Debian's polyglot builds a book from PGN and ships the
# format's description; gnuchess-book is a Polyglot book made elsewhere.
[ -x /usr/games/polyglot ] && [ -f /usr/share/doc/polyglot/book_format.html ] || packages+=(polyglot)
[ -f /usr/share/games/gnuchess/book.bin ] || packages+=(gnuchess-book)
# The fuzzing targets: clang and its libFuzzer and sanitizer runtimes.
command -v clang++ >/dev/null 2>&1 || packages+=(clang)
compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null || packages+=(libclang-rt-dev)

if [ ${#packages[@]} -gt 0 ]; then
  echo "installing: ${packages[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${packages[@]}"
fi
