// On a fatal signal, one line on standard error names the recording of the session.
#pragma once

#include <string>

// Installs the handler of SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT: it writes
// "zembrilo: crashed (signal N); the recording of this session is PATH" and lets the signal end
// the process as it would have. Calling it again names another recording; an empty path removes
// the handler.
void installCrashNote(const std::string& recordingPath);
