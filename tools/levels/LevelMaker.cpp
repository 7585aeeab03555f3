// The level maker as a whole: design in, checked level files and map layouts out.
#include "LevelMaker.h"

#include "LevelDesign.h"
#include "LevelPlanner.h"
#include "LevelWriter.h"
#include "WorldMapMaker.h"

#include "level/LevelChecker.h"
#include "level/LevelReader.h"
#include "platform/core/FileUtils.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

bool writeIfChanged(const std::filesystem::path& path, const std::string& text,
                    std::vector<std::string>& errors) {
    // Unchanged files keep their time stamps, so a rebuild copies nothing it need not.
    std::string old;
    if (zb::FileUtils::readWholeFile(path.string(), old) && old == text) return true;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file) {
        errors.push_back(path.string() + ": cannot be written");
        return false;
    }
    return true;
}

bool levelText(const LevelDesign& design, int level, std::string& text, std::vector<std::string>& errors) {
    LevelPlan plan;
    std::string error;
    if (!makeLevelPlan(design, level, plan, error)) {
        errors.push_back(error);
        return false;
    }
    text = writeLevelText(plan);
    const LevelReport report = checkLevelText(text, levelFileName(level));
    if (!report.ok()) {
        errors.push_back(report.fullText());
        return false;
    }
    return true;
}

} // namespace

bool listLevels(const std::string& designFolder, std::vector<std::string>& lines,
                std::vector<std::string>& errors) {
    LevelDesign design;
    if (!design.load(designFolder, errors)) return false;
    for (int level = 1; level <= kLevelTotal; ++level) {
        LevelPlan plan;
        std::string error;
        if (!makeLevelPlan(design, level, plan, error)) {
            errors.push_back(error);
            continue;
        }
        char head[96];
        std::snprintf(head, sizeof head, "%3d  screen %2d  %-8s %dx%d  %d colours  %s %3d  %d goals  %s",
                      level, levelMapScreen(level), plan.shapeName.c_str(), plan.cols, plan.rows,
                      plan.colours, plan.seconds > 0 ? "seconds" : "moves  ",
                      plan.seconds > 0 ? plan.seconds : plan.moves, plan.goals.count(),
                      plan.bLesson ? "lesson:" : "mix:   ");
        std::string line = head;
        for (Feature f : plan.features)
            line += std::string(" ") + featureInfo(f).pName;
        lines.push_back(line);
    }
    return errors.empty();
}

bool makeLevelText(const std::string& designFolder, int level, std::string& text,
                   std::vector<std::string>& errors) {
    LevelDesign design;
    if (!design.load(designFolder, errors)) return false;
    return levelText(design, level, text, errors);
}

LevelMakerResult makeAllAssets(const std::string& designFolder, const std::string& worldmapFolder,
                               const std::string& outRoot) {
    LevelMakerResult result;
    LevelDesign design;
    if (!design.load(designFolder, result.vErrors)) return result;
    const std::filesystem::path root(outRoot);
    for (int level = 1; level <= kLevelTotal; ++level) {
        std::string text;
        if (levelText(design, level, text, result.vErrors) &&
            writeIfChanged(root / levelFileName(level), text, result.vErrors))
            ++result.nLevels;
    }
    if (worldmapFolder.empty()) return result;
    for (int t = 1; t <= 3; ++t) {
        const std::string source = worldmapFolder + "/map" + std::to_string(t) + ".txt";
        std::string text, error;
        WorldMapDesign map;
        if (!zb::FileUtils::readWholeFile(source, text)) {
            result.vErrors.push_back(source + ": cannot be read");
            continue;
        }
        if (!parseWorldMapDesign(text, map, error)) {
            result.vErrors.push_back(source + ": " + error);
            continue;
        }
        if (map.nTemplate != t) {
            result.vErrors.push_back(source + ": holds template " + std::to_string(map.nTemplate));
            continue;
        }
        // Template t serves the screens t, t + 3, ...; all of them hold as many levels as screen t.
        if (map.nLevels != kMapSize[t]) {
            result.vErrors.push_back(source + ": template " + std::to_string(t) + " needs " +
                                     std::to_string(kMapSize[t]) + " levels");
            continue;
        }
        if (writeIfChanged(root / ("map/map" + std::to_string(t) + ".tmx"), writeWorldMapTmx(map),
                           result.vErrors))
            ++result.nMaps;
    }
    return result;
}
