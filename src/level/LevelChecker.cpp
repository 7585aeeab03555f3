// The level checker: runs the reader on a scratch record and keeps its full list of broken limits.
#include "level/LevelChecker.h"

#include "level/LevelInfo.h"
#include "level/LevelReader.h"

#include <memory>

LevelReport checkLevelText(const std::string& strText, const std::string& strFileName) {
    // The reader and the checker are one walk over the file, so they can never disagree.
    auto scratch = std::make_unique<LevelInfo>();
    return ParseXmlForLevelInfo(strText, strFileName, *scratch);
}
