#!/usr/bin/env bash
# house_rules.sh RULE SOURCE_DIR: fails, naming each offending file and line,
# when the tree breaks the rule.
#   format  every C and C++ file is as clang-format (.clang-format) leaves it
#   extern  `extern` stands only in headers: a global is declared once, by
#           the header of the layer that owns it
set -u
rule=$1
cd "$2" || exit 2

sources() {
  find src tests tools bench fuzz \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -type f | sort
}

case $rule in
format)
  command -v clang-format >/dev/null || { echo "clang-format is not installed"; exit 1; }
  bad=0
  while read -r f; do
    if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then
      echo "$f is not formatted: clang-format -i $f"
      bad=1
    fi
  done < <(sources)
  exit $bad
  ;;
extern)
  # An extern "C" entry point (a fuzz target's) is a linkage, not a global.
  found=$(sources | grep -v '\.h$' | xargs grep -nw 'extern' | grep -v 'extern "C" [a-z].*(')
  if [ -n "$found" ]; then
    echo "extern outside a header:"
    echo "$found"
    exit 1
  fi
  ;;
*)
  echo "unknown rule: $rule"
  exit 2
  ;;
esac
