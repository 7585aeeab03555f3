// Reading the design sources of the levels.
#include "LevelDesign.h"

#include "platform/core/FileUtils.h"

#include <sstream>

namespace {

std::string trim(const std::string& text) {
    const size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return std::string();
    const size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    std::string word;
    while (in >> word)
        out.push_back(word);
    return out;
}

std::vector<std::string> splitList(const std::string& text, char sep) {
    std::vector<std::string> out;
    std::string item;
    std::istringstream in(text);
    while (std::getline(in, item, sep))
        if (!trim(item).empty()) out.push_back(trim(item));
    return out;
}

bool readInt(const std::string& text, int& value) {
    if (text.empty()) return false;
    size_t used = 0;
    try {
        value = std::stoi(text, &used);
    } catch (...) {
        return false;
    }
    return used == text.size();
}

bool readRange(const std::string& text, IntRange& range) {
    const size_t dash = text.find('-', 1);
    if (dash == std::string::npos) {
        if (!readInt(text, range.min)) return false;
        range.max = range.min;
        return true;
    }
    return readInt(text.substr(0, dash), range.min) && readInt(text.substr(dash + 1), range.max) &&
           range.min <= range.max;
}

// Lines without comments and blank lines, with their line numbers.
std::vector<std::pair<int, std::string>> contentLines(const std::string& text, bool keepBlank) {
    std::vector<std::pair<int, std::string>> out;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string trimmed = trim(line);
        if (!trimmed.empty() && trimmed[0] == '#') continue;
        if (trimmed.empty() && !keepBlank) continue;
        out.emplace_back(number, trimmed);
    }
    return out;
}

class ErrorSink {
public:
    ErrorSink(std::vector<std::string>& errors, const char* file) : m_vErrors(errors), m_pFile(file) {}
    void add(int line, const std::string& reason) {
        m_vErrors.push_back(std::string(m_pFile) + ":" + std::to_string(line) + ": " + reason);
    }

private:
    std::vector<std::string>& m_vErrors;
    const char* m_pFile;
};

bool finishShape(ShapeDesign& shape, const std::vector<std::string>& lines, int line, ErrorSink& sink) {
    if (lines.empty() || lines.size() > kPlanGrid) {
        sink.add(line, "shape " + shape.name + " needs 1 to 9 lines");
        return false;
    }
    shape.rows = static_cast<int>(lines.size());
    shape.cols = static_cast<int>(lines[0].size());
    if (shape.cols < 1 || shape.cols > kPlanGrid) {
        sink.add(line, "shape " + shape.name + " needs 1 to 9 columns");
        return false;
    }
    for (int i = 0; i < shape.rows; ++i) {
        const std::string& text = lines[static_cast<size_t>(i)];
        if (static_cast<int>(text.size()) != shape.cols) {
            sink.add(line, "shape " + shape.name + " has lines of different lengths");
            return false;
        }
        const int row = shape.rows - 1 - i;
        for (int col = 0; col < shape.cols; ++col) {
            const char c = text[static_cast<size_t>(col)];
            if (c != '0' && c != '1') {
                sink.add(line, "shape " + shape.name + " may hold only 0 and 1");
                return false;
            }
            shape.map[col][row] = c - '0';
        }
    }
    for (int col = 0; col < shape.cols; ++col) {
        bool seenCell = false, seenHoleAfter = false;
        for (int row = shape.rows - 1; row >= 0; --row) {
            if (shape.map[col][row] != 0) {
                if (seenHoleAfter) shape.bSplit = true;
                seenCell = true;
            } else if (seenCell) {
                seenHoleAfter = true;
            }
        }
    }
    return true;
}

void readShapes(const std::string& text, LevelDesign& design, ErrorSink& sink) {
    ShapeDesign current;
    std::vector<std::string> lines;
    int startLine = 0;
    bool open = false;
    auto close = [&]() {
        if (open && finishShape(current, lines, startLine, sink)) {
            if (design.shape(current.name) != nullptr)
                sink.add(startLine, "shape " + current.name + " is defined twice");
            else
                design.shapes.push_back(current);
        }
        open = false;
        lines.clear();
    };
    for (const auto& [number, line] : contentLines(text, true)) {
        if (line.empty()) {
            close();
            continue;
        }
        const std::vector<std::string> w = words(line);
        if (w[0] == "shape") {
            close();
            if (w.size() != 2) {
                sink.add(number, "a shape line is \"shape <name>\"");
                continue;
            }
            current = ShapeDesign();
            current.name = w[1];
            startLine = number;
            open = true;
        } else if (open) {
            lines.push_back(line);
        } else {
            sink.add(number, "a grid line outside a shape");
        }
    }
    close();
}

