// Helpers of the level reader tests.
#include "level_test_util.h"

#include "level/LevelReader.h"

#include <fstream>
#include <sstream>

std::string levelAround(const std::string& fragment, int rows, int columns) {
    return "<level>\n<config>\n<row_count>" + std::to_string(rows) + "</row_count>\n<column_count>" +
           std::to_string(columns) +
           "</column_count>\n<color_count>4</color_count>\n</config>\n"
           "<target>\n<target_score_star3>300</target_score_star3>\n</target>\n" +
           fragment + "\n</level>\n";
}

ReadLevel readLevelText(const std::string& text) {
    ReadLevel read;
    // The format tests write channels and colour counts for their reading, not for play.
    read.m_report = ParseXmlForLevelInfo(text, "test level", read.m_info, LevelChecks::RecordOnly);
    return read;
}

std::string levelFixture(const std::string& name) {
    std::ifstream in(std::string(ZEMBRILO_FIXTURES) + "/levels/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
