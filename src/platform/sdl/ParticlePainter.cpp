// Moves and draws the particles of the engine's particle effects.
#include "platform/sdl/ParticlePainter.h"

#include <algorithm>
#include <cmath>

namespace zb {

namespace {

// Keeps a field of particles for each effect and moves it by the time the effect itself has
// counted. draw() finds or makes the field, takes the time passed since it last looked, lets
// advance() age and move the particles and emit new ones, and sends the living ones to the Painter
// as turned squares. It also marks the field with the current frame number. endFrame() belongs
// after the frame's last draw(), because it drops the fields without that mark and then moves on
// to the next number.
constexpr float kDegrees = 3.14159265358979f / 180.0f;
constexpr int kGlOne = 1; // a destination factor of one: the effect adds light

// A small generator of our own; xorshift32.
float unit(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and 1 itself is
    // never reached.
    return static_cast<float>(state & 0xffffff) / static_cast<float>(0x1000000); // 0 .. 1
}

float spread(uint32_t& state) {
    return unit(state) * 2.0f - 1.0f; // -1 .. 1
}

} // namespace

ParticlePainter::Field& ParticlePainter::field(ParticleSystem& system) {
    auto found = m_mFields.find(&system);
    if (found != m_mFields.end()) {
        return *found->second;
    }
    auto f = std::make_unique<Field>();
    f->system = &system;
    const ParticleConfig& c = system.getConfig();
    // A negative count would turn into a huge size when converted to size_t.
    f->particles.reserve(static_cast<size_t>(std::max(0, c.maxParticles)));
    f->random = 0x9e3779b9u ^ (++m_nSeeds * 2654435761u);
    // Shifts and xors turn a state of zero into zero again, and unit() would return 0 for ever.
    if (f->random == 0) {
        f->random = 1;
    }
    if (!c.textureFileName.empty()) {
        const TextureCache::Entry& t = m_textures.get(c.textureFileName);
        // The cache entry is kept rather than its texture, which draw() asks for anew each time.
        // The entry therefore has to stay at its address as long as the field lives.
        f->page = &t;
        f->textureWidth = static_cast<float>(std::max(1, t.width));
        f->textureHeight = static_cast<float>(std::max(1, t.height));
    }
    return *m_mFields.emplace(&system, std::move(f)).first->second;
}

void ParticlePainter::emit(Field& f, const ParticleConfig& c, float ex, float ey) {
    Particle p;
    uint32_t& r = f.random;
    p.life = std::max(0.0f, c.lifespan + c.lifespanVariance * spread(r));
    // Besides having nothing to show, a particle without life would make the divisions by p.life
    // below fail. Lifespan 1 with variance 2 and a spread of -0.6 gives -0.2, which is raised to 0
    // and ends here.
    if (p.life <= 0.0f) {
        return;
    }
    p.x = ex + c.sourcePositionVariance.x * spread(r);
    p.y = ey + c.sourcePositionVariance.y * spread(r);
    p.startX = ex;
    p.startY = ey;
    for (int i = 0; i < 4; ++i) {
        const float start =
            std::min(1.0f, std::max(0.0f, c.startColor[i] + c.startColorVariance[i] * spread(r)));
        const float end =
            std::min(1.0f, std::max(0.0f, c.finishColor[i] + c.finishColorVariance[i] * spread(r)));
        p.colour[i] = start;
        // Change per second, so that the end colour is reached just as life runs out: from 1 to 0
        // in 2 seconds is -0.5.
        p.deltaColour[i] = (end - start) / p.life;
    }
    p.size = std::max(0.0f, c.startSize + c.startSizeVariance * spread(r));
    // A negative finishSize means that the particle keeps its starting size, so deltaSize becomes
    // 0.
    const float endSize =
        c.finishSize < 0.0f ? p.size : std::max(0.0f, c.finishSize + c.finishSizeVariance * spread(r));
    p.deltaSize = (endSize - p.size) / p.life;
    p.rotation = c.startSpin + c.startSpinVariance * spread(r);
    p.deltaRotation = (c.finishSpin + c.finishSpinVariance * spread(r) - p.rotation) / p.life;
    const float angle = (c.angle + c.angleVariance * spread(r)) * kDegrees;
    if (c.emitterType == 0) {
        const float speed = c.speed + c.speedVariance * spread(r);
        p.vx = std::cos(angle) * speed;
        p.vy = std::sin(angle) * speed;
        p.radialAccel = c.radialAcceleration;
        p.tangentialAccel = c.tangentialAcceleration;
    } else {
        const float startRadius = c.maxRadius + c.maxRadiusVariance * spread(r);
        p.radius = startRadius;
        // The circle goes from the maximum radius to the minimum over the particle's life: from
        // 100 to 20 in 2 seconds is -40 per second.
        p.deltaRadius = (c.minRadius - startRadius) / p.life;
        p.angle = angle;
        p.degreesPerSecond = c.rotatePerSecond * kDegrees;
        // The offset is subtracted, which puts the particle on the far side of the emitter from
        // its angle. advance() uses the same formula, so the first step makes no jump.
        p.x = ex - std::cos(p.angle) * p.radius;
        p.y = ey - std::sin(p.angle) * p.radius;
    }
    f.particles.push_back(p);
}

void ParticlePainter::advance(Field& f, const ParticleConfig& c, double dtSeconds, float ex, float ey,
                              bool emitting) {
    const float dt = static_cast<float>(dtSeconds);
    // Particles age and move first; the ones born this frame start where the emitter is now.
    size_t alive = 0;
    for (size_t i = 0; i < f.particles.size(); ++i) {
        Particle& p = f.particles[i];
        p.life -= dt;
        if (p.life <= 0.0f) {
            continue;
        }
        if (c.emitterType == 0) {
            // Directions are taken from where the emitter stood at the particle's birth. A
            // particle exactly on that point has no direction, so rx and ry stay 0 and only
            // gravity pulls it.
            float rx = p.x - p.startX, ry = p.y - p.startY;
            const float len = std::sqrt(rx * rx + ry * ry);
            if (len > 0.0f) {
                rx /= len;
                ry /= len;
            }
            // The tangential push is the radial direction turned a quarter anticlockwise, (-ry,
            // rx): at (1, 0) a value of 5 adds 5 to ay.
            const float ax = c.gravity.x + rx * p.radialAccel - ry * p.tangentialAccel;
            const float ay = c.gravity.y + ry * p.radialAccel + rx * p.tangentialAccel;
            p.vx += ax * dt;
            p.vy += ay * dt;
            p.x += p.vx * dt;
            p.y += p.vy * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.x = p.startX - std::cos(p.angle) * p.radius;
            p.y = p.startY - std::sin(p.angle) * p.radius;
        }
        for (int k = 0; k < 4; ++k) {
            p.colour[k] = std::min(1.0f, std::max(0.0f, p.colour[k] + p.deltaColour[k] * dt));
        }
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        // Survivors move down over the dead ones in their old order. alive is never greater than
        // i, so no particle is overwritten before it has been read.
        f.particles[alive++] = p;
    }
    f.particles.resize(alive);

    if (!emitting || c.maxParticles <= 0) {
        // Credit is dropped while nothing is emitted, so an old remainder does not count when
        // emission resumes.
        f.emitCredit = 0.0f;
        return;
    }
    // Without a rate of its own, an effect emits enough to keep itself about full: 50 particles
    // with a lifespan of 2 make 25 per second.
    const float rate =
        c.emissionRate > 0.0f ? c.emissionRate : (c.lifespan > 0.0f ? c.maxParticles / c.lifespan : 0.0f);
    f.emitCredit += rate * dt;
    // The fraction left over waits for the next frame: rate 25 over 0.1 seconds gives 2.5, so two
    // are due and 0.5 stays. A full field still spends its credit, which prevents a burst once
    // there is room.
    while (f.emitCredit >= 1.0f) {
        f.emitCredit -= 1.0f;
        if (static_cast<int>(f.particles.size()) < c.maxParticles) {
            emit(f, c, ex, ey);
        }
    }
}

void ParticlePainter::draw(ParticleSystem& system, const AffineTransform& toWorld, float opacity) {
    Field& f = field(system);
    f.seenFrame = m_nFrame;
    const ParticleConfig& c = system.getConfig();
    const double elapsed = system.getElapsed();
    double dt = elapsed - f.lastElapsed;
    if (dt < 0.0) {
        // The effect was started again.
        f.particles.clear();
        f.emitCredit = 0.0f;
        dt = elapsed;
    }
    f.lastElapsed = elapsed;
    const Vec2 emitter = toWorld.apply(Vec2(0.0f, 0.0f));
    // An effect that emits until the end of its duration still emits in a frame that crosses it.
    const bool emitting = system.isActive() || (c.duration >= 0.0f && elapsed - dt < c.duration);
    if (dt > 0.0) {
        advance(f, c, dt, emitter.x, emitter.y, emitting);
    }
    // Tested after advance(), so an effect with opacity 0 keeps moving and shows its proper state
    // when it becomes visible again.
    if (f.particles.empty() || opacity <= 0.0f) {
        return;
    }
    // The root of the area scale gives one factor for both directions: 2 across and 8 up make 4.
    // Particle positions are already in world space, so only the size needs it.
    const float scale = std::sqrt(std::fabs(toWorld.a * toWorld.d - toWorld.b * toWorld.c));
    const bool additive = c.blendDestination == kGlOne;
    SDL_Texture* texture = f.page ? m_textures.textureOf(*f.page) : nullptr;
    for (const Particle& p : f.particles) {
        const float half = p.size * scale * 0.5f;
        if (half <= 0.0f) {
            continue;
        }
        // The minus sign makes positive rotation turn clockwise, as y points up here.
        const float rad = -p.rotation * kDegrees;
        const float cs = std::cos(rad), sn = std::sin(rad);
        QuadTransform m;
        m.a = cs;
        m.b = sn;
        m.c = -sn;
        m.d = cs;
        m.tx = p.x;
        m.ty = p.y;
        const QuadColor colour{p.colour[0], p.colour[1], p.colour[2], p.colour[3] * opacity};
        if (texture) {
            m_painter.drawTexturePart(texture, f.textureWidth, f.textureHeight, 0, 0, f.textureWidth,
                                      f.textureHeight, m, -half, -half, half, half, colour, additive);
        } else {
            m_painter.drawRect(m, -half, -half, half, half, colour);
        }
    }
}

void ParticlePainter::endFrame() {
    for (auto it = m_mFields.begin(); it != m_mFields.end();) {
        if (it->second->seenFrame != m_nFrame) {
            it = m_mFields.erase(it);
        } else {
            ++it;
        }
    }
    ++m_nFrame;
}

// Null when the effect has no field. The vector sits in a field allocated on its own, so the
// pointer outlasts additions to the map but not the endFrame() that drops the effect.
const std::vector<ParticlePainter::Particle>*
ParticlePainter::particlesOf(const ParticleSystem* system) const {
    auto found = m_mFields.find(system);
    return found == m_mFields.end() ? nullptr : &found->second->particles;
}

} // namespace zb
