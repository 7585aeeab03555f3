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

} // namespace

LevelReport ParseXmlForLevelInfo(int32_t nLevel, LevelInfo& info) {
    const std::string name = levelFileName(nLevel);
    std::string text;
    LevelReport report;
    if (zb::FileUtils::getInstance().getStringFromFile(name, text)) {
        report = ParseXmlForLevelInfo(text, name, info);
    } else {
        info = LevelInfo{};
        report = missingFile(name);
    }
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
