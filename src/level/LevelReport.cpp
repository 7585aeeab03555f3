// The names and wording of the level file limits, and the text of a level report.
#include "level/LevelReport.h"

#include <algorithm>
#include <iterator>

namespace {

// Turns each broken level limit into a short name and a rule sentence, and builds the report text
// from them. A constant table holds both texts, and a limit's enumeration value is its row index,
// so lookups need no search. Compile-time checks guard that match. The report's summary and full
// text both format their issues through describe(), which fetches the wording from the table.
struct LimitText {
    LevelLimit m_eLimit;
    const char* m_pName;
    const char* m_pRule;
};

// One row per limit, in the order of the enumeration.
constexpr LimitText kLimitTexts[] = {
    {LevelLimit::FileMissing, "file-missing", "the level file must exist and be readable"},
    {LevelLimit::NotWellFormed, "not-xml", "the level file must be well-formed XML with a root element"},
    {LevelLimit::BoardRows, "board-rows", "row_count must be 1 to 9"},
    {LevelLimit::BoardColumns, "board-columns", "column_count must be 1 to 9"},
    {LevelLimit::ColourCount, "colour-count", "color_count must be 1 to 6"},
    {LevelLimit::ConfigOrder, "config-order", "the config section must come before screen and help"},
    {LevelLimit::GridLineCount, "grid-line-count", "a grid has at most row_count lines"},
    {LevelLimit::GridLineLength, "grid-line-length", "a grid line has at most 9 characters or items"},
    {LevelLimit::GridIndent, "grid-indent", "a grid line starts at the first column, with no indentation"},
    {LevelLimit::PointItems, "point-items", "a point needs a row and a column separated by \",\""},
    {LevelLimit::RoadPairs, "road-pairs", "a road line has an even number of items (row, column pairs)"},
    {LevelLimit::HelpPointCount, "help-point-count", "help_points has at most two lines"},
    {LevelLimit::GoalColour, "goal-colour", "target_s takes one digit 0 to 5"},
    {LevelLimit::GoalStone, "goal-stone", "target_stone_ takes 0, 1, 10 or 20"},
    {LevelLimit::ToolNumber, "tool-number", "radio_tool_ takes a number 1 to 12"},
    {LevelLimit::StarNumber, "star-number", "target_score_star takes 1, 2 or 3"},
    {LevelLimit::ThirdStar, "third-star", "target_score_star3 must be greater than 0"},
    {LevelLimit::PointRange, "point-range",
     "a point's row and column lie within one board size around the board (-9 to 17)"},
    {LevelLimit::BudgetRange, "budget-range",
     "moves_total, time_total and time-bomb countdowns lie between -9999 and 9999"},
    {LevelLimit::FewColours, "few-colours",
     "color_count must be at least 3: with fewer colours new pieces keep making lines and the board never "
     "settles"},
    {LevelLimit::ChannelLoop, "channel-loop",
     "a pass channel leads down (its lower end is not above its upper end) and channels never lead a falling "
     "piece back to where it started"},
};

// ChannelLoop stands for the last enumerator here. A limit added after it needs its own row and
// must take its place in this line, or lookups for it would index past the table.
static_assert(std::size(kLimitTexts) == static_cast<size_t>(LevelLimit::ChannelLoop) + 1,
              "one text per level limit");

// Compares each row's own limit with its index, so two swapped rows stop the build instead of
// giving a limit the wrong wording.
constexpr bool limitTextsInOrder() {
    for (size_t i = 0; i < std::size(kLimitTexts); ++i) {
        if (static_cast<size_t>(kLimitTexts[i].m_eLimit) != i) {
            return false;
        }
    }
    return true;
}
static_assert(limitTextsInOrder(), "limit texts follow the enumeration");

// Indexes without a bounds check, so the value must be a declared enumerator.
const LimitText& textOf(LevelLimit limit) {
    return kLimitTexts[static_cast<size_t>(limit)];
}

} // namespace

// The pointer refers to a string literal, so callers may keep it and must not free it.
const char* levelLimitName(LevelLimit limit) {
    return textOf(limit).m_pName;
}

const char* levelLimitRule(LevelLimit limit) {
    return textOf(limit).m_pRule;
}

// Scans the issues up to the first match; an empty list gives false.
bool LevelReport::breaks(LevelLimit limit) const {
    return std::any_of(m_vIssues.begin(), m_vIssues.end(),
                       [limit](const LevelIssue& issue) { return issue.m_eLimit == limit; });
}

std::string LevelReport::describe(const LevelIssue& issue) const {
    std::string text = m_strFile;
    // A line number of 0 or less is left out, so only the file name precedes the rule.
    if (issue.m_nLine > 0) {
        text += ":" + std::to_string(issue.m_nLine);
    }
    text += ": ";
    text += levelLimitRule(issue.m_eLimit);
    text += " (";
    text += levelLimitName(issue.m_eLimit);
    text += ")";
    if (!issue.m_strDetail.empty()) {
        text += ": " + issue.m_strDetail;
    }
    return text;
}

std::string LevelReport::summary() const {
    if (ok()) {
        return std::string();
    }
    // front() needs a non-empty list, so this relies on ok() being true when there are no issues.
    std::string text = describe(m_vIssues.front());
    if (m_vIssues.size() > 1) {
        // Three issues give the first one's text followed by " (and 2 more)".
        text += " (and " + std::to_string(m_vIssues.size() - 1) + " more)";
    }
    return text;
}

// Keeps the order of m_vIssues and ends every issue with a newline, the last included; no issues
// give an empty string.
std::string LevelReport::fullText() const {
    std::string text;
    for (const LevelIssue& issue : m_vIssues) {
        text += describe(issue);
        text += "\n";
    }
    return text;
}
