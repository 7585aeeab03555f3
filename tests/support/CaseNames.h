// Readable names for the cases of a parameterised suite, so a failure names its case.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

// "line4_swap.xml" as case 3 -> "line4_swap_xml_3": letters and digits kept, the rest "_", the index
// keeping names of cases with the same text apart.
inline std::string testCaseName(const char* text, size_t index) {
    std::string name;
    for (const char* p = text; p && *p; ++p) {
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    }
    return name + "_" + std::to_string(index);
}

// The name generator of INSTANTIATE_TEST_SUITE_P naming each case after one of its texts.
template <class Case> auto namedAfter(const char* Case::*field) {
    return [field](const ::testing::TestParamInfo<Case>& info) {
        return testCaseName(info.param.*field, info.index);
    };
}