void readChapters(const std::string& text, LevelDesign& design, ErrorSink& sink) {
    for (const auto& [number, line] : contentLines(text, false)) {
        const std::vector<std::string> w = words(line);
        ChapterDesign chapter;
        if (w.size() != 9 || !readInt(w[0], chapter.chapter) || !readRange(w[1], chapter.colours) ||
            !readRange(w[2], chapter.moves) || !readInt(w[3], chapter.timedEvery) ||
            !readInt(w[4], chapter.secondsPerMove) || !readRange(w[5], chapter.mix) ||
            !readInt(w[6], chapter.layers) || !readInt(w[7], chapter.demand)) {
            sink.add(number, "a chapter line is: chapter colours moves timed secs mix layers demand shapes");
            continue;
        }
        chapter.shapes = splitList(w[8], ',');
        if (chapter.chapter != static_cast<int>(design.chapters.size()) + 1)
            sink.add(number, "chapters must be listed in order from 1");
        if (chapter.colours.min < 3 || chapter.colours.max > 6)
            sink.add(number, "colours must lie in 3 to 6");
        if (chapter.moves.min < 5) sink.add(number, "a chapter needs at least 5 moves");
        if (chapter.layers < 1 || chapter.layers > 5) sink.add(number, "stones have 1 to 5 layers");
        if (chapter.mix.max > 4) sink.add(number, "a level mixes at most 4 features");
        for (const std::string& name : chapter.shapes)
            if (design.shape(name) == nullptr) sink.add(number, "unknown shape " + name);
        design.chapters.push_back(chapter);
    }
    if (design.chapters.size() != kMapScreens)
        sink.add(0, "the chapter table needs one line for each of the 18 map screens");
}

void readLessons(const std::string& text, LevelDesign& design, ErrorSink& sink) {
    static const std::map<std::string, LessonMove> moves = {{"line3", LessonMove::Line3},
                                                            {"line4", LessonMove::Line4},
                                                            {"line5", LessonMove::Line5},
                                                            {"corner", LessonMove::Corner},
                                                            {"swap", LessonMove::Swap}};
    static const std::map<std::string, LessonNear> nears = {{"any", LessonNear::Any},
                                                            {"touch", LessonNear::Touch},
                                                            {"cover", LessonNear::Cover},
                                                            {"below", LessonNear::Below}};
    for (const auto& [number, line] : contentLines(text, false)) {
        const std::vector<std::string> w = words(line);
        LessonDesign lesson;
        if (w.size() != 6 || !readInt(w[0], lesson.level)) {
            sink.add(number, "a lesson line is: level feature picture move near shape");
            continue;
        }
        lesson.feature = featureByName(w[1]);
        lesson.picture = w[2];
        lesson.shape = w[5];
        if (lesson.feature == Feature::Count) sink.add(number, "unknown feature " + w[1]);
        if (moves.count(w[3]) == 0)
            sink.add(number, "unknown move " + w[3]);
        else
            lesson.move = moves.at(w[3]);
        if (nears.count(w[4]) == 0)
            sink.add(number, "unknown place " + w[4]);
        else
            lesson.near = nears.at(w[4]);
        if (design.shape(lesson.shape) == nullptr) sink.add(number, "unknown shape " + lesson.shape);
        if (lesson.level < 1 || lesson.level > kLevelTotal)
            sink.add(number, "a lesson level lies in 1 to 432");
        if (!design.lessons.empty() && design.lessons.back().level >= lesson.level)
            sink.add(number, "lessons must be listed in level order");
        if (lesson.feature != Feature::Count && design.lessonLevel(lesson.feature) != 0)
            sink.add(number, "feature " + w[1] + " already has a lesson");
        design.lessons.push_back(lesson);
    }
}

