# Turns the ECO classification lines of Debian's scid-data (scid.eco: a code, a
# quoted name and the moves of the line, ended by "*", over one or more lines)
# into PGN games, one game per line of play, for "book create".
/^#/ { next }
{ entry = entry " " $0 }
/\*/ {
  if (match(entry, /"[^"]*"/)) {
    name = substr(entry, RSTART + 1, RLENGTH - 2)
    code = substr(entry, 1, RSTART - 1)
    gsub(/[ \t]/, "", code)
    moves = substr(entry, RSTART + RLENGTH)
    sub(/\*.*/, "", moves)
    gsub(/^[ \t]+|[ \t]+$/, "", moves)
    if (moves != "") printf "[Event \"%s\"]\n[ECO \"%s\"]\n\n%s *\n\n", name, code, moves
  }
  entry = ""
}
