// The fatal-signal handler: only write(2), sigaction and raise run inside it (async-signal-safe).
#include "CrashNote.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Made before any signal comes: the line without the number, cut to fit.
char s_head[] = "zembrilo: crashed (signal ";
char s_tail[4096];
size_t s_nTail = 0;

void writeAll(const char* text, size_t n) {
    while (n > 0) {
        const ssize_t done = write(STDERR_FILENO, text, n);
        if (done <= 0) return;
        text += done;
        n -= static_cast<size_t>(done);
    }
}

void onFatalSignal(int signal) {
    char number[12];
    size_t n = 0;
    char digits[12];
    int value = signal;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && n < sizeof digits);
    for (size_t i = 0; i < n; ++i)
        number[i] = digits[n - 1 - i];
    writeAll(s_head, sizeof s_head - 1);
    writeAll(number, n);
    writeAll(s_tail, s_nTail);
    // The signal's own end (a core file, the exit status) as without the handler.
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    sigaction(signal, &plain, nullptr);
    raise(signal);
}

} // namespace

void installCrashNote(const std::string& recordingPath) {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    if (recordingPath.empty()) {
        action.sa_handler = SIG_DFL;
    } else {
        const std::string tail = "); the recording of this session is " + recordingPath + "\n";
        s_nTail = std::min(tail.size(), sizeof s_tail);
        std::memcpy(s_tail, tail.data(), s_nTail);
        action.sa_handler = onFatalSignal;
        action.sa_flags = SA_RESETHAND;
    }
    for (const int signal : kFatalSignals)
        sigaction(signal, &action, nullptr);
}
