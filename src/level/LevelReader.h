// The level file reader: fills a LevelInfo from the XML text of one level file.
#pragma once

#include "level/LevelInfo.h"
#include "level/LevelReport.h"

#include <cstdint>
#include <string>

// "screen/level_001_%03d" for level n: the asset file of that level, without an extension.
std::string levelFileName(int32_t nLevel);

// Reads level n's file through zb::FileUtils into info, which it replaces. A level the game must not
// open (file missing, not XML, a limit broken) gives a report that is not ok(), logs its summary
// once and leaves info as a new record; the level screen refuses such a level. The level read last
// is kept while its file stays as it was (zb::AssetCheck), so reading it again costs a copy.
LevelReport ParseXmlForLevelInfo(int32_t nLevel, LevelInfo& info);

// Which limits a read holds the file to: all of them (the game, the checker, the level tools), or
// only those that keep the record sound (board rule fixtures with one colour or looping channels).
enum class LevelChecks { Play, RecordOnly };

// The same from the text of a level file; strFileName only names the file in the report. Reading
// clears the presence flags, the size and budget, the spawn switches, the goals and the help
// points first, and relies on info being new for the rest (lists are appended to).
LevelReport ParseXmlForLevelInfo(const std::string& strText, const std::string& strFileName, LevelInfo& info,
                                 LevelChecks checks = LevelChecks::Play);
