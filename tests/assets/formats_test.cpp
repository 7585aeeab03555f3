// The built fonts, particle files and skeletal animations read as the engine reads them, and hold
// what the game asks of them: the characters it prints, the textures, the animations it plays.
#include "AssetRoot.h"

#include "platform/core/BitmapFont.h"
#include "platform/core/FileUtils.h"
#include "platform/core/ParticleSystem.h"
#include "platform/core/Plist.h"
#include "platform/core/SkeletonAnimation.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <set>

namespace {

class BuiltFormats : public ::testing::Test {
protected:
    void SetUp() override {
        if (assettest::assetRoot().empty())
            GTEST_SKIP() << "the assets are not built (ZEMBRILO_BUILD_ASSETS is off)";
        assettest::useAssetRoot();
    }
};

TEST_F(BuiltFormats, FontsHoldTheCharactersTheGamePrints) {
    struct Case {
        const char* file;
        const char* chars; // what "%d", "%02d", "%d:%02d" and "L%d" need
    };
    const Case cases[] = {
        {"game/moves_num.fnt", "0123456789:"},  {"game/level_num.fnt", "0123456789L"},
        {"game/score_num.fnt", "0123456789"},   {"game/aims_num.fnt", "0123456789"},
        {"game/play_num.fnt", "0123456789L"},   {"game/props_num.fnt", "0123456789"},
        {"fonts/score_num2.fnt", "0123456789"}, {"fonts/time_bomb.fnt", "0123456789"},
        {"map/coin_num.fnt", "0123456789"},     {"map/main_num.fnt", "0123456789"},
        {"fonts/ui_num.fnt", "0123456789"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string error;
        zb::Ptr<zb::BitmapFont> font = zb::BitmapFont::parse(assettest::readAsset(c.file), c.file, error);
        ASSERT_TRUE(font) << error;
        EXPECT_EQ(font->getDesignScale(), 2);
        for (const char* ch = c.chars; *ch; ++ch)
            EXPECT_NE(font->getGlyph(static_cast<unsigned char>(*ch)), nullptr) << "no '" << *ch << "'";
        const std::string file = c.file;
        const std::string page = file.substr(0, file.size() - 4) + ".png";
        EXPECT_TRUE(zb::FileUtils::getInstance().isFileExist(page)) << page;
    }
}

TEST_F(BuiltFormats, ParticleFilesReadAndTheirTexturesLieBesideThem) {
    std::vector<std::string> files;
    for (const std::string& f : assettest::manifest())
        if (f.size() > 6 && f.compare(f.size() - 6, 6, ".plist") == 0 && f.rfind("particle/", 0) == 0)
            files.push_back(f);
    files.push_back("csb_candy/play_effect_particle_daoju_star.plist");
    ASSERT_GE(files.size(), 23u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        zb::PlistValue root;
        std::string error;
        ASSERT_TRUE(zb::parsePlist(assettest::readAsset(file), root, error)) << error;
        zb::ParticleConfig config;
        ASSERT_TRUE(zb::ParticleConfig::fromPlist(root, file, config, error)) << error;
        EXPECT_GT(config.maxParticles, 0);
        EXPECT_GT(config.lifespan, 0.0f);
        EXPECT_GT(config.emissionRate, 0.0f);
        // The engine gives the texture as a path below the asset root, beside the particle file.
        const std::string folder = file.substr(0, file.find_last_of('/') + 1);
        EXPECT_EQ(config.textureFileName.rfind(folder, 0), 0u) << config.textureFileName;
        EXPECT_TRUE(zb::FileUtils::getInstance().isFileExist(config.textureFileName))
            << config.textureFileName;
    }
}

struct SkeletonCase {
    const char* file;
    const char* name;
    std::vector<std::string> animations; // by name, or "#n" for "at least n animations"
};

TEST_F(BuiltFormats, SkeletonsHaveTheAnimationsTheGamePlaysAndTheirPictures) {
    const SkeletonCase cases[] = {
        {"animations/logo_dh/logo_dh.ExportJson", "logo_dh", {"#1"}},
        {"animations/girl_dh.ExportJson", "girl_dh", {"#1"}},
        {"animations/win_dh/win_dh.ExportJson", "win_dh", {"#1"}},
        {"animations/youxizhong.ExportJson", "youxizhong", {"#1"}},
        {"animations/bonus_time/bonus_time.ExportJson", "bonus_time", {"#1"}},
        {"animations/bear_dh/bear_dh.ExportJson",
         "bear_dh",
         {"Animation1", "Animation2", "Animation3", "Animation5"}},
        {"animations/monster.ExportJson", "monster", {"#2"}}, // 0 the jump, 1 the idle
        {"animations/xialuo.ExportJson", "xialuo", {"#1"}},
        {"animations/game_dh2/game_dh2.ExportJson", "game_dh2", {"#1"}},
        {"animations/Spree_dh.ExportJson", "Spree_dh", {"#3"}}, // closed, opening, the rate dialog's
        {"animations/Fireworks/Fireworks.ExportJson", "Fireworks", {"#1"}},
        {"animations/cake2.ExportJson", "cake2", {"#2"}}, // upper and lower end of a channel
        {"animations/Seawaves_dh.ExportJson", "Seawaves_dh", {"#1"}},
        {"animations/lightning_dh.ExportJson", "lightning_dh", {"#2"}}, // one above the other, side by side
        {"animations/clock_dh/clock_dh.ExportJson", "clock_dh", {"#1"}},
        {"animations/main_dh/main_dh.ExportJson", "main_dh", {"#1"}},
        {"animations/main_dh2/main_dh2.ExportJson", "main_dh2", {"#1"}},
        {"animations/main_dh3/main_dh3.ExportJson", "main_dh3", {"#1"}},
    };
    for (const SkeletonCase& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string text = assettest::readAsset(c.file);
        zb::SkeletonData data;
        std::string error;
        ASSERT_TRUE(zb::SkeletonData::parse(text, c.file, data, error)) << error;
        EXPECT_EQ(data.name, c.name);
        for (const std::string& a : c.animations) {
            if (a[0] == '#') {
                EXPECT_GE(data.animations.size(), static_cast<size_t>(std::stoi(a.substr(1))));
            } else {
                EXPECT_GE(data.indexOf(a), 0) << a;
            }
        }
        for (const zb::SkeletonAnimationInfo& a : data.animations)
            EXPECT_GT(a.duration, 0) << a.name;
        // The drawing: bones with parents listed first, pictures in the set's atlas.
        rapidjson::Document doc;
        doc.Parse(text.c_str());
        ASSERT_TRUE(doc.IsObject() && doc.HasMember("atlas") && doc["atlas"].IsString() &&
                    doc.HasMember("bones"));
        zb::PlistValue atlas;
        ASSERT_TRUE(zb::parsePlist(assettest::readAsset(doc["atlas"].GetString()), atlas, error))
            << doc["atlas"].GetString();
        std::set<std::string> bones;
        for (const auto& b : doc["bones"].GetArray()) {
            const std::string name = b["name"].GetString(), parent = b["parent"].GetString(),
                              image = b["image"].GetString();
            EXPECT_TRUE(parent.empty() || bones.count(parent))
                << name << " comes before its parent " << parent;
            EXPECT_TRUE(bones.insert(name).second) << "two bones named " << name;
            if (!image.empty()) {
                EXPECT_TRUE(atlas["frames"].has(image))
                    << name << " shows " << image << ", not in " << doc["atlas"].GetString();
            }
        }
        for (const auto& a : doc["animations"].GetArray()) {
            for (const auto& t : a["tracks"].GetArray()) {
                EXPECT_TRUE(bones.count(t["bone"].GetString()))
                    << a["name"].GetString() << " moves unknown bone";
            }
        }
    }
}

} // namespace
