// What reading a level file found wrong: each broken limit with its file, line and a short reason.
#pragma once

#include <string>
#include <vector>

// The limits a level file must keep, plus the two ways it can fail to be read at all.
enum class LevelLimit {
    FileMissing,
    NotWellFormed,
    BoardRows,
    BoardColumns,
    ColourCount,
    ConfigOrder,
    GridLineCount,
    GridLineLength,
    GridIndent,
    PointItems,
    RoadPairs,
    HelpPointCount,
    GoalColour,
    GoalStone,
    ToolNumber,
    StarNumber,
    ThirdStar,
    PointRange,
    BudgetRange,
    FewColours,
    ChannelLoop,
};

// The last limits keep a board playable rather than its record readable: board rule fixtures may
// break them on purpose (one colour and no refill make every drawn piece predictable).
constexpr LevelLimit kFirstPlayLimit = LevelLimit::FewColours;

// A stable short name ("grid-line-length") for tools that filter reports, and the rule in words.
const char* levelLimitName(LevelLimit limit);
const char* levelLimitRule(LevelLimit limit);

struct LevelIssue {
    LevelLimit m_eLimit = LevelLimit::FileMissing;
    int m_nLine = 0; // line in the file, 0 when the limit belongs to no single line
    std::string m_strDetail;
};

// The outcome of reading or checking one level file: no issue means the file is good.
struct LevelReport {
    std::string m_strFile;
    std::vector<LevelIssue> m_vIssues;

    bool ok() const { return m_vIssues.empty(); }
    bool breaks(LevelLimit limit) const;
    // "file:line: rule (name): detail" for one issue.
    std::string describe(const LevelIssue& issue) const;
    // Empty when ok; else the first issue, and how many more there are.
    std::string summary() const;
    // One line per issue.
    std::string fullText() const;
};
