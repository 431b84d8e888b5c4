#!/usr/bin/env bash
# house_rules.sh RULE SOURCE_DIR: fails, naming each offending file and line,
# when the tree breaks the rule.
#   format  every C and C++ file is as clang-format (.clang-format) leaves it
#   extern  `extern` stands only in headers: a global is declared once, by
#           the header of the layer that owns it
#   seam    only src/platform starts, shows, polls, times, sounds or stops
#           SDL (the layers above draw into surfaces and read files), and
#           every service of class Platform is pure virtual, so that a
#           platform that leaves one out does not build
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
seam)
  calls='SDL_(Init|InitSubSystem|Quit|QuitSubSystem|SetVideoMode|Flip|UpdateRects?|WM_[A-Za-z]+|PollEvent|WaitEvent'
  calls+='|PumpEvents|PushEvent|GetTicks|Delay|GetMouseState|GetKeyState|GetAppState|ShowCursor|SetCursor'
  calls+='|AudioDriverName|VideoDriverName|GetVideoInfo)|Mix_(OpenAudio|CloseAudio|QuerySpec|AllocateChannels'
  calls+='|Play[A-Za-z]*|Halt[A-Za-z]*|FadeOut[A-Za-z]*|Volume[A-Za-z]*|PlayingMusic)|atexit'
  bad=0
  found=$(grep -rnE "\b($calls)\s*\(" src --exclude-dir=platform --include='*.cpp' --include='*.h')
  if [ -n "$found" ]; then
    echo "SDL's services called outside src/platform (add them to Platform):"
    echo "$found"
    bad=1
  fi
  # Each virtual function of the class, joined up to its semicolon or body.
  impure=$(awk '/^class Platform$/ { inside = 1 } inside && /^};/ { inside = 0 }
    inside && /^ *virtual/ { line = ""; open = 1 }
    inside && open { line = line $0 } open && /[;{]/ { print line; open = 0 }' src/platform/platform.h |
    grep -v '~Platform' | grep -vE '= 0;\s*$')
  if [ -n "$impure" ]; then
    echo "services of Platform with a body of their own (make them pure, the body goes to SdlPlatform):"
    echo "$impure"
    bad=1
  fi
  exit $bad
  ;;
*)
  echo "unknown rule: $rule"
  exit 2
  ;;
esac
