// The program's orderly exit on a termination signal: the final learning, every
// file closed, exit status 1. The signal handling names this service; the
// driver, which owns those files, provides it (driver/shutdown.cpp).
#pragma once

[[noreturn]] void TerminateOnSignal();