void readOverrides(const std::string& text, LevelDesign& design, ErrorSink& sink) {
    static const char* const keys[] = {"shape",  "colours", "moves", "seconds", "mix",
                                       "demand", "extra",   "star2", "star3"};
    for (const auto& [number, line] : contentLines(text, false)) {
        const std::vector<std::string> w = words(line);
        int level = 0;
        if (w.size() < 2 || !readInt(w[0], level) || level < 1 || level > kLevelTotal) {
            sink.add(number, "a hand change is: <level 1 to 432> key=value ...");
            continue;
        }
        for (size_t i = 1; i < w.size(); ++i) {
            const size_t eq = w[i].find('=');
            const std::string key = eq == std::string::npos ? w[i] : w[i].substr(0, eq);
            bool known = false;
            for (const char* k : keys)
                known = known || key == k;
            if (eq == std::string::npos || !known) {
                sink.add(number, "unknown hand change " + w[i]);
                continue;
            }
            const std::string value = w[i].substr(eq + 1);
            int amount = 0;
            const bool isNumber = readInt(value, amount);
            if ((key == "colours" && (!isNumber || amount < 3 || amount > 6)) ||
                (key == "moves" && (!isNumber || amount < 1 || amount > 99)) ||
                (key == "seconds" && (!isNumber || amount < 10 || amount > 600)) ||
                (key == "demand" && (!isNumber || amount < 10 || amount > 200)) ||
                (key == "extra" && (!isNumber || amount < -15 || amount > 30)) ||
                ((key == "star2" || key == "star3") && (!isNumber || amount < 30 || amount > 300))) {
                sink.add(number, "hand change " + w[i] + " is out of range");
                continue;
            }
            if (key == "shape" && design.shape(value) == nullptr) {
                sink.add(number, "hand change " + w[i] + " names an unknown shape");
                continue;
            }
            design.overrides[level][key] = value;
        }
    }
}

} // namespace

int levelMapScreen(int level) {
    int sum = 0;
    for (int m = 1; m <= kMapScreens; ++m) {
        sum += kMapSize[m];
        if (level <= sum) return m;
    }
    return 0;
}

int placeOnScreen(int level) {
    int before = 0;
    for (int m = 1; m < levelMapScreen(level); ++m)
        before += kMapSize[m];
    return level - before - 1;
}

bool LevelDesign::load(const std::string& folder, std::vector<std::string>& errors) {
    std::string texts[4];
    const char* names[4] = {"shapes.txt", "chapters.txt", "lessons.txt", "overrides.txt"};
    for (int i = 0; i < 4; ++i)
        if (!zb::FileUtils::readWholeFile(folder + "/" + names[i], texts[i]))
            errors.push_back(folder + "/" + names[i] + ": cannot be read");
    if (!errors.empty()) return false;
    return loadTexts(texts[0], texts[1], texts[2], texts[3], errors);
}

bool LevelDesign::loadTexts(const std::string& shapesText, const std::string& chaptersText,
                            const std::string& lessonsText, const std::string& overridesText,
                            std::vector<std::string>& errors) {
    const size_t before = errors.size();
    ErrorSink shapeSink(errors, "shapes.txt"), chapterSink(errors, "chapters.txt"),
        lessonSink(errors, "lessons.txt"), overrideSink(errors, "overrides.txt");
    readShapes(shapesText, *this, shapeSink);
    readChapters(chaptersText, *this, chapterSink);
    readLessons(lessonsText, *this, lessonSink);
    readOverrides(overridesText, *this, overrideSink);
    if (lessons.empty() || lessons.front().level != 1) lessonSink.add(0, "level 1 must be a lesson");
    return errors.size() == before;
}

const ShapeDesign* LevelDesign::shape(const std::string& name) const {
    for (const ShapeDesign& s : shapes)
        if (s.name == name) return &s;
    return nullptr;
}

const LessonDesign* LevelDesign::lessonAt(int level) const {
    for (const LessonDesign& lesson : lessons)
        if (lesson.level == level) return &lesson;
    return nullptr;
}

int LevelDesign::lessonLevel(Feature feature) const {
    for (const LessonDesign& lesson : lessons)
        if (lesson.feature == feature) return lesson.level;
    return 0;
}
