// The installed game: `cmake --install` into a temporary prefix puts the game, its assets, the desktop
// entry, the icons and the metadata where a Linux desktop looks for them, their validators accept
// them, and the installed game started from another folder shows the build tree's map screen.
#include "../support/VirtualDisplay.h"
#include "Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const std::string kAppId = ZEMBRILO_APP_ID;
const std::string kDataDir = ZEMBRILO_INSTALL_DATADIR;
// The frame of the fixed clock at which the world map is on show, before any dialog opens on it.
constexpr int kMapFrame = 240;

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string shellQuoted(const std::string& s) {
    return "'" + s + "'";
}

// Runs a command with its output in log; true when it exits with status 0.
bool runLogged(const std::string& command, const std::string& log) {
    return std::system((command + " > " + shellQuoted(log) + " 2>&1").c_str()) == 0;
}

bool haveProgram(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// The value of `key=` in a desktop entry, or an empty string.
std::string desktopValue(const std::string& entry, const std::string& key) {
    std::istringstream lines(entry);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.compare(0, key.size() + 1, key + "=") == 0) {
            return line.substr(key.size() + 1);
        }
    }
    return std::string();
}

// A temporary folder, removed with everything in it when the object goes.
class TempDir final {
public:
    TempDir() {
        std::random_device seed;
        m_strPath = (fs::temp_directory_path() / ("zb_install_" + std::to_string(seed()))).string();
        fs::create_directories(m_strPath);
    }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(m_strPath, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string file(const std::string& name) const { return m_strPath + "/" + name; }

private:
    std::string m_strPath;
};

// A PNG picture; empty (with the reason among the test's failures) when it cannot be read.
zbart::Image loadPicture(const std::string& path) {
    try {
        return zbart::readPng(path);
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
        return zbart::Image();
    }
}

// How many pixels of two pictures of one size differ; -1 when the sizes differ.
long differingPixels(const zbart::Image& a, const zbart::Image& b) {
    if (a.width != b.width || a.height != b.height) {
        return -1;
    }
    long n = 0;
    for (size_t i = 0; i < a.pixels.size(); i += 4) {
        n += std::equal(&a.pixels[i], &a.pixels[i] + 4, &b.pixels[i]) ? 0 : 1;
    }
    return n;
}

class Installed : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_pDir = new TempDir();
        s_strPrefix = s_pDir->file("prefix");
        const std::string command = std::string("'" ZEMBRILO_CMAKE "' --install '" ZEMBRILO_BINARY_DIR "'");
        s_bInstalled =
            runLogged(command + " --prefix " + shellQuoted(s_strPrefix), s_pDir->file("install.log"));
    }
    static void TearDownTestSuite() {
        delete s_pDir;
        s_pDir = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_bInstalled) << readAll(s_pDir->file("install.log")); }

    static std::string installed(const std::string& relative) { return s_strPrefix + "/" + relative; }
    static const TempDir& dir() { return *s_pDir; }

private:
    static TempDir* s_pDir;
    static std::string s_strPrefix;
    static bool s_bInstalled;
};

TempDir* Installed::s_pDir = nullptr;
std::string Installed::s_strPrefix;
bool Installed::s_bInstalled = false;

} // namespace

TEST_F(Installed, DesktopEntryIconsAndMetadataAreWhereTheDesktopLooksAndValid) {
    const std::string entryPath = installed(kDataDir + "/applications/" + kAppId + ".desktop");
    const std::string metainfoPath = installed(kDataDir + "/metainfo/" + kAppId + ".metainfo.xml");
    ASSERT_TRUE(fs::is_regular_file(entryPath)) << entryPath;
    ASSERT_TRUE(fs::is_regular_file(metainfoPath)) << metainfoPath;

    // The entry starts the installed game by name and shows the installed icon.
    const std::string entry = readAll(entryPath);
    const std::string exec = desktopValue(entry, "Exec");
    const std::string game = exec.substr(0, exec.find(' '));
    EXPECT_TRUE(fs::is_regular_file(installed(std::string(ZEMBRILO_INSTALL_BINDIR) + "/" + game)))
        << "Exec=" << exec;
    EXPECT_EQ(desktopValue(entry, "Icon"), kAppId);

    // Every size the hicolor theme is looked up in, each picture exactly that size, and the drawing.
    std::istringstream sizes(ZEMBRILO_ICON_SIZES);
    int size = 0;
    while (sizes >> size) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::string path = installed(kDataDir + "/icons/hicolor/" + name + "/apps/" + kAppId + ".png");
        const zbart::Image icon = loadPicture(path);
        EXPECT_EQ(icon.width, size) << path;
        EXPECT_EQ(icon.height, size) << path;
    }
    EXPECT_TRUE(fs::is_regular_file(installed(kDataDir + "/icons/hicolor/scalable/apps/" + kAppId + ".svg")));

    ASSERT_TRUE(haveProgram("desktop-file-validate"))
        << "desktop-file-validate is missing (scripts/test installs it)";
    ASSERT_TRUE(haveProgram("appstreamcli")) << "appstreamcli is missing (scripts/test installs it)";
    const std::string log = dir().file("validate.log");
    EXPECT_TRUE(runLogged("desktop-file-validate " + shellQuoted(entryPath), log)) << readAll(log);
    EXPECT_TRUE(runLogged("appstreamcli validate --no-net " + shellQuoted(metainfoPath), log))
        << readAll(log);
}

