// CPU time of one desktop frame: a full 9 x 9 board with 200 particles alive, software renderer; and
// the board's busiest moment with the game's own assets: two colour clearers swapped together, their
// rainbow over the board while the pieces burst one after the other with their score numbers.
// Run it under a virtual display: xvfb-run -a build/apps/game/bench_sdl_frame
#include "BoardPainter.h"

#include "app/PreloadLists.h"
#include "platform/core/Director.h"
#include "platform/core/DrawList.h"
#include "platform/core/FileUtils.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/SkeletonAnimation.h"
#include "platform/core/SpriteFrameCache.h"
#include "platform/core/WallClock.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/PictureBook.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/View.h"
#include "play/GameLayer.h"

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// Every allocation of the program is counted (AllocationCount.cpp), so the steady state can be seen
// to make none.
extern std::atomic<long> g_nAllocations;

namespace {

constexpr int kParticles = 200;
const std::string kDir = (std::filesystem::temp_directory_path() / "zembrilo-bench-frame").string();

std::string fullBoardLevel() {
    std::string map, symbol, spawns;
    for (int r = 0; r < 9; ++r) {
        map += "111111111\n";
        symbol += "*,*,*,*,*,*,*,*,*\n";
    }
    for (int c = 0; c < 9; ++c) {
        spawns += "8," + std::to_string(c) + "\n";
    }
    return "<level><config><row_count>9</row_count><column_count>9</column_count><color_count>6</color_count>"
           "<moves_total>30</moves_total></config><target><target_s0>10</target_s0>"
           "<target_score_star1>1000</target_score_star1><target_score_star2>2000</target_score_star2>"
           "<target_score_star3>3000</target_score_star3></target><screen><map>\n" +
           map + "</map><symbol>\n" + symbol + "</symbol><new>\n" + spawns + "</new></screen></level>";
}

// One atlas page with the pieces and tiles at twice the design size, and a particle picture.
void makeAtlas() {
    std::filesystem::create_directories(kDir);
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, 1024, 512, 32, SDL_PIXELFORMAT_ARGB8888);
    const char* names[8] = {"f0.png", "f1.png", "f2.png",       "f3.png",
                            "f4.png", "f5.png", "block_01.png", "block_02.png"};
    for (int i = 0; i < 8; ++i) {
        SDL_Rect r{(i % 4) * 176, (i / 4) * 176, 176, 176};
        SDL_FillRect(page, &r, SDL_MapRGBA(page->format, 40 * i, 255 - 30 * i, 120, 255));
        auto frame = zb::make<zb::SpriteFrame>(names[i], "atlas.png", zb::Rect(r.x, r.y, 176, 176), false,
                                               zb::Vec2(0, 0), zb::Size(88, 88), 2.0f);
        zb::SpriteFrameCache::getInstance().addSpriteFrame(frame);
    }
    IMG_SavePNG(page, (kDir + "/atlas.png").c_str());
    SDL_FreeSurface(page);
    SDL_Surface* spark = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(spark, nullptr, SDL_MapRGBA(spark->format, 255, 220, 120, 160));
    IMG_SavePNG(spark, (kDir + "/spark.png").c_str());
    SDL_FreeSurface(spark);
}

struct Particle {
    float x, y, vx, vy, size, life;
};

