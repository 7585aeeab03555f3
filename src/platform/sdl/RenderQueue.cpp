// Collects the frame's triangles in drawing order and draws them in runs.
#include "platform/sdl/RenderQueue.h"

#include <algorithm>
#include <cmath>

namespace zb {

namespace {

Uint8 toByte(float c) {
    return static_cast<Uint8>(std::lround(std::min(1.0f, std::max(0.0f, c)) * 255.0f));
}

SDL_Vertex toVertex(const DrawVertex& c) {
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

bool near(float a, float b) {
    return std::fabs(a - b) < 1e-4f;
}

} // namespace

// An upright rectangle whose texture runs across it (u along the screen's y): a quarter-turned
// picture. The software renderer copies upright rectangles as whole blocks and gets such a turn
// wrong in some directions, so these are drawn as four triangles around the centre instead.
bool RenderQueue::isTurnedRectangle(const DrawVertex* c) {
    const bool upright =
        (near(c[0].x, c[1].x) && near(c[1].y, c[2].y) && near(c[2].x, c[3].x) && near(c[3].y, c[0].y)) ||
        (near(c[0].y, c[1].y) && near(c[1].x, c[2].x) && near(c[2].y, c[3].y) && near(c[3].x, c[0].x));
    if (!upright) {
        return false;
    }
    // Along the first edge, does the texture change in the other direction than the position?
    const bool edgeAlongX = !near(c[0].x, c[1].x);
    const bool textureAlongU = !near(c[0].u, c[1].u);
    return edgeAlongX != textureAlongU;
}

void RenderQueue::addTurnedRectangle(Batch& batch, const DrawVertex* c) {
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

void RenderQueue::clear() {
    m_vVertices.clear();
    m_vIndices.clear();
    m_vBatches.clear();
    m_vShapes.clear();
}

void RenderQueue::addPolygon(SDL_Texture* texture, SDL_BlendMode blend, const DrawVertex* corners, int n) {
    if (n < 3) {
        return;
    }
    if (m_vBatches.empty() || m_vBatches.back().texture != texture || m_vBatches.back().blend != blend) {
        m_vBatches.push_back(Batch{texture, blend, static_cast<int>(m_vVertices.size()), 0,
                                   static_cast<int>(m_vIndices.size()), 0, static_cast<int>(m_vShapes.size()),
                                   0});
    }
    Batch& batch = m_vBatches.back();
    const int base = batch.vertexCount;
    Shape shape{batch.indexCount, 0, false, SDL_FRect{0, 0, 0, 0}, 0, 0, 0, 0, SDL_Color{255, 255, 255, 255}};
    shape.rect = asBlock(corners, n, shape);
    const int indicesBefore = batch.indexCount;
    addShape(batch, base, corners, n);
    shape.indexCount = batch.indexCount - indicesBefore;
    m_vShapes.push_back(shape);
    ++batch.shapeCount;
}

void RenderQueue::addShape(Batch& batch, int base, const DrawVertex* corners, int n) {
    if (n == 4 && batch.texture && isTurnedRectangle(corners)) {
        addTurnedRectangle(batch, corners);
        return;
    }
    for (int i = 0; i < n; ++i) {
        m_vVertices.push_back(toVertex(corners[i]));
    }
    // A polygon is given as 0-1-2-3... around: a fan of triangles from its first corner.
    for (int i = 1; i + 1 < n; ++i) {
        m_vIndices.push_back(base);
        m_vIndices.push_back(base + i);
        m_vIndices.push_back(base + i + 1);
    }
    batch.vertexCount += n;
    batch.indexCount += 3 * (n - 2);
}

// An upright rectangle, its texture upright too, of one colour.
bool RenderQueue::asBlock(const DrawVertex* c, int n, Shape& shape) {
    if (n != 4) {
        return false;
    }
    const bool edgesXY =
        near(c[0].y, c[1].y) && near(c[1].x, c[2].x) && near(c[2].y, c[3].y) && near(c[3].x, c[0].x);
    const bool edgesYX =
        near(c[0].x, c[1].x) && near(c[1].y, c[2].y) && near(c[2].x, c[3].x) && near(c[3].y, c[0].y);
    if (!edgesXY && !edgesYX) {
        return false;
    }
    for (int i = 1; i < 4; ++i) {
        if (c[i].r != c[0].r || c[i].g != c[0].g || c[i].b != c[0].b || c[i].a != c[0].a) {
            return false;
        }
    }
    // The texture must run along the same axes: u with x, v with y.
    int lo = 0, hi = 0; // the corners at the upper left and lower right
    for (int i = 1; i < 4; ++i) {
        if (c[i].x + c[i].y < c[lo].x + c[lo].y) {
            lo = i;
        }
        if (c[i].x + c[i].y > c[hi].x + c[hi].y) {
            hi = i;
        }
    }
    for (int i = 0; i < 4; ++i) {
        const bool sameX = near(c[i].x, c[lo].x), sameY = near(c[i].y, c[lo].y);
        if ((sameX && !near(c[i].u, c[lo].u)) || (sameY && !near(c[i].v, c[lo].v))) {
            return false;
        }
    }
    const float w = c[hi].x - c[lo].x, h = c[hi].y - c[lo].y;
    if (w <= 0.0f || h <= 0.0f) {
        return false;
    }
    shape.dst = SDL_FRect{c[lo].x, c[lo].y, w, h};
    shape.u0 = c[lo].u;
    shape.v0 = c[lo].v;
    shape.u1 = c[hi].u;
    shape.v1 = c[hi].v;
    shape.colour = SDL_Color{toByte(c[0].r), toByte(c[0].g), toByte(c[0].b), toByte(c[0].a)};
    return true;
}

int RenderQueue::flushAsBlocks(SDL_Renderer* renderer, const Batch& batch) {
    int calls = 0;
    int tw = 1, th = 1;
    if (batch.texture) {
        SDL_QueryTexture(batch.texture, nullptr, nullptr, &tw, &th);
    }
    const SDL_Vertex* vertices = &m_vVertices[batch.firstVertex];
    const int end = batch.firstShape + batch.shapeCount;
    int s = batch.firstShape;
    while (s < end) {
        if (!m_vShapes[s].rect) {
            // A run of other polygons in one call.
            const int first = m_vShapes[s].firstIndex;
            int count = 0;
            for (; s < end && !m_vShapes[s].rect; ++s) {
                count += m_vShapes[s].indexCount;
            }
            if (batch.texture) {
                SDL_SetTextureColorMod(batch.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(batch.texture, 255);
            }
            SDL_RenderGeometry(renderer, batch.texture, vertices, batch.vertexCount,
                               &m_vIndices[batch.firstIndex + first], count);
            ++calls;
            continue;
        }
        const Shape& shape = m_vShapes[s++];
        if (!batch.texture) {
            SDL_SetRenderDrawColor(renderer, shape.colour.r, shape.colour.g, shape.colour.b, shape.colour.a);
            SDL_RenderFillRectF(renderer, &shape.dst);
            ++calls;
            continue;
        }
        const float su0 = std::min(shape.u0, shape.u1), su1 = std::max(shape.u0, shape.u1);
        const float sv0 = std::min(shape.v0, shape.v1), sv1 = std::max(shape.v0, shape.v1);
        const SDL_Rect src{static_cast<int>(std::lround(su0 * tw)), static_cast<int>(std::lround(sv0 * th)),
                           std::max(1, static_cast<int>(std::lround((su1 - su0) * tw))),
                           std::max(1, static_cast<int>(std::lround((sv1 - sv0) * th)))};
        const int flip =
            (shape.u0 > shape.u1 ? SDL_FLIP_HORIZONTAL : 0) | (shape.v0 > shape.v1 ? SDL_FLIP_VERTICAL : 0);
        SDL_SetTextureColorMod(batch.texture, shape.colour.r, shape.colour.g, shape.colour.b);
        SDL_SetTextureAlphaMod(batch.texture, shape.colour.a);
        SDL_RenderCopyExF(renderer, batch.texture, &src, &shape.dst, 0.0, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
        ++calls;
    }
    if (batch.texture) {
        SDL_SetTextureColorMod(batch.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(batch.texture, 255);
    }
    return calls;
}

void RenderQueue::flush(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    const bool software =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    flush(renderer, software);
}

void RenderQueue::flush(SDL_Renderer* renderer, bool blocks) {
    m_nLastDrawCalls = 0;
    for (const Batch& batch : m_vBatches) {
        if (batch.texture) {
            SDL_SetTextureBlendMode(batch.texture, batch.blend);
        }
        SDL_SetRenderDrawBlendMode(renderer, batch.blend);
        if (blocks) {
            m_nLastDrawCalls += flushAsBlocks(renderer, batch);
            continue;
        }
        SDL_RenderGeometry(renderer, batch.texture, &m_vVertices[batch.firstVertex], batch.vertexCount,
                           &m_vIndices[batch.firstIndex], batch.indexCount);
        ++m_nLastDrawCalls;
    }
    clear();
}

} // namespace zb