TEST_F(Installed, EveryAssetOfTheBuildIsInstalled) {
    const fs::path buildRoot = ZEMBRILO_ASSET_ROOT;
    const fs::path root = installed(ZEMBRILO_INSTALL_ASSETDIR);
    size_t files = 0;
    for (const auto& f : fs::recursive_directory_iterator(buildRoot)) {
        const fs::path relative = fs::relative(f.path(), buildRoot);
        if (!f.is_regular_file() || relative == "art-manifest.txt") {
            continue;
        }
        ++files;
        const fs::path copy = root / relative;
        EXPECT_TRUE(fs::is_regular_file(copy)) << relative;
        if (fs::is_regular_file(copy)) {
            EXPECT_EQ(fs::file_size(copy), f.file_size()) << relative;
        }
    }
    EXPECT_GT(files, 0u) << "the build made no assets to install";
}

TEST_F(Installed, InstalledGameShowsTheBuildsMapScreenFromAnotherFolder) {
    ASSERT_TRUE(haveProgram("xvfb-run")) << "xvfb-run is missing (scripts/test installs it)";
    // The installed game starts in a folder of its own, away from the prefix and the build tree;
    // the build's game is the reference, both on the same virtual display, side by side.
    const std::string elsewhere = dir().file("elsewhere");
    fs::create_directories(elsewhere);
    const std::string game = installed(std::string(ZEMBRILO_INSTALL_BINDIR) + "/zembrilo");
    const std::string shot = ZEMBRILO_TEST_OUTPUT "/installed-map.png";
    const std::string reference = dir().file("build-map.png"), loading = dir().file("loading.png");
    const std::string gameLog = dir().file("installed.log"), referenceLog = dir().file("build.log");
    const std::string frames = " --software --seed 7 --frames ";
    const std::string script = dir().file("run.sh");
    {
        std::ofstream out(script);
        out << "cd " << shellQuoted(elsewhere) << " || exit 1\n"
            << shellQuoted(game) << frames << kMapFrame << " --store "
            << shellQuoted(elsewhere + "/store.dat") << " --screenshot " << shellQuoted(shot) << " > "
            << shellQuoted(gameLog) << " 2>&1 &\n"
            << "installed=$!\n"
            << "'" ZEMBRILO_GAME_EXE "'" << frames << kMapFrame << " --store "
            << shellQuoted(dir().file("build.dat")) << " --screenshot " << shellQuoted(reference) << " > "
            << shellQuoted(referenceLog) << " 2>&1 || exit 1\n"
            << "'" ZEMBRILO_GAME_EXE "'" << frames << "1 --store " << shellQuoted(dir().file("loading.dat"))
            << " --screenshot " << shellQuoted(loading) << " > /dev/null 2>&1 || exit 1\n"
            << "wait $installed\n";
    }
    // Under the sanitizers, the leaks of the X and D-Bus libraries behind the window are not the game's.
    const std::string command =
        zbtest::virtualDisplayCommand() +
        "env SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 HOME=" + shellQuoted(elsewhere) +
        " XDG_DATA_HOME=" + shellQuoted(elsewhere + "/data") +
        " LSAN_OPTIONS=suppressions='" ZEMBRILO_LSAN_SUPPRESSIONS "':print_suppressions=0 "
        "sh " +
        shellQuoted(script);
    fs::remove(shot);
    ASSERT_EQ(std::system(command.c_str()), 0) << "installed game:\n"
                                               << readAll(gameLog) << "\nbuild's game:\n"
                                               << readAll(referenceLog);

    // It read the assets installed beside it, not the build tree's, and found every picture.
    const std::string log = readAll(gameLog);
    const std::string root = fs::path(installed(ZEMBRILO_INSTALL_ASSETDIR)).lexically_normal().string();
    EXPECT_NE(log.find("assets from " + root + "\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("no atlas"), std::string::npos) << log;

    const zbart::Image map = loadPicture(shot), expected = loadPicture(reference),
                       first = loadPicture(loading);
    ASSERT_FALSE(map.empty() || expected.empty() || first.empty());
    EXPECT_EQ(map.width, 512);
    EXPECT_EQ(map.height, 911);
    EXPECT_EQ(differingPixels(map, expected), 0)
        << "the installed game's map screen differs from the build's";
    // The map is on show, not the loading screen the game starts with.
    EXPECT_GT(differingPixels(map, first), map.width * map.height / 3);
}