// With present false the frame is built (game step, board and particles queued, clipped and
// batched) but not handed to the renderer: the game's own share of the frame.
void boardFrame(benchmark::State& state, bool present) {
    zb::ViewOptions options;
    options.software = true;
    options.vsync = false;
    std::unique_ptr<zb::View> view = zb::View::createWindow(options);
    if (!view) {
        view = zb::View::createOffscreen(512, 911);
    }
    zb::TextureCache textures(view->renderer(), [](const std::string& name) { return kDir + "/" + name; });
    zb::PictureBook pictures(textures, zb::PictureBook::findInFrameCache);
    zb::Painter painter(view->renderer());
    zb::SceneRenderer renderer(painter, textures, pictures);
    BoardPainter boardPainter(pictures);
    renderer.setDecorator(&boardPainter);
    // The level screen alone, with no dialogs: the goal dialog's end is played at once.
    zb::Director& director = zb::Director::getInstance();
    director.reset();
    zb::Ptr<GameLayer> layer = GameLayer::create(nullptr, nullptr);
    director.runWithScene(GameLayer::createScene(layer));
    std::string text;
    if (!zb::FileUtils::readWholeFile(kDir + "/full9x9.xml", text) ||
        !layer->createFromText(text, "full9x9.xml")) {
        state.SkipWithError("the 9 x 9 level cannot be opened");
        return;
    }
    layer->afterTagertMoveBack(-1);
    boardPainter.setBoard(layer->board());
    // Let the pieces fall in and settle.
    for (int i = 0; i < 600; ++i) {
        director.step(1.0 / 60.0);
    }
    const zb::TextureCache::Entry& spark = textures.get("spark.png");
    const zb::FrameRegion sparkFrame = zb::FrameRegion::wholeTexture(32, 32);
    std::vector<Particle> particles(kParticles);
    for (int i = 0; i < kParticles; ++i) {
        particles[i] =
            Particle{256.0f,         428.0f,          std::cos(i * 0.7f) * 90.0f, std::sin(i * 0.7f) * 90.0f,
                     10.0f + i % 12, (i % 60) / 60.0f};
    }

    long frames = 0;
    long allocationsBefore = 0;
    long stepAllocations = 0; // made by the game's step (the engine and the rules), not the drawing
    int drawCalls = 0;
    for (auto _ : state) {
        if (frames == 5) {
            allocationsBefore = g_nAllocations.load();
        }
        const long beforeStep = g_nAllocations.load();
        director.step(1.0 / 60.0);
        if (frames >= 5) {
            stepAllocations += g_nAllocations.load() - beforeStep;
        }
        for (Particle& p : particles) {
            p.life += 1.0f / 60.0f;
            if (p.life > 1.0f) {
                p.life -= 1.0f;
                p.x = 256.0f;
                p.y = 428.0f;
            }
            p.x += p.vx / 60.0f;
            p.y += p.vy / 60.0f;
        }
        SDL_SetRenderDrawColor(view->renderer(), 0, 0, 0, 255);
        SDL_RenderClear(view->renderer());
        painter.begin(view->pixelFit());
        renderer.drawDirector(director);
        for (const Particle& p : particles) {
            zb::QuadTransform m;
            m.a = m.d = p.size / 32.0f;
            m.tx = p.x - p.size * 0.5f;
            m.ty = p.y - p.size * 0.5f;
            painter.drawFrame(spark.texture, sparkFrame, m, zb::QuadColor{1, 1, 1, 1.0f - p.life}, false,
                              false, 1.0f, true);
        }
        if (present) {
            painter.end();
            SDL_RenderPresent(view->renderer());
            drawCalls = painter.drawCallsLastFrame();
        }
        renderer.endFrame();
        ++frames;
    }
    state.counters["draw_calls"] = drawCalls;
    state.counters["allocs_per_frame"] =
        frames > 5
            ? static_cast<double>(g_nAllocations.load() - allocationsBefore) / static_cast<double>(frames - 5)
            : 0;
    state.counters["step_allocs_per_frame"] =
        frames > 5 ? static_cast<double>(stepAllocations) / static_cast<double>(frames - 5) : 0;
    state.counters["renderer_software"] = view->rendererName() == "software" ? 1 : 0;
    boardPainter.setBoard(nullptr);
    director.reset();
}

// Two colour clearers side by side on a 9 x 9 board of the game's assets; the goal (99 pieces of
// colour 5) keeps the level going.
std::string clearerPairLevel() {
    std::string symbol;
    for (int r = 8; r >= 0; --r) {
        for (int c = 0; c < 9; ++c) {
            symbol += std::to_string((c + 2 * r) % 5) + (c < 8 ? "," : "\n");
        }
    }
    std::string tool;
    for (int r = 8; r >= 0; --r) {
        tool += r == 4 ? "0,0,0,5,5,0,0,0,0\n" : "0,0,0,0,0,0,0,0,0\n";
    }
    std::string map, spawns;
    for (int r = 0; r < 9; ++r) {
        map += "111111111\n";
    }
    for (int c = 0; c < 9; ++c) {
        spawns += "8," + std::to_string(c) + "\n";
    }
    return "<level><config><row_count>9</row_count><column_count>9</column_count><color_count>5</color_count>"
           "<moves_total>30</moves_total></config><target><target_s5>99</target_s5>"
           "<target_score_star1>100000</target_score_star1><target_score_star2>200000</target_score_star2>"
           "<target_score_star3>300000</target_score_star3></target><screen><map>\n" +
           map + "</map><symbol>\n" + symbol + "</symbol><tool>\n" + tool + "</tool><new>\n" + spawns +
           "</new></screen></level>";
}

// The asset root of the build (ZEMBRILO_BENCH_ASSETS names another).
std::string benchAssets() {
    const char* root = std::getenv("ZEMBRILO_BENCH_ASSETS");
    return root && *root ? root : ZEMBRILO_ASSET_ROOT;
}

