// Reading and checking level files from disk and from the game's assets.
#include "level/LevelReader.h"

#include "level/LevelChecker.h"
#include "platform/core/FileUtils.h"
#include "platform/core/Log.h"

namespace {

LevelReport missingFile(const std::string& strName) {
    LevelReport report;
    report.m_strFile = strName;
    report.m_vIssues.push_back({LevelLimit::FileMissing, 0, std::string()});
    return report;
}

// The level read last, with the file it came from: the playtester plays one level many times in a
// row, and a player retries the level just lost.
struct KeptLevel {
    bool bKept = false;
    int32_t nLevel = 0;
    zb::AssetCheck check;
    LevelInfo info;
    LevelReport report;
};

KeptLevel& keptLevel() {
    static KeptLevel s_kept;
    return s_kept;
}

} // namespace

LevelReport ParseXmlForLevelInfo(int32_t nLevel, LevelInfo& info) {
    const std::string name = levelFileName(nLevel);
    KeptLevel& kept = keptLevel();
    if (!kept.bKept || kept.nLevel != nLevel || !kept.check.isCurrent(name)) {
        kept = KeptLevel();
        kept.check.stamp(name);
        std::string text;
        const std::string& fullPath = kept.check.fileStamp().fullPath;
        if (!fullPath.empty() && zb::FileUtils::readWholeFile(fullPath, text)) {
            kept.report = ParseXmlForLevelInfo(text, name, kept.info);
        } else {
            kept.report = missingFile(name);
        }
        kept.nLevel = nLevel;
        kept.bKept = true;
    }
    info = kept.info;
    const LevelReport& report = kept.report;
    if (!report.ok()) {
        zb::logError("level " + std::to_string(nLevel) + " cannot be played: " + report.summary());
    }
    return report;
}

LevelReport checkLevelFile(const std::string& strPath) {
    std::string text;
    if (!zb::FileUtils::readWholeFile(strPath, text)) {
        return missingFile(strPath);
    }
    return checkLevelText(text, strPath);
}

LevelReport checkLevel(int32_t nLevel) {
    const std::string name = levelFileName(nLevel);
    std::string text;
    if (!zb::FileUtils::getInstance().getStringFromFile(name, text)) {
        return missingFile(name);
    }
    return checkLevelText(text, name);
}
