// Learning from the program's own games: the settings, the per-game scores that
// judge the book line, and the three learning files kept open for the whole run
// (book.lrn, position.bin, position.lrn, all in the book folder).
#pragma once

#include <cstdio>

#include "book/learn_journal.h"

constexpr int LEARN_BOOK = 1;      // learning_mode bit: learn the book line's result
constexpr int LEARN_POSITION = 2;  // learning_mode bit: learn positions whose score fell

extern int learning_mode;  // LEARN_BOOK | LEARN_POSITION by default
extern int rating_own;     // ratings given by "rating"; only their difference counts
extern int rating_opponent;
constexpr int OPPONENT_NAME_SIZE = 64;
extern char opponent_name[OPPONENT_NAME_SIZE];  // as given to "name", in lower case

extern FILE* book_learn_file;    // book.lrn, opened for appending, or nullptr
extern FILE* position_bin_file;  // position.bin, the ring of learned positions, or nullptr
extern FILE* position_lrn_file;  // position.lrn, their text records, or nullptr

// Opens the learning files of directory at start-up, each failure reported and
// the program going on without that file: book.lrn always, position.bin and
// position.lrn when position learning is on (created when missing).
void OpenLearningFiles(const char* directory);
// Opens position.bin and position.lrn of that folder where not open yet.
void OpenPositionLearningFiles();
// position.bin, position.lrn or book.lrn made anew and empty in the learning
// folder, each put in place of the old file whole (a failure reported); true
// when the file is open.
bool CreatePositionBin();
bool CreatePositionLrn();
bool CreateBookLrn();

// Where the updates of book learning and of position learning go: book.lrn
// and book.bin, position.lrn and position.bin.
LearnTarget BookLearnTarget();
LearnTarget PositionLearnTarget();
// Commits update to target (its journal named journal in the learning folder,
// its binary binary), saying what failed; true when it is done.
bool CommitLearning(const LearnTarget& target, const LearnUpdate& update, const char* journal,
                    const char* binary);
// Closes every learning file that is open.
void CloseLearningFiles();
// Closes one of them, name being its name in the learning folder ("book.lrn");
// a close that fails is reported.
void CloseLearningFile(FILE** file, const char* name);

// The folder the learning files were opened in (for the imports' "clear").
const char* LearningDirectory();

// "Marlix v<version>": the name the learning files give the program.
const char* ProgramTag();
// Today's date as PGN writes it ("2026.12.21"), in a static buffer.
const char* LearnDate();
