// Every picture, atlas frame, font, particle file, animation and layout the game asks for by name
// exists in the built asset root, and everything the art build wrote is asked for by something.
#include "AssetRoot.h"

#include "platform/core/FileUtils.h"
#include "platform/core/Plist.h"
#include "platform/core/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using assettest::expand;

struct Range {
    const char* pattern;
    int first, last; // a plain name when first > last
};

std::vector<std::string> names(std::initializer_list<Range> ranges) {
    std::vector<std::string> out;
    for (const Range& r : ranges) {
        if (r.first > r.last) {
            out.push_back(r.pattern);
            continue;
        }
        for (const std::string& n : expand(r.pattern, r.first, r.last))
            out.push_back(n);
    }
    return out;
}

constexpr int kPlain = 1, kNone = 0; // first > last marks a plain name

// The six preloaded atlases, as the preloading scene names them.
const char* const kAtlases[] = {"plist/tex_symbol.", "game/game.", "plist/tex_map.",
                                "plist/block.",      "effect.",    "loading/loading."};

// Files the game opens by path (or by bare name through the search paths).
std::vector<std::string> askedFiles() {
    std::vector<std::string> out = names({
        // start-up and preloading
        {"pic_logo/logo.jpg", kPlain, kNone},
        {"pic_logo/loading3.png", kPlain, kNone},
        {"pic_logo/loading_bar.png", kPlain, kNone},
        {"pic_logo/loading2.png", kPlain, kNone},
        {"particle/loading3.plist", kPlain, kNone},
        {"animations/logo_dh/logo_dh.ExportJson", kPlain, kNone},
        {"animations/girl_dh.ExportJson", kPlain, kNone},
        {"animations/win_dh/win_dh.ExportJson", kPlain, kNone},
        {"animations/youxizhong.ExportJson", kPlain, kNone},
        {"animations/bonus_time/bonus_time.ExportJson", kPlain, kNone},
        {"animations/bear_dh/bear_dh.ExportJson", kPlain, kNone},
        {"animations/monster.ExportJson", kPlain, kNone},
        {"animations/xialuo.ExportJson", kPlain, kNone},
        {"animations/game_dh2/game_dh2.ExportJson", kPlain, kNone},
        {"animations/Spree_dh.ExportJson", kPlain, kNone},
        {"animations/Fireworks/Fireworks.ExportJson", kPlain, kNone},
        {"animations/cake2.ExportJson", kPlain, kNone},
        {"animations/Seawaves_dh.ExportJson", kPlain, kNone},
        {"animations/lightning_dh.ExportJson", kPlain, kNone},
        {"animations/clock_dh/clock_dh.ExportJson", kPlain, kNone},
        {"animations/main_dh/main_dh.ExportJson", kPlain, kNone},
        {"animations/main_dh2/main_dh2.ExportJson", kPlain, kNone},
        {"animations/main_dh3/main_dh3.ExportJson", kPlain, kNone},
        // the board and the level screen
        {"map/map_bar_outer_%d.png", 0, 3},
        {"map/map_bar_line_%d.png", 0, 3},
        {"map/map_bar_inner_%d.png", 0, 3},
        {"level_bg/level_bg%d.jpg", 1, 3},
        {"particle/pt_level_%d.plist", 1, 3},
        {"game/game_bj.jpg", kPlain, kNone},
        {"game/bear_clips.png", kPlain, kNone},
        {"game/game_btn_lb.png", kPlain, kNone},
        {"game/game_empty.png", kPlain, kNone},
        {"game/moves_num.fnt", kPlain, kNone},
        {"game/level_num.fnt", kPlain, kNone},
        {"game/score_num.fnt", kPlain, kNone},
        {"game/aims_num.fnt", kPlain, kNone},
        {"game/play_num.fnt", kPlain, kNone},
        {"game/props_num.fnt", kPlain, kNone},
        {"fonts/score_num2.fnt", kPlain, kNone},
        {"fonts/time_bomb.fnt", kPlain, kNone},
        // effects
        {"effect_candy_destroy_%d.csb", 0, 5},
        {"effect_col_line_%d.csb", 0, 5},
        {"effect_same_exp_%d.csb", 0, 5},
        {"effect_bomb.csb", kPlain, kNone},
        {"effect_same_exp.csb", kPlain, kNone},
        {"effect_same_same.csb", kPlain, kNone},
        {"effect_combine.csb", kPlain, kNone},
        {"effect_time_bomb.csb", kPlain, kNone},
        {"effect_magic/csbeffect_magic_hammer_do.csb", kPlain, kNone},
        {"effect_magic/csbeffect_magic_bomb_do.csb", kPlain, kNone},
        {"effect_magic/csbeffect_magic_same_do.csb", kPlain, kNone},
        {"effect_magic/csbeffect_magic_hammer_selected.csb", kPlain, kNone},
        {"effect_magic/csbeffect_magic_bomb_selected.csb", kPlain, kNone},
        {"effect_magic/csbeffect_magic_same_selected.csb", kPlain, kNone},
        {"effect_magic/csbeffect_magic_buy_above.csb", kPlain, kNone},
        {"good_Node.csb", kPlain, kNone},
        {"great_Node.csb", kPlain, kNone},
        {"cool_Node.csb", kPlain, kNone},
        {"excellent_Node.csb", kPlain, kNone},
        {"perfect_Node.csb", kPlain, kNone},
        {"particle/jewel_destroy.plist", kPlain, kNone},
        {"particle/jewel_piece_%d.png", 0, 5},
        {"particle/particle_zhangaiwu_01.plist", kPlain, kNone},
        {"particle/jelly%d_dh.png", 1, 2},
        {"particle/particle_symbol.plist", kPlain, kNone},
        {"particle/oil1_dh.png", kPlain, kNone},
        {"particle/lock1_dh.png", kPlain, kNone},
        {"particle/stone_oil_dh.png", kPlain, kNone},
        {"particle/move_stone%d_dh.png", 1, 2},
        {"particle/chocolate%d_dh.png", 1, 2},
        {"particle/obstacle_dh_0%d.png", 1, 5},
        {"particle/particle_symbol_light.plist", kPlain, kNone},
        {"particle/particle_symbol_light.png", kPlain, kNone},
        {"particle/particle_click_star.plist", kPlain, kNone},
        {"particle/daily.plist", kPlain, kNone},
        {"particle/xialuoguang.plist", kPlain, kNone},
        {"particle/particle_award_star_fly.plist", kPlain, kNone},
        {"play_effect_particle_daoju_star.plist", kPlain, kNone},
        {"particle/guozi.plist", kPlain, kNone},
        {"particle/pgy.plist", kPlain, kNone},
        {"particle/heart.plist", kPlain, kNone},
        // the world map
        {"map/main_pass.png", kPlain, kNone},
        {"map/main_turn.png", kPlain, kNone},
        {"particle/chansongmen.plist", kPlain, kNone},
        {"map/map_welcome.png", kPlain, kNone},
        {"map/main_cloud.png", kPlain, kNone},
        {"map/main_map%d.jpg", 1, 3},
        {"map/main_rol.png", kPlain, kNone},
        {"map/level_list_map_6.png", kPlain, kNone},
        {"map/level_0%d.png", 1, 3},
        {"map/level_star_%d.png", 1, 2},
        {"map/main_num.fnt", kPlain, kNone},
        {"map/main_top.png", kPlain, kNone},
        {"map/main_coin_bg.png", kPlain, kNone},
        {"map/coin_num.fnt", kPlain, kNone},
        {"map/main_add.png", kPlain, kNone},
        {"map/main_day.png", kPlain, kNone},
        {"particle/texiaoku_6_1.plist", kPlain, kNone},
        {"particle/sha2.plist", kPlain, kNone},
        {"particle/chongzi.plist", kPlain, kNone},
        {"map/main_r%d.png", 1, 5},
        // dialogs
        {"targetLayer.csb", kPlain, kNone},
        {"shopLayer.csb", kPlain, kNone},
        {"propsLayer.csb", kPlain, kNone},
        {"signLayer.csb", kPlain, kNone},
        {"winLayer.csb", kPlain, kNone},
        {"win2Layer.csb", kPlain, kNone},
        {"loseLayer.csb", kPlain, kNone},
        {"failureLayer.csb", kPlain, kNone},
        {"rateLayer.csb", kPlain, kNone},
        {"loadingLayer.csb", kPlain, kNone},
        {"dr_b5.png", kPlain, kNone},
        {"dr_b10.png", kPlain, kNone},
        {"dr_b%d.png", 17, 23},
        {"particle/coin_dh.plist", kPlain, kNone},
        {"particle/coin_dh_0_1.plist", kPlain, kNone},
        {"particle/xiaxue.plist", kPlain, kNone},
    });
    for (const char* atlas : kAtlases) {
        out.push_back(std::string(atlas) + "png");
        out.push_back(std::string(atlas) + "plist");
    }
    return out;
}

