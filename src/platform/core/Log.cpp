// Log lines to the error stream or to the sink a test installed.
#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>

namespace zb {

namespace {

// Background loaders may log too, so the sink is guarded.
std::mutex s_logMutex;
LogSink s_logSink;

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

} // namespace

void logMessage(LogLevel level, const std::string& text) {
    std::lock_guard<std::mutex> lock(s_logMutex);
    if (s_logSink) {
        s_logSink(level, text);
        return;
    }
    std::fprintf(stderr, "zembrilo [%s] %s\n", levelName(level), text.c_str());
}

void setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(s_logMutex);
    s_logSink = std::move(sink);
}

} // namespace zb
