// Collects the frame's triangles in drawing order and draws each run of one texture and blend
// mode with a single SDL_RenderGeometry call. On the software renderer, upright rectangles of
// one colour are copied as blocks instead, which that renderer does many times faster than it
// fills triangles.
#pragma once

#include <SDL.h>

#include <vector>

namespace zb {

// A corner of something drawn: pixel position, texture coordinates (0..1) and colour (0..1).
struct DrawVertex {
    float x = 0.0f, y = 0.0f;
    float u = 0.0f, v = 0.0f;
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

class RenderQueue final {
public:
    // Starts a frame. Storage is kept from frame to frame, so a steady scene allocates nothing.
    void clear();

    // A convex polygon of n >= 3 corners (a triangle fan). texture may be null for flat colour.
    void addPolygon(SDL_Texture* texture, SDL_BlendMode blend, const DrawVertex* corners, int n);

    // Draws everything queued, in order, then clears. blocks: copy upright rectangles as blocks
    // (the software renderer's fast way); by default, when the renderer is the software one.
    void flush(SDL_Renderer* renderer, bool blocks);
    void flush(SDL_Renderer* renderer);

    int batchCount() const { return static_cast<int>(m_vBatches.size()); }
    int vertexCount() const { return static_cast<int>(m_vVertices.size()); }
    // Draw calls made by the last flush.
    int lastDrawCalls() const { return m_nLastDrawCalls; }

private:
    // One polygon as queued; rect ones keep what a block copy needs.
    struct Shape {
        int firstIndex;
        int indexCount;
        bool rect;
        SDL_FRect dst;
        float u0, v0, u1, v1; // texture coordinates at dst's upper left and lower right corners
        SDL_Color colour;
    };
    struct Batch {
        SDL_Texture* texture;
        SDL_BlendMode blend;
        int firstVertex;
        int vertexCount;
        int firstIndex;
        int indexCount;
        int firstShape;
        int shapeCount;
    };

    static bool isTurnedRectangle(const DrawVertex* corners);
    static bool asBlock(const DrawVertex* corners, int n, Shape& shape);
    int flushAsBlocks(SDL_Renderer* renderer, const Batch& batch);
    void addTurnedRectangle(Batch& batch, const DrawVertex* corners);
    void addShape(Batch& batch, int base, const DrawVertex* corners, int n);

    std::vector<SDL_Vertex> m_vVertices;
    std::vector<int> m_vIndices; // relative to the batch's first vertex
    std::vector<Batch> m_vBatches;
    std::vector<Shape> m_vShapes;
    int m_nLastDrawCalls = 0;
};

} // namespace zb