// Pictures the game takes from the preloaded atlases by frame name.
std::vector<std::string> askedFrames() {
    std::vector<std::string> out = names({
        {"f%d.png", 0, 5},
        {"row%d.png", 0, 5},
        {"col%d.png", 0, 5},
        {"bomb%d.png", 0, 5},
        {"f12.png", kPlain, kNone},
        {"f13.png", kPlain, kNone},
        {"stone_oil.png", kPlain, kNone},
        {"move_stone%d.png", 1, 2},
        {"chocolate%d.png", 1, 2},
        {"stone%d.png", 1, 5},
        {"egg%d.png", 0, 5},
        {"same.png", kPlain, kNone},
        {"wheel.png", kPlain, kNone},
        {"pie_frame.png", kPlain, kNone},
        {"cake_frame.png", kPlain, kNone},
        {"cake_left_bottom%d.png", 1, 3},
        {"cake_left_top%d.png", 1, 3},
        {"cake_right_bottom%d.png", 1, 3},
        {"cake_right_top%d.png", 1, 3},
        {"jewel_monster.png", kPlain, kNone},
        {"jelly%d.png", 1, 2},
        {"oil%d.png", 1, 2},
        {"lock%d.png", 1, 2},
        {"target_line.png", kPlain, kNone},
        {"target_bomb.png", kPlain, kNone},
        {"target_same.png", kPlain, kNone},
        {"target_line_line.png", kPlain, kNone},
        {"target_bomb_line.png", kPlain, kNone},
        {"target_bomb_bomb.png", kPlain, kNone},
        {"target_same_line.png", kPlain, kNone},
        {"target_same_bomb.png", kPlain, kNone},
        {"target_same_same.png", kPlain, kNone},
        {"target_stone_10.png", kPlain, kNone},
        {"target_stone_20.png", kPlain, kNone},
        {"empty.png", kPlain, kNone},
        {"block_0%d.png", 1, 2},
        {"map_road_bar.png", kPlain, kNone},
        {"map_road_angle.png", kPlain, kNone},
        {"bomb_timer_frame_%d.png", 0, 5},
        {"add5moves.png", kPlain, kNone},
        {"add5seconds.png", kPlain, kNone},
        {"game_desk1.png", kPlain, kNone},
        {"20tims.png", kPlain, kNone},
        {"5step.png", kPlain, kNone},
        {"game_progress_bg.png", kPlain, kNone},
        {"game_loading_bar.png", kPlain, kNone},
        {"game_emptystar.png", kPlain, kNone},
        {"game_star.png", kPlain, kNone},
        {"game_move_bg.png", kPlain, kNone},
        {"game_move_icon.png", kPlain, kNone},
        {"game_time_icon.png", kPlain, kNone},
        {"game_yes.png", kPlain, kNone},
        {"magic_hammer.png", kPlain, kNone},
        {"magic_bomb.png", kPlain, kNone},
        {"magic_same.png", kPlain, kNone},
        {"magicpub_panel.png", kPlain, kNone},
        {"game_booster_bg.png", kPlain, kNone},
        {"magicpub_frame_count.png", kPlain, kNone},
        {"magicpub_add.png", kPlain, kNone},
        {"game_pause.png", kPlain, kNone},
        {"game_target.png", kPlain, kNone},
        {"help_image.png", kPlain, kNone},
        {"help_hand.png", kPlain, kNone},
        {"pause_%d.png", 1, 5},
        {"pause_7.png", kPlain, kNone},
        {"pause_8.png", kPlain, kNone},
        {"pause_bj.png", kPlain, kNone},
    });
    return out;
}

