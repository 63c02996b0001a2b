// Reading the command stream: whitespace-delimited tokens, whole lines and single
// characters. A read that a signal interrupts is retried, never taken for the end
// of the input; a termination request is acted on while the read waits.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// Longest wait, in milliseconds, of a read that finds nothing to read; it then
// returns as at the end of the stream (without marking the stream ended). -1
// waits as long as it takes. Set while a search reads its input, so that a
// command still waiting for an argument cannot stall the search.
extern int read_wait_limit;

// One character, or EOF at the end of the stream.
int ReadChar(FILE* stream);
// Reads the next token into buffer (size bytes) and returns 1, or 0 at the end
// of the stream with buffer empty. A token too long for the buffer is read
// whole and refused with a message: the buffer is left empty.
int ReadToken(FILE* stream, char* buffer, size_t size);
// Non-zero when a read of the stream would not block: characters wait in the
// stream's own buffer, or the descriptor is readable (a terminal with a whole
// line typed, a pipe with bytes, any regular file), or it is closed or broken,
// so that the reader notices the end.
int InputPending(FILE* stream);
// The same, waiting at most milliseconds for input to arrive.
int InputPendingWithin(FILE* stream, int milliseconds);
// Drops the blanks and line ends the stream has already read into its buffer,
// without ever waiting: InputPending then tells whether a token is coming, not
// only the end of the line before.
void SkipBufferedBlanks(FILE* stream);
// Reads the rest of the current line (end of line removed) into buffer. A line
// too long for it is read whole and refused with a message (buffer left
// empty). Returns 0 at the end of the stream with nothing read.
int ReadLine(FILE* stream, char* buffer, size_t size);
// The rest of the current line, however long. Returns 0 at the end of the stream.
int ReadWholeLine(FILE* stream, std::string* line);
