// Collects the frame's triangles in drawing order and draws them in runs.
#include "platform/sdl/RenderQueue.h"

#include <algorithm>
#include <cmath>

namespace zb {

namespace {

Uint8 toByte(float c)
{
    return static_cast<Uint8>(std::lround(std::min(1.0f, std::max(0.0f, c)) * 255.0f));
}

} // namespace

void RenderQueue::clear()
{
    m_vVertices.clear();
    m_vIndices.clear();
    m_vBatches.clear();
}

void RenderQueue::addPolygon(SDL_Texture* texture, SDL_BlendMode blend, const DrawVertex* corners, int n)
{
    if (n < 3) {
        return;
    }
    if (m_vBatches.empty() || m_vBatches.back().texture != texture || m_vBatches.back().blend != blend) {
        m_vBatches.push_back(Batch{texture, blend, static_cast<int>(m_vVertices.size()), 0,
                                   static_cast<int>(m_vIndices.size()), 0});
    }
    Batch& batch = m_vBatches.back();
    const int base = batch.vertexCount;
    for (int i = 0; i < n; ++i) {
        const DrawVertex& c = corners[i];
        SDL_Vertex v;
        v.position.x = c.x;
        v.position.y = c.y;
        v.tex_coord.x = c.u;
        v.tex_coord.y = c.v;
        v.color.r = toByte(c.r);
        v.color.g = toByte(c.g);
        v.color.b = toByte(c.b);
        v.color.a = toByte(c.a);
        m_vVertices.push_back(v);
    }
    // A quad is given as 0-1-2-3 around; its two triangles share the 0-2 diagonal, the layout the
    // software renderer recognises as a rectangle and copies without rasterising triangles.
    for (int i = 1; i + 1 < n; ++i) {
        m_vIndices.push_back(base);
        m_vIndices.push_back(base + i);
        m_vIndices.push_back(base + i + 1);
    }
    batch.vertexCount += n;
    batch.indexCount += 3 * (n - 2);
}

void RenderQueue::flush(SDL_Renderer* renderer)
{
    m_nLastDrawCalls = 0;
    for (const Batch& batch : m_vBatches) {
        if (batch.texture) {
            SDL_SetTextureBlendMode(batch.texture, batch.blend);
        }
        SDL_SetRenderDrawBlendMode(renderer, batch.blend);
        SDL_RenderGeometry(renderer, batch.texture, &m_vVertices[batch.firstVertex], batch.vertexCount,
                           &m_vIndices[batch.firstIndex], batch.indexCount);
        ++m_nLastDrawCalls;
    }
    clear();
}

} // namespace zb
