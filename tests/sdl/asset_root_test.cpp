// Where the desktop game looks for its asset root: command line, beside the installed game, build tree.
#include "SdlTestEnv.h"

#include "platform/core/Log.h"
#include "platform/sdl/AssetRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

TEST(AssetRoot, TakesTheFirstFolderThatExistsAndSaysWhyItPassedOverOthers) {
    zbtest::TempDir dir;
    // An installed tree (bin/ and share/zembrilo/assets/), a build tree's asset root, a given folder.
    fs::create_directories(dir.file("prefix/bin"));
    fs::create_directories(dir.file("prefix/share/zembrilo/assets"));
    fs::create_directories(dir.file("build/assets"));
    fs::create_directories(dir.file("given"));
    const std::string installed = dir.file("prefix/share/zembrilo/assets");
    const std::string bin = dir.file("prefix/bin/"), emptyBin = dir.file("build/apps/game/");
    const std::string rel = "../share/zembrilo/assets", buildRoot = dir.file("build/assets");
    const std::string missing = dir.file("nowhere");

    struct Case {
        const char* what;
        zb::AssetRootPlaces places;
        std::string expected;
        bool logsError;
    };
    const std::vector<Case> cases = {
        {"the folder on the command line wins",
         {dir.file("given"), bin, rel, buildRoot},
         dir.file("given"),
         false},
        {"an installed game finds its assets beside itself", {"", bin, rel, buildRoot}, installed, false},
        {"the build tree's game has nothing installed beside it",
         {"", emptyBin, rel, buildRoot},
         buildRoot,
         false},
        {"an unknown executable folder falls to the build's root",
         {"", "", rel, buildRoot},
         buildRoot,
         false},
        {"a given folder that does not exist is passed over",
         {missing, bin, rel, buildRoot},
         installed,
         true},
        {"nothing exists: the build's root, with a reason", {"", emptyBin, rel, missing}, missing, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        zb::setLogSink([&errors](zb::LogLevel level, const std::string& text) {
            if (level == zb::LogLevel::Error) {
                errors.push_back(text);
            }
        });
        const std::string root = zb::chooseAssetRoot(c.places);
        zb::setLogSink(nullptr);
        EXPECT_EQ(fs::path(root).lexically_normal(), fs::path(c.expected).lexically_normal()) << c.what;
        EXPECT_EQ(!errors.empty(), c.logsError) << c.what << (errors.empty() ? "" : ": " + errors[0]);
    }
}

TEST(AssetRoot, TheExecutableFolderIsTheTestProgramsOwn) {
    const std::string folder = zb::executableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(fs::exists(fs::path(folder) / "test_sdl")) << folder;
}
