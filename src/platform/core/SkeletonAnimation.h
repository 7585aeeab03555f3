// The playback model of skeletal animations: named and numbered animations with durations,
// loops, speed and end callbacks, read from our skeleton files.
#pragma once

#include "platform/core/Clock.h"
#include "platform/core/FileUtils.h"
#include "platform/core/Node.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zb {

struct SkeletonAnimationInfo {
    std::string name;
    Ticks duration = 0;
    bool loop = false;
};

// One skeleton file ("*.ExportJson"): {"format": "zembrilo-skeleton", "version": 1, "name": ...,
// "size": [w, h], "anchor": [ax, ay], "animations": [{"name": ..., "duration": seconds, "loop": bool}, ...]}.
// Other members (bones, pictures) are for the back end, which reads the file itself.
struct SkeletonData {
    std::string name;
    std::string path;
    Size size;
    Vec2 anchor{0.5f, 0.5f}; // the point of the box at the node's position
    std::vector<SkeletonAnimationInfo> animations;

    // The index of the named animation, or -1.
    int indexOf(const std::string& animation) const;
    // Parses a file's text; false with the reason when it is not a skeleton file.
    static bool parse(const std::string& json, const std::string& path, SkeletonData& out,
                      std::string& error);
};

// Skeleton files by the name inside them, loaded once.
// Skeletons read from files are kept while the files stay as they were: after a change of the asset
// root, a file whose path now finds another file, or which has changed, is forgotten with its
// skeleton, and read again when added again.
class SkeletonDataCache final {
public:
    static SkeletonDataCache& getInstance();
    // Reads a file through FileUtils; false (logged) when missing or malformed.
    bool addFile(const std::string& path);
    std::shared_ptr<const SkeletonData> getData(const std::string& name) const;
    bool hasData(const std::string& name) const;
    void clear() {
        m_mData.clear();
        m_mFiles.clear();
    }

private:
    struct KeptFile {
        std::string name;
        std::shared_ptr<const SkeletonData> data; // a later file of the same name replaces it
        AssetCheck check;
    };
    // Lookups too see what a change of the asset root made stale, so what it drops is mutable.
    void forgetStaleFiles() const;

    mutable std::map<std::string, std::shared_ptr<const SkeletonData>> m_mData;
    mutable std::map<std::string, KeptFile> m_mFiles; // by path
    mutable uint64_t m_nCheckedEpoch = 0;
};

enum class MovementEventType { START, COMPLETE, LOOP_COMPLETE };

// Plays one animation of a skeleton at a time. The start is reported in the next frame, the end
// of a run when its duration has played (scaled by the speed): COMPLETE for a single run, after
// which it rests on its last pose, LOOP_COMPLETE after each round of a loop.
class SkeletonAnimation : public Node {
public:
    using MovementCallback = std::function<void(SkeletonAnimation*, MovementEventType, const std::string&)>;

    explicit SkeletonAnimation(const std::string& name);
    // The skeleton must have been loaded into the cache; an unknown one is logged and plays
    // nothing (its plays report completion at once, so nothing waits for ever).
    static Ptr<SkeletonAnimation> create(const std::string& name) { return make<SkeletonAnimation>(name); }

    const std::string& getSkeletonName() const { return m_strName; }
    const SkeletonData* getData() const { return m_pData.get(); }

    // loop: -1 as the file says, 0 once, 1 for ever. False when there is no such animation.
    bool play(const std::string& animation, int loop = -1);
    bool playWithIndex(int index, int loop = -1);
    void stop();
    void pausePlayback() { m_bPlaybackPaused = true; }
    void resumePlayback() { m_bPlaybackPaused = false; }

    void setSpeedScale(float speed) { m_fSpeed = speed > 0.0f ? speed : 0.0f; }
    float getSpeedScale() const { return m_fSpeed; }

    bool isPlaying() const { return m_bPlaying; }
    // The animation playing or last played ("" when none).
    const std::string& getCurrentMovementID() const { return m_strCurrent; }
    int getCurrentIndex() const { return m_nCurrent; }
    // Seconds into the current round.
    double getCurrentTime() const { return m_dElapsed / kTicksPerSecond; }

    void setMovementEventCallFunc(MovementCallback callback) { m_onMovement = std::move(callback); }

    void update(float dt) override;
    uint64_t quietUpdateFrames(uint64_t most, float dt) override;
    void skipUpdateFrames(uint64_t frames, float dt) override;

private:
    void report(MovementEventType type);
    bool loopsUnheard() const;

    std::string m_strName;
    std::shared_ptr<const SkeletonData> m_pData;
    std::string m_strCurrent;
    int m_nCurrent = -1;
    double m_dElapsed = 0.0; // ticks, scaled by the speed
    double m_dDuration = 0.0;
    bool m_bLoop = false;
    bool m_bPlaying = false;
    bool m_bStartPending = false;
    bool m_bPlaybackPaused = false;
    float m_fSpeed = 1.0f;
    uint64_t m_nPlayId = 0;
    MovementCallback m_onMovement;
};

} // namespace zb
