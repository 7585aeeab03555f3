// A fatal signal writes one line naming the session's recording, then ends the process as the
// signal would have.
#include "CrashNote.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs raise(signal) in a child with the note installed; the child's standard error and how it ended.
std::string crashChild(int signal, const std::string& path, int& status) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return "no pipe";
    }
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        installCrashNote(path);
        raise(signal);
        _exit(0);
    }
    close(pipeEnds[1]);
    std::string out;
    char buffer[256];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        out.append(buffer, static_cast<size_t>(n));
    }
    close(pipeEnds[0]);
    waitpid(child, &status, 0);
    return out;
}

TEST(CrashNote, AFatalSignalNamesTheRecordingAndStillEndsTheProcess) {
    for (const int signal : {SIGSEGV, SIGABRT, SIGFPE}) {
        int status = 0;
        const std::string path = "/home/player/.local/share/zembrilo/last-session.zscript";
        const std::string err = crashChild(signal, path, status);
        EXPECT_EQ(err, "zembrilo: crashed (signal " + std::to_string(signal) +
                           "); the recording of this session is " + path + "\n");
        ASSERT_TRUE(WIFSIGNALED(status)) << signal;
        EXPECT_EQ(WTERMSIG(status), signal);
    }
    // Without a recording the handler is gone: the signal ends the process with nothing said.
    int status = 0;
    EXPECT_EQ(crashChild(SIGSEGV, "", status), "");
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV);
}

} // namespace
