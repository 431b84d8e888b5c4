#!/usr/bin/env bash
# house_rules.sh RULE SOURCE_DIR: fails, naming each offending file and line,
# when the tree breaks the rule.
#   format  every C and C++ file is as clang-format (.clang-format) leaves it
#   extern  `extern` stands only in headers: a global is declared once, by
#           the header of the layer that owns it
#   links   every relative link of README.md and of the markdown under docs/
#           leads to a file or folder of the tree, and every #anchor to a
#           heading of the markdown file it names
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
  # One clang-format for every file: it names each place that differs.
  said=$(sources | xargs clang-format --dry-run 2>&1) || { echo "$said"; exit 1; }
  found=$(echo "$said" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: .*\[-Wclang-format-violations\]$/\1/p' | sort -u)
  if [ -n "$found" ]; then
    for f in $found; do
      echo "$f is not formatted: clang-format -i $f"
    done
    exit 1
  fi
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
links)
  # GNU sed and tr read UTF-8 here, so a heading's letters stay whole.
  export LC_ALL=C.UTF-8
  markdown() {
    [ -f README.md ] && echo README.md
    [ -d docs ] && find docs -name '*.md' -type f | sort
  }
  # Each link target of a markdown file as "LINE TARGET": inline links and
  # pictures, reference definitions and HTML src/href, outside code blocks
  # and code spans.
  targets() {
    awk '/^ *(```|~~~)/ { fence = !fence; next }
         fence { next }
         { line = $0; gsub(/`[^`]*`/, "", line)
           s = line
           while (match(s, /\]\([^) \t]+/)) {
             t = substr(s, RSTART + 2, RLENGTH - 2); s = substr(s, RSTART + RLENGTH); print FNR " " t
           }
           if (match(line, /^ ? ? ?\[[^]]+\]: *[^ \t]+/)) {
             t = substr(line, RSTART, RLENGTH); sub(/^[^]]*\]: */, "", t); print FNR " " t
           }
           s = line
           while (match(s, /(src|href)="[^"]+"/)) {
             t = substr(s, RSTART, RLENGTH); s = substr(s, RSTART + RLENGTH)
             sub(/^[a-z]+="/, "", t); sub(/"$/, "", t); print FNR " " t
           } }' "$1" | sed -E 's/ <(.*)>$/ \1/'
  }
  # The anchors of a markdown file's headings, as the repository's host
  # makes them: lower case, punctuation dropped, spaces as hyphens, a
  # repeated one numbered from -1.
  anchors() {
    awk '/^ *(```|~~~)/ { fence = !fence; next }
         !fence && /^#+ / { sub(/^#+ +/, ""); sub(/ +#+ *$/, ""); print }' "$1" |
      sed -E 's/!?\[([^]]*)\]\([^)]*\)/\1/g' | sed 's/.*/\L&/' | sed -E 's/[^[:alnum:] _-]//g; s/ /-/g' |
      awk '{ n = seen[$0]++; print (n ? $0 "-" n : $0) }'
    grep -oE '<a (name|id)="[^"]+"' "$1" | sed -E 's/^<a [a-z]+="//; s/"$//'
  }
  bad=0
  while read -r md; do
    dir=$(dirname "$md")
    while read -r n target; do
      case $target in
      [a-zA-Z]*:*) continue ;; # a scheme: not a link into the tree
      esac
      path=${target%%#*}
      anchor=
      [ "$path" != "$target" ] && anchor=${target#*#}
      path=${path//%20/ }
      if [ -z "$path" ]; then
        file=$md
      elif [ "${path#/}" != "$path" ]; then
        file=${path#/}
      else
        file=$dir/$path
      fi
      rel=$(realpath -m --relative-to=. "$file")
      if [ "${rel#../}" != "$rel" ] || [ "$rel" = .. ] || [ ! -e "$rel" ]; then
        echo "$md:$n: dead link: $target"
        bad=1
      elif [ -n "$anchor" ] && [ "${rel%.md}" != "$rel" ] && [ -f "$rel" ] &&
        ! anchors "$rel" | grep -qxF -- "$anchor"; then
        echo "$md:$n: no heading for the anchor: $target"
        bad=1
      fi
    done < <(targets "$md")
  done < <(markdown)
  exit $bad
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