class AssetNames : public ::testing::Test {
protected:
    void SetUp() override {
        if (assettest::assetRoot().empty())
            GTEST_SKIP() << "the assets are not built (ZEMBRILO_BUILD_ASSETS is off)";
        assettest::useAssetRoot();
        zb::SpriteFrameCache::getInstance().removeSpriteFrames();
    }
    void TearDown() override { zb::SpriteFrameCache::getInstance().removeSpriteFrames(); }
};

TEST_F(AssetNames, EveryFileTheGameOpensExists) {
    const zb::FileUtils& files = zb::FileUtils::getInstance();
    for (const std::string& name : askedFiles())
        EXPECT_TRUE(files.isFileExist(name)) << name;
}

TEST_F(AssetNames, EveryFrameTheGameNamesIsInAPreloadedAtlas) {
    zb::SpriteFrameCache& cache = zb::SpriteFrameCache::getInstance();
    for (const char* atlas : kAtlases)
        ASSERT_TRUE(cache.addSpriteFramesWithFile(std::string(atlas) + "plist")) << atlas;
    for (const std::string& frame : askedFrames())
        EXPECT_TRUE(cache.hasSpriteFrame(frame)) << frame;
    // The board draws pieces at 88 points a cell; the pie and cake frames cover four cells.
    for (const char* name : {"f0.png", "bomb3.png", "stone5.png", "lock2.png", "jelly1.png"}) {
        const zb::SpriteFrame* f = cache.getSpriteFrameByName(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_FLOAT_EQ(f->getOriginalSize().width, 88.0f) << name;
        EXPECT_FLOAT_EQ(f->getOriginalSize().height, 88.0f) << name;
    }
    EXPECT_FLOAT_EQ(cache.getSpriteFrameByName("pie_frame.png")->getOriginalSize().width, 176.0f);
}

TEST_F(AssetNames, EveryLessonPictureALevelFileNamesIsAFrame) {
    zb::SpriteFrameCache& cache = zb::SpriteFrameCache::getInstance();
    for (const char* atlas : kAtlases)
        ASSERT_TRUE(cache.addSpriteFramesWithFile(std::string(atlas) + "plist")) << atlas;
    int levels = 0, lessons = 0;
    for (const std::string& file : expand("screen/level_001_%03d", 1, 432)) {
        const std::string text = assettest::readAsset(file);
        if (text.empty()) continue;
        ++levels;
        const std::string open = "<help_png_begin>", close = "</help_png_begin>";
        const size_t at = text.find(open);
        if (at == std::string::npos) continue;
        const size_t end = text.find(close, at);
        ASSERT_NE(end, std::string::npos) << file;
        const std::string frame = text.substr(at + open.size(), end - at - open.size());
        if (frame.empty()) continue;
        ++lessons;
        EXPECT_TRUE(cache.hasSpriteFrame(frame)) << file << " shows the lesson picture " << frame;
    }
    if (levels == 0) GTEST_SKIP() << "no level files in the asset root";
    EXPECT_GT(lessons, 0);
}

TEST_F(AssetNames, EveryAtlasHasItsPageAndNoFrameTwice) {
    std::set<std::string> seen;
    for (const char* atlas : kAtlases) {
        zb::PlistValue root;
        std::string error;
        ASSERT_TRUE(zb::parsePlist(assettest::readAsset(std::string(atlas) + "plist"), root, error))
            << atlas << error;
        const zb::PlistValue& meta = root["metadata"];
        EXPECT_EQ(meta["format"].asInt(), 2) << atlas;
        EXPECT_EQ(meta["designScale"].asInt(), 2) << atlas;
        std::string folder = atlas;
        folder = folder.substr(0, folder.find_last_of('/') + 1);
        EXPECT_TRUE(zb::FileUtils::getInstance().isFileExist(folder + meta["textureFileName"].asString()))
            << atlas;
        for (const auto& [name, frame] : root["frames"].dict()) {
            (void)frame;
            // Lookups by name see the first loaded atlas only, so a name in two atlases would be a trap.
            EXPECT_TRUE(seen.insert(name).second) << name << " is in two atlases";
        }
    }
}

TEST_F(AssetNames, EveryBuiltFileIsAskedForOrUsedByAnother) {
    std::set<std::string> used;
    const zb::FileUtils& files = zb::FileUtils::getInstance();
    const std::string root = assettest::assetRoot() + "/";
    const auto relative = [&](const std::string& name) {
        const std::string full = files.fullPathForFilename(name);
        return full.rfind(root, 0) == 0 ? full.substr(root.size()) : full;
    };
    for (const std::string& name : askedFiles())
        used.insert(relative(name));
    used.insert("art-manifest.txt");
    const std::vector<std::string> built = assettest::manifest();
    ASSERT_FALSE(built.empty());
    // What the asked-for files name in turn: pages of atlases and fonts, particle textures,
    // layout pictures, lesson cards are frames. Follow references until nothing new turns up.
    for (const std::string& file : built) {
        const std::string text = assettest::readAsset(file);
        const std::string folder = file.substr(0, file.find_last_of('/') + 1);
        const bool isText = file.size() > 4 && (file.compare(file.size() - 4, 4, ".csb") == 0 ||
                                                file.compare(file.size() - 6, 6, ".plist") == 0 ||
                                                file.compare(file.size() - 4, 4, ".fnt") == 0);
        if (!isText) continue;
        for (const std::string& other : built) {
            const std::string base = other.substr(other.find_last_of('/') + 1);
            if (other == file || base.size() < 5) continue;
            // named whole (after a quote, a '>' or a folder) and ending there
            for (const char* before : {"\"", ">", "/"}) {
                for (const char* after : {"\"", "<"}) {
                    if (text.find(before + base + after) != std::string::npos) used.insert(other);
                }
            }
        }
    }
    for (const std::string& file : built)
        EXPECT_TRUE(used.count(file)) << file << " is built but nothing asks for it";
}

} // namespace
