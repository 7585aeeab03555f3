// Helpers shared by the fuzz targets: a quiet log, and a check that stops the run on a broken promise.
#pragma once

#include "platform/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// Every fuzz target defines this entry; the fuzzer and the replaying regression test both call it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzzsupport {

// Bad input is logged by design; millions of lines would only slow the run down.
inline void silenceLog() {
    zb::setLogSink([](zb::LogLevel, const std::string&) {});
}

// A promise of the reader that the input broke: the message and an abort, so the fuzzer keeps the
// input and the regression test fails on it.
inline void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

inline std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

} // namespace fuzzsupport
