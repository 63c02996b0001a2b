// The command handlers. Each gets the command word as typed and returns
// COMMAND_DONE, or NOT_A_COMMAND where a command declines the word.
#pragma once

#include "board/types.h"

// Sets up a position text as setboard does and starts the game from it; false
// (and nothing changed) when the text is refused.
bool SetUpPosition(const char* text);
// After SetUpPosition of a full FEN: its half-move clock counts on toward the
// fifty-move rule and the game's moves are numbered from its move number.
// Missing or malformed counters leave 0 and 1.
void KeepFenCounters(const char* fen);

// Game flow: sides, modes, new game, take-backs, set-up.
int CommandAnalyze(const char* word);
int CommandAuto232(const char* word);
int CommandBlack(const char* word);
int CommandWhite(const char* word);
int CommandEdit(const char* word);
int CommandEnd(const char* word);
int CommandIgnored(const char* word);
int CommandExit(const char* word);
int CommandForce(const char* word);
int CommandHint(const char* word);
int CommandIcs(const char* word);
int CommandInput(const char* word);
int CommandNew(const char* word);
int CommandPerf(const char* word);
int CommandPerft(const char* word);
int CommandPonder(const char* word);
int CommandPost(const char* word);
int CommandNoPost(const char* word);
int CommandRemove(const char* word);
int CommandReset(const char* word);
int CommandSearch(const char* word);
int CommandSetboard(const char* word);
int CommandUndo(const char* word);
int CommandWild(const char* word);
int CommandXboard(const char* word);

// Game files, the log and the path settings.
int CommandLog(const char* word);
int CommandPath(const char* word);
int CommandRead(const char* word);
int CommandSavegame(const char* word);
int CommandSavepos(const char* word);

// The opening book: "book" and "books" with their subcommands.
int CommandBook(const char* word);
// A Polyglot opening book: "polyglot <file>", "off", "show", "best", "random".
int CommandPolyglot(const char* word);

// Commands whose work arrives with later parts of the program.
int CommandNotAvailable(const char* word);
int CommandImport(const char* word);

// Clearing the ponder state: no reply expected, the kept line emptied.
void ClearPonderState();
// The standard (or configured) starting position, white to move at move 1.
void SetUpGameStart();
// Plays a game move at the root and writes it into the game record: the
// shared step of the main loop, force, read and the analysis loop.
void RecordAndPlay(Move move, Side side);
// Rebuilds the game from its recorded moves up to move_number (1 or more), with
// the side to move kept: the shared step of reset, undo, remove, force and the
// analysis loop's "back".
void RebuildGame(int move_number);
// Passes the move to the other side without a move: the skipped half-move stays
// an empty slot of the game record, so the record keeps every move at its place
// (passing straight back after a skip takes the skip back).
void SkipHalfMove();

// Settings, player lists and hash sizes.
// Settings for playing another program: plain draw score, narrow book choice.
void TreatOpponentAsProgram();
// The settings for a person as the opponent, as the program starts with them.
void TreatOpponentAsPerson();
int CommandAlarm(const char* word);
int CommandAnsi(const char* word);
int CommandChannel(const char* word);
int CommandKibitz(const char* word);
int CommandWhisper(const char* word);
int CommandNoise(const char* word);
int CommandStyle(const char* word);
int CommandMultipv(const char* word);
int CommandElo(const char* word);
int CommandVerbose(const char* word);
int CommandDrawscore(const char* word);
int CommandResign(const char* word);
int CommandLearn(const char* word);
int CommandUsage(const char* word);
int CommandThreads(const char* word);
int CommandTrace(const char* word);
int CommandShow(const char* word);
int CommandMode(const char* word);
int CommandRating(const char* word);
int CommandName(const char* word);
int CommandList(const char* word);
int CommandPgn(const char* word);
int CommandEcho(const char* word);
int CommandHash(const char* word);
int CommandHashPawn(const char* word);
// Information: the game's moves, the settings, the board and evaluation, help.
int CommandHistory(const char* word);
int CommandInfo(const char* word);
int CommandDisplayBoard(const char* word);
int CommandScore(const char* word);
int CommandHelp(const char* word);
// Time controls, clocks and search limits.
int CommandLevel(const char* word);
int CommandTime(const char* word);
int CommandOtime(const char* word);
int CommandTimeleft(const char* word);
int CommandClock(const char* word);
int CommandSettc(const char* word);
int CommandOperator(const char* word);
int CommandSearchTime(const char* word);
int CommandSearchDepth(const char* word);

// Analysis tools: test suites and game annotation.
int CommandTest(const char* word);
int CommandAnnotate(const char* word);
