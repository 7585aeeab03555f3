// Particle effects: reading particle files and timing their playback.
#include "platform/core/ParticleSystem.h"

#include "platform/core/FileUtils.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <memory>

namespace zb {

namespace {

// A file's settings with the file they were read from; a variant keeps the settings it was made
// from instead, and is made again when they were read again.
struct KeptConfig {
    std::shared_ptr<const ParticleConfig> config;
    AssetCheck check;
    std::shared_ptr<const ParticleConfig> base;
};

std::map<std::string, KeptConfig>& configCache() {
    static std::map<std::string, KeptConfig> s_configs;
    return s_configs;
}

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void readColor(const PlistValue& d, const std::string& prefix, float* out) {
    static const char* kParts[4] = {"Red", "Green", "Blue", "Alpha"};
    for (int i = 0; i < 4; ++i)
        out[i] = d[prefix + kParts[i]].asFloat(out[i]);
}

} // namespace

bool ParticleConfig::fromPlist(const PlistValue& d, const std::string& path, ParticleConfig& c,
                               std::string& error) {
    if (!d.isDict()) {
        error = "not a dictionary of particle settings";
        return false;
    }
    if (!d.has("duration") || !d.has("maxParticles")) {
        error = "no \"duration\" or \"maxParticles\"";
        return false;
    }
    c = ParticleConfig();
    c.path = path;
    c.duration = d["duration"].asFloat(-1.0f);
    if (c.duration < 0.0f) c.duration = -1.0f;
    c.maxParticles = std::max(0, d["maxParticles"].asInt(0));
    c.lifespan = std::max(0.0f, d["particleLifespan"].asFloat(0.0f));
    c.lifespanVariance = std::max(0.0f, d["particleLifespanVariance"].asFloat(0.0f));
    c.emissionRate = d.has("emissionRate") ? d["emissionRate"].asFloat()
                     : c.lifespan > 0.0f   ? static_cast<float>(c.maxParticles) / c.lifespan
                                           : 0.0f;
    c.angle = d["angle"].asFloat();
    c.angleVariance = d["angleVariance"].asFloat();
    c.speed = d["speed"].asFloat();
    c.speedVariance = d["speedVariance"].asFloat();
    c.startSize = d["startParticleSize"].asFloat();
    c.startSizeVariance = d["startParticleSizeVariance"].asFloat();
    c.finishSize = d["finishParticleSize"].asFloat();
    c.finishSizeVariance = d["finishParticleSizeVariance"].asFloat();
    c.startSpin = d["rotationStart"].asFloat();
    c.startSpinVariance = d["rotationStartVariance"].asFloat();
    c.finishSpin = d["rotationEnd"].asFloat();
    c.finishSpinVariance = d["rotationEndVariance"].asFloat();
    c.gravity = Vec2(d["gravityx"].asFloat(), d["gravityy"].asFloat());
    c.sourcePositionVariance =
        Vec2(d["sourcePositionVariancex"].asFloat(), d["sourcePositionVariancey"].asFloat());
    c.emitterType = d["emitterType"].asInt(0);
    c.maxRadius = d["maxRadius"].asFloat();
    c.maxRadiusVariance = d["maxRadiusVariance"].asFloat();
    c.minRadius = d["minRadius"].asFloat();
    c.rotatePerSecond = d["rotatePerSecond"].asFloat();
    c.radialAcceleration = d["radialAcceleration"].asFloat();
    c.tangentialAcceleration = d["tangentialAcceleration"].asFloat();
    readColor(d, "startColor", c.startColor);
    readColor(d, "startColorVariance", c.startColorVariance);
    readColor(d, "finishColor", c.finishColor);
    readColor(d, "finishColorVariance", c.finishColorVariance);
    c.blendSource = d["blendFuncSource"].asInt(770);
    c.blendDestination = d["blendFuncDestination"].asInt(771);
    std::string texture = d["textureFileName"].asString();
    c.textureFileName = texture.empty() ? std::string() : folderOf(path) + texture;
    c.raw = d;
    return true;
}

ParticleSystem::ParticleSystem(std::shared_ptr<const ParticleConfig> config) : m_pConfig(std::move(config)) {
    if (!m_pConfig) {
        auto empty = std::make_shared<ParticleConfig>();
        empty->duration = 0.0f;
        m_pConfig = std::move(empty);
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    resetSystem();
    scheduleUpdate();
}

std::shared_ptr<const ParticleConfig> ParticleSystem::loadConfig(const std::string& plistPath) {
    auto& cache = configCache();
    auto it = cache.find(plistPath);
    if (it != cache.end() && it->second.check.isCurrent(plistPath)) return it->second.config;
    KeptConfig kept;
    kept.check.stamp(plistPath);
    const std::string& fullPath = kept.check.fileStamp().fullPath;
    auto config = std::make_shared<ParticleConfig>();
    std::string text, error;
    PlistValue root;
    if (fullPath.empty() || !FileUtils::readWholeFile(fullPath, text)) {
        logError("particle file " + plistPath + ": file not found");
        config.reset();
    } else if (!parsePlist(text, root, error) ||
               !ParticleConfig::fromPlist(root, plistPath, *config, error)) {
        logError("particle file " + plistPath + ": " + error);
        config.reset();
    }
    // A failure is kept too, so it is reported once.
    kept.config = std::move(config);
    std::shared_ptr<const ParticleConfig> result = kept.config;
    cache[plistPath] = std::move(kept);
    return result;
}

std::shared_ptr<const ParticleConfig>
ParticleSystem::loadVariant(const std::string& plistPath, const std::string& texture, float emissionRate) {
    std::shared_ptr<const ParticleConfig> base = loadConfig(plistPath);
    if (texture.empty() && emissionRate < 0.0f) return base;
    auto& cache = configCache();
    const std::string key = plistPath + "\n" + texture + "\n" + std::to_string(emissionRate);
    auto it = cache.find(key);
    if (it == cache.end() || it->second.base != base) {
        // A missing file still gives its variant: an effect that ends at once.
        auto config = base ? std::make_shared<ParticleConfig>(*base) : std::make_shared<ParticleConfig>();
        if (!base) {
            config->path = plistPath;
            config->duration = 0.0f;
        }
        if (!texture.empty()) config->textureFileName = texture;
        if (emissionRate >= 0.0f) config->emissionRate = emissionRate;
        KeptConfig kept;
        kept.config = std::move(config);
        kept.base = base;
        it = cache.insert_or_assign(key, std::move(kept)).first;
    }
    return it->second.config;
}

Ptr<ParticleSystem> ParticleSystem::create(const std::string& plistPath) {
    std::shared_ptr<const ParticleConfig> config = loadConfig(plistPath);
    if (!config) {
        // Nothing to show: an effect that ends at once, so whoever waits on it goes on.
        auto empty = std::make_shared<ParticleConfig>();
        empty->path = plistPath;
        empty->duration = 0.0f;
        config = std::move(empty);
    }
    return make<ParticleSystem>(std::move(config));
}

void ParticleSystem::clearCache() {
    configCache().clear();
}

void ParticleSystem::resetSystem() {
    m_nElapsed = 0;
    m_bActive = true;
    m_bFinished = false;
    m_nStopAt = m_pConfig->duration < 0.0f ? Action::kEndless : secondsToTicks(m_pConfig->duration);
    Ticks life = secondsToTicks(static_cast<double>(m_pConfig->lifespan) + m_pConfig->lifespanVariance);
    m_nFinishAt = m_nStopAt == Action::kEndless ? Action::kEndless : m_nStopAt + life;
}

void ParticleSystem::stopSystem() {
    if (!m_bActive) return;
    m_bActive = false;
    m_nStopAt = m_nElapsed;
    m_nFinishAt =
        m_nElapsed + secondsToTicks(static_cast<double>(m_pConfig->lifespan) + m_pConfig->lifespanVariance);
}

void ParticleSystem::update(float dt) {
    if (m_bFinished) return;
    m_nElapsed += secondsToTicks(dt);
    if (m_bActive && m_nElapsed >= m_nStopAt) m_bActive = false;
    if (m_nElapsed >= m_nFinishAt) finish();
}

// Quiet until the frame it finishes (its end of emission calls nothing).
uint64_t ParticleSystem::quietUpdateFrames(uint64_t most, float dt) {
    const Ticks step = secondsToTicks(dt);
    if (m_bFinished || step <= 0 || m_nFinishAt == Action::kEndless) return most;
    const Ticks wait = m_nFinishAt - m_nElapsed;
    return wait <= step ? 0 : std::min<uint64_t>(most, static_cast<uint64_t>((wait - 1) / step));
}

void ParticleSystem::skipUpdateFrames(uint64_t frames, float dt) {
    if (m_bFinished) return;
    m_nElapsed += static_cast<Ticks>(frames) * secondsToTicks(dt);
    if (m_bActive && m_nElapsed >= m_nStopAt) m_bActive = false;
}

void ParticleSystem::finish() {
    m_bFinished = true;
    m_bActive = false;
    Ptr<Node> self(this);
    if (m_onFinished) {
        auto callback = m_onFinished;
        callback(this);
    }
    if (m_bAutoRemove) removeFromParent();
}

} // namespace zb
