/*
 * Writes the program's command-line help to standard output as one fixed text, in which the
 * version is the only part filled in at run time.
 */
#include "driver/usage.h"

#include <cstdio>

#include "driver/version.h"

// The adjacent literals join into a single printf format, so each line of text has to carry its
// own \n, and a literal percent sign would have to be written %%. The one %s, in the first line,
// takes kVersion; another conversion needs its argument added in the same order. The words and
// options are typed in by hand, so a change to them elsewhere does not show here until this text
// is edited too.
void PrintUsage() {
  std::printf(
      "Marlix %s, a chess engine.\n"
      "\n"
      "usage: marlix [c] [moves minutes] [logpath=DIR] [bookpath=DIR] [tbpath=DIR] [command ...]\n"
      "       marlix uci | bench | datagen NAME=VALUE ... | --help | --version\n"
      "\n"
      "With no arguments Marlix plays at the console: type moves (e4, Nf3, e2e4) and\n"
      "commands (help lists them all; help <command> explains one). It reads marlix.rc\n"
      "from the current folder first, and keeps log.NNN and game.NNN files there.\n"
      "\n"
      "command-line words:\n"
      "  c                 continue the last game (replays the newest game record)\n"
      "  moves minutes     a time control, as in: marlix 40 30 (minutes may be m:ss)\n"
      "  logpath=DIR       where log and game files go (also bookpath=, tbpath=)\n"
      "  command ...       any command, run after start-up (marlix xboard, marlix sd=6)\n"
      "  uci               speak UCI to a front end; writes no files\n"
      "  bench             search the bench positions, print the node total and leave\n"
      "  datagen           self-play games that write training positions, as in\n"
      "                    marlix datagen out=DIR games=N [procs=P nodes=N seed=S\n"
      "                    openings=FILE random=K progress=S]\n"
      "  --help, --version this text; the version\n"
      "\n"
      "front ends:\n"
      "  xboard/winboard   start \"marlix\"; the front end sends xboard and protover 2\n"
      "                    (protocol 2: features, usermove, ping, setboard) or speaks\n"
      "                    protocol 1\n"
      "  UCI               start \"marlix uci\" (or send uci to a plain marlix)\n",
      kVersion);
}
