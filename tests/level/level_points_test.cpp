// The point lists of a level file: spawn points, exits, pass channels, bars, roads and help points.
#include "level_test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks how coordinate lines in a level text become points, where the text gives row then column
// and the record stores x as column and y as row. Each case wraps its lines in a section, reads
// the level, and has listOf flatten the chosen list into plain pairs, so that single points, point
// pairs and roads share one table. A second table checks the flags that tell whether a list was
// present. Callers end their lines with a newline, because the closing tag is added directly after
// them.
std::string screenKey(const std::string& key, const std::string& lines) {
    return "<screen>\n<" + key + ">\n" + lines + "</" + key + ">\n</screen>";
}

std::string helpPoints(const std::string& lines) {
    return "<help>\n<help_points>\n" + lines + "</help_points>\n</help>";
}

using Points = std::vector<std::pair<float, float>>; // (x, y) in cell units

// Pairs come with equality and with printing in test failures, so the expected lists can be
// written as plain braces.
Points pointsOf(const std::vector<LevelPoint>& list) {
    Points points;
    for (const LevelPoint& p : list) {
        points.emplace_back(p.x, p.y);
    }
    return points;
}

// A point pair becomes two neighbouring entries, first before second, so the channel 5,2:3,2
// compares as (2, 5), (2, 3).
Points pointsOf(const std::vector<MovePoint>& list) {
    Points points;
    for (const MovePoint& p : list) {
        points.emplace_back(p.first.x, p.first.y);
        points.emplace_back(p.second.x, p.second.y);
    }
    return points;
}

enum class List { New, Exit, From, Bars, Roads, Help };

Points listOf(const LevelInfo& info, List list) {
    switch (list) {
    case List::New:
        return pointsOf(info.screen.new_points);
    case List::Exit:
        return pointsOf(info.screen.exit_points);
    case List::From:
        return pointsOf(info.screen.from_pairs);
    case List::Bars:
        return pointsOf(info.screen.bars);
    case List::Roads: {
        Points points;
        for (const std::vector<LevelPoint>& road : info.screen.roads) {
            const Points part = pointsOf(road);
            points.insert(points.end(), part.begin(), part.end());
            // Without the marker, two roads of two points would look the same as one road of four.
            // No cell in the cases has negative coordinates, so it cannot be mistaken for a point.
            points.emplace_back(-1.0f, -1.0f); // marks the end of one road
        }
        return points;
    }
    case List::Help:
        // Both slots are returned whether or not they were read, which is how a missing second
        // point shows up as (0, 0).
        return {{info.help_points[0].x, info.help_points[0].y},
                {info.help_points[1].x, info.help_points[1].y}};
    }
    // Reached by no enumerator; it gives the function a return value on every path.
    return {};
}

struct PointCase {
    const char* m_pWhat;
    std::string m_strFragment;
    List m_eList;
    Points m_vWant;
};

// A bar reverses its two cells: 2,3,2,4 is row 2 column 3, then row 2 column 4, and the column 4
// cell is stored first. It needs exactly four items after empty ones are dropped, so 2,3,,2 counts
// as three and adds nothing. A channel keeps its first part and the last of the others, so
// 5,2:4,2:3,1 gives (2, 5) and (1, 3).
const PointCase kPointCases[] = {
    {"a spawn point is row then column", screenKey("new", "8,3\n"), List::New, {{3, 8}}},
    {"spawn points keep their order", screenKey("new", "8,0\n8,1\n"), List::New, {{0, 8}, {1, 8}}},
    {"extra items of a point are ignored", screenKey("new", "8,2,5\n"), List::New, {{2, 8}}},
    {"a repeated list key appends",
     "<screen>\n<new>\n8,0\n</new>\n<new>\n8,4\n</new>\n</screen>",
     List::New,
     {{0, 8}, {4, 8}}},
    {"an exit is row then column", screenKey("exit", "0,6\n"), List::Exit, {{6, 0}}},
    {"a channel is its first part, then its second",
     screenKey("from", "5,2:3,2\n"),
     List::From,
     {{2, 5}, {2, 3}}},
    {"the last further part of a channel wins",
     screenKey("from", "5,2:4,2:3,1\n"),
     List::From,
     {{2, 5}, {1, 3}}},
    {"a channel of one part has its second point at the origin",
     screenKey("from", "5,2\n"),
     List::From,
     {{2, 5}, {0, 0}}},
    {"a bar of 2,3,2,4 stores (4, 2) then (3, 2)",
     screenKey("bar", "2,3,2,4\n"),
     List::Bars,
     {{4, 2}, {3, 2}}},
    {"a bar of three items adds nothing", screenKey("bar", "2,3,2\n"), List::Bars, {}},
    {"a bar of five items adds nothing", screenKey("bar", "2,3,2,4,1\n"), List::Bars, {}},
    {"a bar with an empty item has three items", screenKey("bar", "2,3,,2\n"), List::Bars, {}},
    {"a road is row, column pairs in travel order",
     screenKey("road", "1,0,1,1,2,1\n"),
     List::Roads,
     {{0, 1}, {1, 1}, {1, 2}, {-1, -1}}},
    {"each road line is one road",
     screenKey("road", "0,0,0,1\n3,3,4,3\n"),
     List::Roads,
     {{0, 0}, {1, 0}, {-1, -1}, {3, 3}, {3, 4}, {-1, -1}}},
    {"help points are row then column", helpPoints("3,2\n4,5\n"), List::Help, {{2, 3}, {5, 4}}},
    {"one help point leaves the second at the origin", helpPoints("3,2\n"), List::Help, {{2, 3}, {0, 0}}},
};

TEST(LevelPoints, PointsAreColumnThenRow) {
    for (const PointCase& c : kPointCases) {
        const ReadLevel read = readLevelText(levelAround(c.m_strFragment));
        ASSERT_TRUE(read.m_report.ok()) << c.m_pWhat << ": " << read.m_report.fullText();
        // Exact comparison works here, as small whole numbers are exact in float.
        EXPECT_EQ(listOf(read.m_info, c.m_eList), c.m_vWant) << c.m_pWhat;
    }
}

struct ListFlagCase {
    const char* m_pWhat;
    std::string m_strFragment;
    // A pointer to member lets the one loop read a different bool for each row.
    bool LevelInfo::*m_pFlag;
};

// Each list's flag is set by a key with a line, even a line that adds nothing (the bar).
const ListFlagCase kListFlagCases[] = {
    {"new", screenKey("new", "8,0\n"), &LevelInfo::has_new},
    {"exit", screenKey("exit", "0,0\n"), &LevelInfo::has_exit},
    {"from", screenKey("from", "5,2:3,2\n"), &LevelInfo::has_from},
    {"road", screenKey("road", "0,0,0,1\n"), &LevelInfo::has_road},
    {"bar", screenKey("bar", "2,3,2\n"), &LevelInfo::has_bar},
};

TEST(LevelPoints, ListFlagsAreSetByAnyLine) {
    for (const ListFlagCase& c : kListFlagCases) {
        // The level without the fragment is the control: it shows that the flag is off by default
        // and that the key turned it on.
        const ReadLevel without = readLevelText(levelAround(""));
        const ReadLevel with = readLevelText(levelAround(c.m_strFragment));
        ASSERT_TRUE(with.m_report.ok()) << c.m_pWhat << ": " << with.m_report.fullText();
        EXPECT_FALSE(without.m_info.*c.m_pFlag) << c.m_pWhat;
        EXPECT_TRUE(with.m_info.*c.m_pFlag) << c.m_pWhat;
    }
}

} // namespace
