// Fuzz target: the level file reader and the level checker on arbitrary level texts.
#include "FuzzSupport.h"

#include "level/LevelChecker.h"
#include "level/LevelInfo.h"
#include "level/LevelReader.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool s_bReady = (fuzzsupport::silenceLog(), true);
    (void)s_bReady;
    using fuzzsupport::check;
    const std::string text = fuzzsupport::text(data, size);

    auto info = std::make_unique<LevelInfo>();
    const LevelReport report = ParseXmlForLevelInfo(text, "fuzz.xml", *info);
    for (const LevelIssue& issue : report.m_vIssues)
        check(!report.describe(issue).empty(), "every issue can be described");
    check(report.ok() == report.summary().empty(), "the summary is empty exactly when the file is good");
    (void)report.fullText();

    if (report.ok()) {
        // A file that passes is one the board can be built from.
        check(info->row_count >= 1 && info->row_count <= kLevelGridSize, "a good file has 1 to 9 rows");
        check(info->column_count >= 1 && info->column_count <= kLevelGridSize,
              "a good file has 1 to 9 columns");
        check(info->color_count >= 2 && info->color_count <= kLevelGoalColours,
              "a good file has 2 to 6 colours");
        check(info->target_score_star[2] > 0.0f, "a good file has a third star above 0");
    } else {
        // A refused file leaves a new record behind.
        check(info->row_count == 0 && info->column_count == 0 && info->color_count == 0,
              "a refused file leaves the board size cleared");
        check(info->screen.new_points.empty() && info->screen.from_pairs.empty() &&
                  info->screen.bars.empty() && info->screen.roads.empty() && info->screen.exit_points.empty(),
              "a refused file leaves no lists behind");
        check(!info->has_new && !info->has_from && !info->has_road && !info->has_jelly &&
                  !info->has_help_screen,
              "a refused file leaves no presence flags");
    }

    // The checker is the same walk: it must find exactly the same issues.
    const LevelReport checked = checkLevelText(text, "fuzz.xml");
    check(checked.m_vIssues.size() == report.m_vIssues.size(),
          "reader and checker find the same number of issues");
    for (size_t i = 0; i < checked.m_vIssues.size(); ++i)
        check(checked.m_vIssues[i].m_eLimit == report.m_vIssues[i].m_eLimit &&
                  checked.m_vIssues[i].m_nLine == report.m_vIssues[i].m_nLine,
              "reader and checker find the same issues");
    return 0;
}
