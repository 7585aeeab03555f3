// Skeleton files and the timing of their animations.
#include "platform/core/SkeletonAnimation.h"

#include "platform/core/FileUtils.h"
#include "platform/core/Log.h"

#include <rapidjson/document.h>

namespace zb {

int SkeletonData::indexOf(const std::string& animation) const {
    for (size_t i = 0; i < animations.size(); ++i)
        if (animations[i].name == animation) return static_cast<int>(i);
    return -1;
}

bool SkeletonData::parse(const std::string& json, const std::string& path, SkeletonData& out,
                         std::string& error) {
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    if (doc.HasParseError()) {
        error = "not JSON (at byte " + std::to_string(doc.GetErrorOffset()) + ")";
        return false;
    }
    if (!doc.IsObject() || !doc.HasMember("format") || !doc["format"].IsString() ||
        std::string(doc["format"].GetString()) != "zembrilo-skeleton") {
        error = "not a skeleton file (\"format\" is not \"zembrilo-skeleton\")";
        return false;
    }
    if (!doc.HasMember("version") || !doc["version"].IsInt() || doc["version"].GetInt() != 1) {
        error = "unknown version (this game reads version 1)";
        return false;
    }
    if (!doc.HasMember("name") || !doc["name"].IsString() || doc["name"].GetStringLength() == 0) {
        error = "no \"name\"";
        return false;
    }
    SkeletonData data;
    data.name = doc["name"].GetString();
    data.path = path;
    if (doc.HasMember("size")) {
        const auto& size = doc["size"];
        if (!size.IsArray() || size.Size() != 2 || !size[0].IsNumber() || !size[1].IsNumber()) {
            error = "\"size\" is not [width, height]";
            return false;
        }
        data.size = Size(static_cast<float>(size[0].GetDouble()), static_cast<float>(size[1].GetDouble()));
    }
    if (doc.HasMember("anchor")) {
        const auto& anchor = doc["anchor"];
        if (!anchor.IsArray() || anchor.Size() != 2 || !anchor[0].IsNumber() || !anchor[1].IsNumber()) {
            error = "\"anchor\" is not [x, y]";
            return false;
        }
        data.anchor =
            Vec2(static_cast<float>(anchor[0].GetDouble()), static_cast<float>(anchor[1].GetDouble()));
    }
    if (!doc.HasMember("animations") || !doc["animations"].IsArray()) {
        error = "no \"animations\" list";
        return false;
    }
    for (const auto& a : doc["animations"].GetArray()) {
        if (!a.IsObject() || !a.HasMember("name") || !a["name"].IsString() || !a.HasMember("duration") ||
            !a["duration"].IsNumber() || a["duration"].GetDouble() < 0.0) {
            error = "animation " + std::to_string(data.animations.size()) +
                    " needs a \"name\" and a \"duration\" of 0 or more seconds";
            return false;
        }
        SkeletonAnimationInfo info;
        info.name = a["name"].GetString();
        info.duration = secondsToTicks(a["duration"].GetDouble());
        info.loop = a.HasMember("loop") && a["loop"].IsBool() && a["loop"].GetBool();
        data.animations.push_back(info);
    }
    out = std::move(data);
    return true;
}

SkeletonDataCache& SkeletonDataCache::getInstance() {
    static SkeletonDataCache s_cache;
    return s_cache;
}

bool SkeletonDataCache::addFile(const std::string& path) {
    forgetStaleFiles();
    if (m_mFiles.count(path)) return true;
    KeptFile kept;
    kept.check.stamp(path);
    const std::string& fullPath = kept.check.fileStamp().fullPath;
    std::string text, error;
    if (fullPath.empty() || !FileUtils::readWholeFile(fullPath, text)) {
        logError("skeleton file " + path + ": file not found");
        return false;
    }
    auto data = std::make_shared<SkeletonData>();
    if (!SkeletonData::parse(text, path, *data, error)) {
        logError("skeleton file " + path + ": " + error);
        return false;
    }
    kept.name = data->name;
    kept.data = data;
    m_mFiles[path] = std::move(kept);
    m_mData[data->name] = data;
    return true;
}

void SkeletonDataCache::forgetStaleFiles() const {
    const uint64_t epoch = FileUtils::getInstance().lookupEpoch();
    if (epoch == m_nCheckedEpoch) return;
    m_nCheckedEpoch = epoch;
    for (auto it = m_mFiles.begin(); it != m_mFiles.end();) {
        if (it->second.check.isCurrent(it->first)) {
            ++it;
            continue;
        }
        auto data = m_mData.find(it->second.name);
        if (data != m_mData.end() && data->second == it->second.data) m_mData.erase(data);
        it = m_mFiles.erase(it);
    }
}

std::shared_ptr<const SkeletonData> SkeletonDataCache::getData(const std::string& name) const {
    forgetStaleFiles();
    auto it = m_mData.find(name);
    return it == m_mData.end() ? nullptr : it->second;
}

bool SkeletonDataCache::hasData(const std::string& name) const {
    forgetStaleFiles();
    return m_mData.count(name) != 0;
}

SkeletonAnimation::SkeletonAnimation(const std::string& name) : m_strName(name) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    m_pData = SkeletonDataCache::getInstance().getData(name);
    if (m_pData) {
        setContentSize(m_pData->size);
        setAnchorPoint(m_pData->anchor);
    } else
        logError("skeleton \"" + name + "\" is not loaded");
    scheduleUpdate();
}

