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

SDL_Vertex toVertex(const DrawVertex& c)
{
    SDL_Vertex v;
    v.position.x = c.x;
    v.position.y = c.y;
    v.tex_coord.x = c.u;
    v.tex_coord.y = c.v;
    v.color.r = toByte(c.r);
    v.color.g = toByte(c.g);
    v.color.b = toByte(c.b);
    v.color.a = toByte(c.a);
    return v;
}

bool near(float a, float b)
{
    return std::fabs(a - b) < 1e-4f;
}

} // namespace

// An upright rectangle whose texture runs across it (u along the screen's y): a quarter-turned
// picture. The software renderer copies upright rectangles as whole blocks and gets such a turn
// wrong in some directions, so these are drawn as four triangles around the centre instead.
bool RenderQueue::isTurnedRectangle(const DrawVertex* c)
{
    const bool upright = (near(c[0].x, c[1].x) && near(c[1].y, c[2].y) && near(c[2].x, c[3].x) && near(c[3].y, c[0].y)) ||
                         (near(c[0].y, c[1].y) && near(c[1].x, c[2].x) && near(c[2].y, c[3].y) && near(c[3].x, c[0].x));
    if (!upright) {
        return false;
    }
    // Along the first edge, does the texture change in the other direction than the position?
    const bool edgeAlongX = !near(c[0].x, c[1].x);
    const bool textureAlongU = !near(c[0].u, c[1].u);
    return edgeAlongX != textureAlongU;
}

void RenderQueue::addTurnedRectangle(Batch& batch, const DrawVertex* c)
{
    const int base = batch.vertexCount;
    DrawVertex centre;
    centre.x = (c[0].x + c[2].x) * 0.5f;
    centre.y = (c[0].y + c[2].y) * 0.5f;
    centre.u = (c[0].u + c[2].u) * 0.5f;
    centre.v = (c[0].v + c[2].v) * 0.5f;
    centre.r = (c[0].r + c[1].r + c[2].r + c[3].r) * 0.25f;
    centre.g = (c[0].g + c[1].g + c[2].g + c[3].g) * 0.25f;
    centre.b = (c[0].b + c[1].b + c[2].b + c[3].b) * 0.25f;
    centre.a = (c[0].a + c[1].a + c[2].a + c[3].a) * 0.25f;
    m_vVertices.push_back(toVertex(centre));
    for (int i = 0; i < 4; ++i) {
        m_vVertices.push_back(toVertex(c[i]));
    }
    for (int i = 0; i < 4; ++i) {
        m_vIndices.push_back(base);
        m_vIndices.push_back(base + 1 + i);
        m_vIndices.push_back(base + 1 + (i + 1) % 4);
    }
    batch.vertexCount += 5;
    batch.indexCount += 12;
}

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
    if (n == 4 && texture && isTurnedRectangle(corners)) {
        addTurnedRectangle(batch, corners);
        return;
    }
    for (int i = 0; i < n; ++i) {
        m_vVertices.push_back(toVertex(corners[i]));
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
