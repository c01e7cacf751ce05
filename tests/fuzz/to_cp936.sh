#!/bin/sh
# to_cp936.sh SOURCE COPY: writes a UTF-8 source as code page 936. A character that code page
# cannot hold can only stand in a comment (the cross build compiles every literal to 936), so it
# is dropped.
set -u
mkdir -p "$(dirname "$2")"
iconv -c -f UTF-8 -t CP936 "$1" > "$2.part"
[ -s "$2.part" ] || [ ! -s "$1" ] || { echo "to_cp936.sh: cannot convert $1" >&2; exit 1; }
mv "$2.part" "$2"
