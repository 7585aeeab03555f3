// Moves and draws the particles of the engine's particle effects from their file settings.
#pragma once

#include "platform/core/Geometry.h"
#include "platform/core/ParticleSystem.h"
#include "platform/core/Ref.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/TextureCache.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace zb {

// The engine keeps an effect's time and its end; the particles themselves live here, advanced by
// the effect's own elapsed time, so they move with the game's clock and only while the effect
// runs. They draw from their own random source: effects never change the game's random numbers.
class ParticlePainter final {
public:
    struct Particle {
        float x = 0, y = 0;   // world (design) points where they do not follow the emitter
        float vx = 0, vy = 0; // gravity mode: velocity
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0; // radius mode
        float startX = 0, startY = 0;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float colour[4] = {1, 1, 1, 1}, deltaColour[4] = {0, 0, 0, 0};
        float life = 0;
    };

    ParticlePainter(Painter& painter, TextureCache& textures) : m_painter(painter), m_textures(textures) {}

    // Advances the effect to its current time and draws its particles; toWorld places the emitter.
    void draw(ParticleSystem& system, const AffineTransform& toWorld, float opacity);
    // Forgets effects not drawn since the last call (the frame's end).
    void endFrame();

    // The live particles of an effect (tests).
    const std::vector<Particle>* particlesOf(const ParticleSystem* system) const;

private:
    struct Field {
        Ptr<ParticleSystem> system; // held, so its address stays its own while it is here
        std::vector<Particle> particles;
        double lastElapsed = 0.0;
        float emitCredit = 0.0f;
        uint32_t random = 1;
        uint64_t seenFrame = 0;
        const TextureCache::Entry* page = nullptr;
        float textureWidth = 1, textureHeight = 1;
    };

    Field& field(ParticleSystem& system);
    void advance(Field& f, const ParticleConfig& c, double dt, float emitterX, float emitterY, bool emitting);
    void emit(Field& f, const ParticleConfig& c, float emitterX, float emitterY);

    Painter& m_painter;
    TextureCache& m_textures;
    std::unordered_map<const ParticleSystem*, std::unique_ptr<Field>> m_mFields;
    uint64_t m_nFrame = 1;
    uint32_t m_nSeeds = 0;
};

} // namespace zb
