// The playback model of a particle effect: how long it emits, when it has finished, and the
// settings of the particle file for the back end that draws it.
#pragma once

#include "platform/core/Action.h"
#include "platform/core/Clock.h"
#include "platform/core/Node.h"
#include "platform/core/Plist.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace zb {

// The settings of a particle file (the property-list layout of 2D particle editors). Times are
// in seconds; a duration of -1 emits until stopped.
struct ParticleConfig {
    std::string path;
    float duration = -1.0f;
    int maxParticles = 0;
    float lifespan = 0.0f, lifespanVariance = 0.0f;
    float emissionRate = 0.0f; // particles per second: maxParticles / lifespan
    float angle = 0.0f, angleVariance = 0.0f;
    float speed = 0.0f, speedVariance = 0.0f;
    float startSize = 0.0f, startSizeVariance = 0.0f, finishSize = 0.0f, finishSizeVariance = 0.0f;
    float startSpin = 0.0f, startSpinVariance = 0.0f, finishSpin = 0.0f, finishSpinVariance = 0.0f;
    Vec2 gravity, sourcePositionVariance;
    int emitterType = 0; // 0 gravity, 1 radius
    float maxRadius = 0.0f, maxRadiusVariance = 0.0f, minRadius = 0.0f, rotatePerSecond = 0.0f;
    float radialAcceleration = 0.0f, tangentialAcceleration = 0.0f;
    float startColor[4] = {1, 1, 1, 1}, startColorVariance[4] = {0, 0, 0, 0};
    float finishColor[4] = {1, 1, 1, 0}, finishColorVariance[4] = {0, 0, 0, 0};
    int blendSource = 770, blendDestination = 771;
    std::string textureFileName; // beside the particle file
    PlistValue raw;              // every key of the file, for what is not listed above

    // Reads the settings; false with the reason when the file is not a particle dictionary.
    static bool fromPlist(const PlistValue& root, const std::string& path, ParticleConfig& out,
                          std::string& error);
};

// Emits for its duration once it runs in the scene, then finishes when the last particle's life
// is over (duration + lifespan + its variance). On finishing it calls its callback and, when
// asked, removes itself. An endless effect finishes only after stopSystem().
class ParticleSystem : public Node {
public:
    // Effects of one file share its settings; null settings make an effect that finishes at once.
    explicit ParticleSystem(std::shared_ptr<const ParticleConfig> config);
    // Reads (once) and plays a particle file; a missing or bad file is logged and gives an
    // effect that finishes at once.
    static Ptr<ParticleSystem> create(const std::string& plistPath);
    static Ptr<ParticleSystem> createWithConfig(std::shared_ptr<const ParticleConfig> config) {
        return make<ParticleSystem>(std::move(config));
    }
    static Ptr<ParticleSystem> createWithConfig(const ParticleConfig& config) {
        return createWithConfig(std::make_shared<const ParticleConfig>(config));
    }
    // The settings of a particle file, read once and kept while the file stays as it was
    // (AssetCheck, FileUtils.h); null (logged once) when the file is missing or not a particle file.
    static std::shared_ptr<const ParticleConfig> loadConfig(const std::string& plistPath);
    // A particle file's settings with another picture (texture "" keeps the file's) and emission
    // rate (below 0 keeps the file's); each such variant is made once and kept like the file's.
    static std::shared_ptr<const ParticleConfig> loadVariant(const std::string& plistPath,
                                                             const std::string& texture, float emissionRate);

    const ParticleConfig& getConfig() const { return *m_pConfig; }
    // The shared settings themselves (effects of one file hold the same object).
    const std::shared_ptr<const ParticleConfig>& getSharedConfig() const { return m_pConfig; }
    float getDuration() const { return m_pConfig->duration; }
    // Seconds of play so far.
    double getElapsed() const { return ticksToSeconds(m_nElapsed); }
    bool isActive() const { return m_bActive; } // still emitting
    bool isFinished() const { return m_bFinished; }

    void stopSystem();
    void resetSystem();
    void setAutoRemoveOnFinish(bool remove) { m_bAutoRemove = remove; }
    bool isAutoRemoveOnFinish() const { return m_bAutoRemove; }
    void setFinishedCallback(std::function<void(ParticleSystem*)> callback) {
        m_onFinished = std::move(callback);
    }

    void update(float dt) override;
    uint64_t quietUpdateFrames(uint64_t most, float dt) override;
    void skipUpdateFrames(uint64_t frames, float dt) override;

    // Forgets the particle files (and their variants) read so far.
    static void clearCache();

private:
    void finish();

    std::shared_ptr<const ParticleConfig> m_pConfig;
    Ticks m_nElapsed = 0;
    Ticks m_nStopAt = 0;   // elapsed time emission ends (stopSystem sets it)
    Ticks m_nFinishAt = 0; // elapsed time the last particle dies
    bool m_bActive = true;
    bool m_bFinished = false;
    bool m_bAutoRemove = false;
    std::function<void(ParticleSystem*)> m_onFinished;
};

} // namespace zb