bool SkeletonAnimation::play(const std::string& animation, int loop) {
    int index = m_pData ? m_pData->indexOf(animation) : -1;
    if (index < 0) {
        logError("skeleton \"" + m_strName + "\" has no animation \"" + animation + "\"");
        // Nothing to play: report the end, so a rule waiting on it goes on.
        m_strCurrent = animation;
        m_nCurrent = -1;
        m_dElapsed = m_dDuration = 0.0;
        m_bLoop = false;
        m_bPlaying = true;
        m_bStartPending = true;
        return false;
    }
    return playWithIndex(index, loop);
}

bool SkeletonAnimation::playWithIndex(int index, int loop) {
    if (!m_pData || index < 0 || static_cast<size_t>(index) >= m_pData->animations.size()) {
        logError("skeleton \"" + m_strName + "\" has no animation number " + std::to_string(index));
        m_strCurrent.clear();
        m_nCurrent = index;
        m_dElapsed = m_dDuration = 0.0;
        m_bLoop = false;
        m_bPlaying = true;
        m_bStartPending = true;
        return false;
    }
    const auto& info = m_pData->animations[static_cast<size_t>(index)];
    m_strCurrent = info.name;
    m_nCurrent = index;
    m_dElapsed = 0.0;
    m_dDuration = static_cast<double>(info.duration);
    m_bLoop = loop < 0 ? info.loop : loop > 0;
    m_bPlaying = true;
    m_bStartPending = true;
    m_bPlaybackPaused = false;
    ++m_nPlayId;
    return true;
}

void SkeletonAnimation::stop() {
    m_bPlaying = false;
    m_bStartPending = false;
}

void SkeletonAnimation::report(MovementEventType type) {
    if (m_onMovement) {
        Ptr<Node> self(this);
        auto callback = m_onMovement;
        callback(this, type, m_strCurrent);
    }
}

namespace {
// A tiny allowance for speeds that are not whole numbers (0.8 of 1000 ticks).
constexpr double kSlack = 1e-6;
} // namespace

// Quiet until the frame that reports: the start, the end or a loop's end. The time adds up in the
// same steps as update's, so the frame found is the same.
// A loop that no one listens to goes round without a call, so its ends are quiet too.
bool SkeletonAnimation::loopsUnheard() const {
    return m_bLoop && m_dDuration > 0.0 && !m_onMovement;
}

uint64_t SkeletonAnimation::quietUpdateFrames(uint64_t most, float dt) {
    if (!m_bPlaying || m_bPlaybackPaused) return most;
    if (m_bStartPending) return 0;
    if (loopsUnheard()) return most;
    const double step = static_cast<double>(secondsToTicks(dt)) * m_fSpeed;
    double elapsed = m_dElapsed;
    for (uint64_t frame = 0; frame < most; ++frame) {
        elapsed += step;
        if (elapsed + kSlack >= m_dDuration) return frame;
    }
    return most;
}

void SkeletonAnimation::skipUpdateFrames(uint64_t frames, float dt) {
    if (!m_bPlaying || m_bPlaybackPaused) return;
    const double step = static_cast<double>(secondsToTicks(dt)) * m_fSpeed;
    const bool wraps = loopsUnheard();
    for (uint64_t frame = 0; frame < frames; ++frame) {
        m_dElapsed += step;
        // As update goes round a loop, in the same steps.
        while (wraps && m_dElapsed + kSlack >= m_dDuration) {
            m_dElapsed -= m_dDuration;
            if (m_dElapsed < 0.0) m_dElapsed = 0.0;
        }
    }
}

void SkeletonAnimation::update(float dt) {
    if (!m_bPlaying || m_bPlaybackPaused) return;
    const uint64_t playId = m_nPlayId;
    if (m_bStartPending) {
        m_bStartPending = false;
        report(MovementEventType::START);
        if (playId != m_nPlayId || !m_bPlaying) return; // the callback started something else
    }
    m_dElapsed += static_cast<double>(secondsToTicks(dt)) * m_fSpeed;
    while (m_bPlaying && m_dElapsed + kSlack >= m_dDuration) {
        if (!m_bLoop || m_dDuration <= 0.0) {
            m_dElapsed = m_dDuration;
            m_bPlaying = false;
            report(MovementEventType::COMPLETE);
            return;
        }
        m_dElapsed -= m_dDuration;
        if (m_dElapsed < 0.0) m_dElapsed = 0.0;
        report(MovementEventType::LOOP_COMPLETE);
        if (playId != m_nPlayId) return;
    }
}

} // namespace zb
