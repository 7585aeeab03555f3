// Logging: one line per message on the error stream, with a level, so tests can capture it.
#pragma once

#include <functional>
#include <string>

namespace zb {

enum class LogLevel { Debug, Info, Warning, Error };

void logMessage(LogLevel level, const std::string& text);
inline void logInfo(const std::string& text) {
    logMessage(LogLevel::Info, text);
}
inline void logWarning(const std::string& text) {
    logMessage(LogLevel::Warning, text);
}
inline void logError(const std::string& text) {
    logMessage(LogLevel::Error, text);
}

// Replaces where messages go (tests collect them); an empty function restores the error stream.
using LogSink = std::function<void(LogLevel, const std::string&)>;
void setLogSink(LogSink sink);

} // namespace zb