// The moment is frozen: each frame draws the same scene (nothing is stepped), so every frame
// measures the drawing of exactly that moment.
void BM_BusiestBoardMomentClearerPair(benchmark::State& state) {
    zb::FileUtils& files = zb::FileUtils::getInstance();
    files.setAssetRoot(benchAssets());
    files.addSearchPath("csb_candy");
    files.addSearchPath("csb_ui");
    if (!files.isFileExist("plist/tex_symbol.plist")) {
        state.SkipWithError("the game's assets have not been built");
        return;
    }
    for (const char* atlas : reloadPlists) {
        zb::SpriteFrameCache::getInstance().addSpriteFramesWithFile(std::string(atlas) + "plist",
                                                                    std::string(atlas) + "png");
    }
    for (const char* animation : kPreloadAnimations) {
        zb::SkeletonDataCache::getInstance().addFile(animation);
    }
    zb::ViewOptions options;
    options.software = true;
    options.vsync = false;
    std::unique_ptr<zb::View> view = zb::View::createWindow(options);
    if (!view) {
        view = zb::View::createOffscreen(512, 911);
    }
    zb::TextureCache textures(view->renderer(), [](const std::string& name) {
        return zb::FileUtils::getInstance().fullPathForFilename(name);
    });
    zb::PictureBook pictures(textures, zb::PictureBook::findInFrameCache);
    zb::Painter painter(view->renderer());
    zb::SceneRenderer renderer(painter, textures, pictures);
    BoardPainter boardPainter(pictures);
    renderer.setDecorator(&boardPainter);
    zb::Director& director = zb::Director::getInstance();
    std::string text;
    if (!zb::FileUtils::readWholeFile(kDir + "/clearers9x9.xml", text)) {
        state.SkipWithError("the clearer level cannot be read");
        return;
    }
    const float x = 3.5f * 88.0f, y = 4.5f * 88.0f;
    zb::Ptr<GameLayer> layer;
    // Opens the level, lets it settle, swaps the two clearers and plays the given frames after.
    auto playTo = [&](int frames, size_t* most, int* busiest) {
        director.reset();
        zb::setWallClockMillisSource([]() { return static_cast<int64_t>(7); }); // the same level each time
        layer = GameLayer::create(nullptr, nullptr);
        director.runWithScene(GameLayer::createScene(layer));
        if (!layer->createFromText(text, "clearers9x9.xml")) {
            return false;
        }
        layer->afterTagertMoveBack(-1);
        boardPainter.setBoard(layer->board());
        for (int i = 0; i < 300; ++i) {
            director.step(1.0 / 60.0);
        }
        if (layer->board()->onTouchBegan(BoardPoint{x, y})) {
            layer->board()->onTouchEnded(BoardPoint{x + 40.0f, y});
        }
        for (int i = 1; i <= frames; ++i) {
            director.step(1.0 / 60.0);
            if (most) {
                const size_t n = zb::collectDrawList(director).size();
                if (n > *most) {
                    *most = n;
                    *busiest = i;
                }
            }
        }
        return true;
    };
    // The busiest frame of the three seconds after the swap (the most things drawn), played again.
    size_t most = 0;
    int busiest = 0;
    if (!playTo(180, &most, &busiest) || !playTo(busiest, nullptr, nullptr)) {
        state.SkipWithError("the clearer level cannot be opened");
        return;
    }
    int drawCalls = 0;
    for (auto _ : state) {
        SDL_SetRenderDrawColor(view->renderer(), 0, 0, 0, 255);
        SDL_RenderClear(view->renderer());
        painter.begin(view->pixelFit());
        renderer.drawDirector(director);
        painter.end();
        SDL_RenderPresent(view->renderer());
        drawCalls = painter.drawCallsLastFrame();
        renderer.endFrame();
    }
    state.counters["draw_calls"] = drawCalls;
    state.counters["things_drawn"] = static_cast<double>(zb::collectDrawList(director).size());
    state.counters["frame_after_swap"] = busiest;
}

void BM_BoardFrameWith200Particles(benchmark::State& state) {
    boardFrame(state, true);
}

void BM_BoardFrameWith200ParticlesQueuedOnly(benchmark::State& state) {
    boardFrame(state, false);
}

} // namespace

BENCHMARK(BM_BoardFrameWith200Particles)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BoardFrameWith200ParticlesQueuedOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BusiestBoardMomentClearerPair)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    zb::KeyValueStore::getInstance().open(kDir + "/store.dat");
    makeAtlas();
    {
        std::FILE* f = std::fopen((kDir + "/full9x9.xml").c_str(), "w");
        const std::string level = fullBoardLevel();
        std::fwrite(level.data(), 1, level.size(), f);
        std::fclose(f);
    }
    {
        std::FILE* f = std::fopen((kDir + "/clearers9x9.xml").c_str(), "w");
        const std::string level = clearerPairLevel();
        std::fwrite(level.data(), 1, level.size(), f);
        std::fclose(f);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SDL_Quit();
    std::filesystem::remove_all(kDir);
    return 0;
}
