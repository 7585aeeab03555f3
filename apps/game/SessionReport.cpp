// The session report of the memory benchmark.
#include "SessionReport.h"

#include "platform/core/Log.h"
#include "platform/sdl/TextureCache.h"
#include "play/GameLayer.h"
#include "ui/LevelLayer.h"

#include <sys/resource.h>

#include <ctime>
#include <fstream>
#include <sstream>

namespace {

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Resident kilobytes now: of the GL stack (driver and its compiler, which the memory goal leaves
// out), of other mapped files (code), and of anonymous memory (the heap, pictures included).
struct Resident {
    long gl = 0, files = 0, anonymous = 0;
};

Resident residentNow() {
    std::ifstream maps("/proc/self/smaps");
    std::string line;
    enum { Anonymous, File, Gl } kind = Anonymous;
    Resident r;
    while (std::getline(maps, line)) {
        const size_t dash = line.find('-');
        if (dash != std::string::npos && dash < 17 && line.find(':') > dash + 2) {
            // A mapping's first line: "start-end perms offset dev inode [path]".
            const size_t path = line.find(" /");
            if (path == std::string::npos) {
                kind = Anonymous;
            } else {
                const std::string file = line.substr(path + 1);
                const bool gl =
                    file.find("libGL") != std::string::npos || file.find("libEGL") != std::string::npos ||
                    file.find("libLLVM") != std::string::npos || file.find("/dri/") != std::string::npos ||
                    file.find("libgallium") != std::string::npos ||
                    file.find("libglapi") != std::string::npos;
                kind = gl ? Gl : File;
            }
        } else if (line.compare(0, 4, "Rss:") == 0) {
            const long kb = std::stol(line.substr(4));
            (kind == Gl ? r.gl : kind == File ? r.files : r.anonymous) += kb;
        }
    }
    return r;
}

double wallSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

constexpr const char* kScreenNames[] = {"loading", "map", "level"};

} // namespace

SessionReport::Screen SessionReport::currentScreen() {
    if (GameLayer::getInstance()) {
        return Screen::Level;
    }
    return LevelLayer::g_levellayer ? Screen::Map : Screen::Loading;
}

void SessionReport::beginFrame() {
    m_dFrameStart = threadCpuSeconds();
}

void SessionReport::endFrame(Screen screen) {
    const double cpu = threadCpuSeconds(), wall = wallSeconds();
    Tally& t = m_tally[static_cast<int>(screen)];
    t.frameCpu += cpu - m_dFrameStart;
    if (m_dLastCpu >= 0.0) {
        t.loopCpu += cpu - m_dLastCpu;
        t.wall += wall - m_dLastWall;
    }
    ++t.frames;
    m_dLastCpu = cpu;
    m_dLastWall = wall;
}

bool SessionReport::write(const std::string& path, const zb::TextureCache& textures) const {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::ostringstream out;
    const Resident now = residentNow();
    const long gl = now.gl;
    out << "peak_resident_kb " << usage.ru_maxrss << "\n"
        << "gl_resident_kb " << gl << "\n"
        << "peak_resident_without_gl_kb " << usage.ru_maxrss - gl << "\n"
        << "resident_end_kb files " << now.files << " anonymous " << now.anonymous << "\n"
        << "texture_peak_bytes " << textures.peakTextureBytes() << "\n"
        << "texture_end_bytes " << textures.textureBytes() << "\n";
    for (int i = 0; i < static_cast<int>(Screen::Count); ++i) {
        const Tally& t = m_tally[i];
        const double frames = t.frames > 0 ? static_cast<double>(t.frames) : 1.0;
        out << "screen " << kScreenNames[i] << " frames " << t.frames << " frame_cpu_ms "
            << 1000.0 * t.frameCpu / frames << " wall_s " << t.wall << " loop_cpu_percent "
            << (t.wall > 0.0 ? 100.0 * t.loopCpu / t.wall : 0.0) << "\n";
    }
    for (const auto& [name, use] : textures.usage()) {
        out << "picture " << name << " " << use.width << "x" << use.height << " bpp " << use.bytesPerPixel
            << " bytes " << use.bytes << " loads " << use.loads << (use.bLoaded ? " held" : " dropped")
            << "\n";
    }
    std::ofstream file(path);
    file << out.str();
    if (!file) {
        zb::logError("cannot write the memory report " + path);
        return false;
    }
    return true;
}
