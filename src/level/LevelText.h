// Text helpers of the level file reader: splitting values into lines and items, reading numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// A non-empty piece of a split text and where it starts in that text.
struct LevelTextPiece {
    std::string_view m_text;
    size_t m_nOffset = 0;
};

// Splits at every sep and drops the empty pieces; pieces of only spaces or tabs are kept.
std::vector<LevelTextPiece> splitLevelText(std::string_view text, char sep);
std::vector<std::string_view> splitLevelItems(std::string_view text, char sep);

// A decimal integer read as atoi reads it (leading white space, a sign, digits, then anything);
// a value beyond 32 bits saturates instead of overflowing.
int32_t levelAtoi(std::string_view text);
// A decimal number read as strtod reads it, stored as float.
float levelStrtod(std::string_view text);
