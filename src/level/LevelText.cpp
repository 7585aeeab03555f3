// Splitting level values into lines and items, and reading their numbers.
#include "level/LevelText.h"

#include <cstdlib>
#include <limits>
#include <string>

std::vector<LevelTextPiece> splitLevelText(std::string_view text, char sep) {
    std::vector<LevelTextPiece> pieces;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(sep, start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        if (end > start) {
            pieces.push_back({text.substr(start, end - start), start});
        }
        start = end + 1;
    }
    return pieces;
}

std::vector<std::string_view> splitLevelItems(std::string_view text, char sep) {
    std::vector<std::string_view> items;
    for (const LevelTextPiece& piece : splitLevelText(text, sep)) {
        items.push_back(piece.m_text);
    }
    return items;
}

int32_t levelAtoi(std::string_view text) {
    size_t i = 0;
    auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (i < text.size() && isSpace(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    int64_t value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + (text[i] - '0');
        if (value > kMax + 1) {
            value = kMax + 1;
        }
        ++i;
    }
    if (negative) {
        value = -value;
    }
    if (value > kMax) {
        value = kMax;
    }
    if (value < kMin) {
        value = kMin;
    }
    return static_cast<int32_t>(value);
}

float levelStrtod(std::string_view text) {
    const std::string copy(text);
    return static_cast<float>(std::strtod(copy.c_str(), nullptr));
}
