// Text conversion for the Java host: Java strings are UTF-16, the messages are UTF-8.
#pragma once

#include <cstddef>
#include <string>

// Standard UTF-8 of a UTF-16 text (surrogate pairs joined). A lone surrogate becomes U+FFFD, so the
// result is always valid UTF-8 (the JVM's own "modified UTF-8" is not: it splits pairs and encodes NUL).
std::string utf16ToUtf8(const char16_t* text, size_t length);
