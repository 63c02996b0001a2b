// Messages that tell of a refusal or a failure (a file that cannot be written,
// a value that cannot be used). At the console they are printed as they always
// are; a front end that speaks xboard protocol 2 gets each line as
// "tellusererror", a UCI front end as "info string", so that no failure is
// kept from whoever drives the program.
#pragma once

// To standard output at the console (not logged).
void ReportProblem(const char* format, ...) __attribute__((format(printf, 1, 2)));
// As LogPrint at level 0 at the console (and to the log).
void LogProblem(const char* format, ...) __attribute__((format(printf, 1, 2)));

// True while a protocol-2 or UCI front end drives the program.
bool FrontEndDialogue();
// One line of such a message for the front end, in its protocol's form.
// Provided by the driver, which owns the dialogue (driver/front_end_output.cpp).
void SendProblemToFrontEnd(const char* line);
