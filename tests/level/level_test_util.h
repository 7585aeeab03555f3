// Helpers of the level reader tests: small level texts around a fragment, and fixture files.
#pragma once

#include "level/LevelInfo.h"
#include "level/LevelReport.h"

#include <ostream>
#include <string>

// A level of the given size whose other sections are the fragment; it keeps every limit by itself.
std::string levelAround(const std::string& fragment, int rows = 9, int columns = 9);

// Reads a level text; the report says why it failed.
struct ReadLevel {
    LevelReport m_report;
    LevelInfo m_info;
};
ReadLevel readLevelText(const std::string& text);

// Text of a file under tests/fixtures/levels.
std::string levelFixture(const std::string& name);

// Lets test failures name a limit instead of printing its bytes.
inline void PrintTo(LevelLimit limit, std::ostream* out) {
    *out << levelLimitName(limit);
}
