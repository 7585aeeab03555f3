// Every dialog layout holds the widgets its dialog looks up by name, where the dialog looks, of a
// kind it can use; every picture and font a layout names can be found.
#include "AssetRoot.h"

#include "platform/core/FileUtils.h"
#include "platform/core/Layout.h"
#include "platform/core/LayoutFile.h"
#include "platform/core/SpriteFrameCache.h"
#include "platform/core/Widget.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace {

using assettest::expand;

const zb::WidgetDesc* findWidget(const zb::WidgetDesc& w, const std::string& name) {
    if (w.name == name) return &w;
    for (const zb::WidgetDesc& c : w.children)
        if (const zb::WidgetDesc* found = findWidget(c, name)) return found;
    return nullptr;
}

void forEachWidget(const zb::WidgetDesc& w, const std::function<void(const zb::WidgetDesc&)>& f) {
    f(w);
    for (const zb::WidgetDesc& c : w.children)
        forEachWidget(c, f);
}

struct Lookup {
    std::string parent; // the widget the dialog finds first ("" = anywhere in the layout)
    std::vector<std::string> widgets;
};

std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// What each dialog looks up, and under which widget.
std::map<std::string, std::vector<Lookup>> dialogLookups() {
    const std::vector<std::string> win =
        join({{"Sprite_bg", "Button_next", "Button_replay", "Button_close", "Bfl_score", "Sprite_light"},
              expand("Star_%d", 1, 3)});
    std::vector<Lookup> signDays;
    for (const std::string& day : expand("Sprite_day%d", 1, 7))
        signDays.push_back({day, {"Yes", "Light", "Icon", "Day", "Bfl_coin"}});
    std::vector<Lookup> sign = {{"Panel_frame", {"Sprite_bg", "Panel_btn"}},
                                {"Panel_btn", {"Button_close", "Button_sign", "Button_tom"}},
                                {"Sprite_bg", expand("Sprite_day%d", 1, 7)}};
    sign.insert(sign.end(), signDays.begin(), signDays.end());
    // The shop writes each pack's contents into its row or frame.
    std::vector<Lookup> shop = {{"Panel_frame", {"Sprite_bg"}},
                                {"Sprite_bg", join({{"Button_close", "Panel_lb_btn"},
                                                    expand("Button_coin%d", 1, 4),
                                                    expand("Coin_frame%d", 1, 4),
                                                    expand("Lb_frame%d", 1, 4)})},
                                {"Panel_lb_btn", expand("Button_lb_%d", 0, 3)}};
    for (const std::string& row : expand("Coin_frame%d", 1, 4))
        shop.push_back({row, {"Bfl_amount"}});
    for (const std::string& frame : expand("Lb_frame%d", 1, 4))
        shop.push_back({frame, {"Bfl_hammer", "Bfl_bomb", "Bfl_same", "Bfl_coin"}});
    std::vector<Lookup> props = {{"Panel_frame", {"Sprite_bg"}},
                                 {"Sprite_bg", join({{"Button_close", "Button_shop", "Button_buy",
                                                      "Button_ad", "Bfl_coin", "Bfl_price", "Sprite_coin"},
                                                     expand("Tool_%d", 1, 3),
                                                     expand("Sprite_x%d", 1, 3)})},
                                 {"Button_ad", {"Bfl_video"}}};
    for (const std::string& amount : expand("Sprite_x%d", 1, 3))
        props.push_back({amount, {"Bfl_amount"}});
    return {
        {"targetLayer.csb",
         {{"Panel_frame", {"Sprite_bg"}}, {"Sprite_bg", {"Button_get", "Button_play", "Button_close"}}}},
        {"shopLayer.csb", shop},
        {"propsLayer.csb", props},
        {"signLayer.csb", sign},
        {"winLayer.csb", {{"Panel_frame", win}}},
        {"win2Layer.csb", {{"Panel_frame", win}}},
        {"loseLayer.csb", {{"Panel_frame", {"Sprite_bg", "Button_home", "Button_replay"}}}},
        {"failureLayer.csb",
         {{"Panel_frame", {"Sprite_bg"}},
          {"Sprite_bg",
           {"Title_1", "Title_2", "Icon_1", "Icon_2", "Des1", "Des2", "Button_close", "Button_coin",
            "Button_add", "Button_ad", "Bfl_coin"}},
          {"Button_coin", {"Bfl_price"}},
          {"Icon_1", {"Bfl_gain"}},
          {"Icon_2", {"Bfl_gain"}}}},
        {"rateLayer.csb",
         {{"Panel_frame", {"Sprite_bg"}}, {"Sprite_bg", {"Button_close", "Button_rate", "Bfl_reward"}}}},
        {"loadingLayer.csb", {{"Panel_frame", {"Sprite_bg"}}, {"", expand("Sprite_icon%d", 1, 6)}}},
    };
}

// Effect nodes and praise messages: played by their timelines, nothing looked up.
std::vector<std::string> effectLayouts() {
    std::vector<std::string> out =
        join({expand("effect_candy_destroy_%d.csb", 0, 5), expand("effect_col_line_%d.csb", 0, 5),
              expand("effect_same_exp_%d.csb", 0, 5)});
    for (const char* n :
         {"effect_bomb.csb", "effect_same_exp.csb", "effect_same_same.csb", "effect_combine.csb",
          "effect_time_bomb.csb", "effect_magic/csbeffect_magic_hammer_do.csb",
          "effect_magic/csbeffect_magic_bomb_do.csb", "effect_magic/csbeffect_magic_same_do.csb",
          "effect_magic/csbeffect_magic_hammer_selected.csb",
          "effect_magic/csbeffect_magic_bomb_selected.csb", "effect_magic/csbeffect_magic_same_selected.csb",
          "effect_magic/csbeffect_magic_buy_above.csb", "good_Node.csb", "great_Node.csb", "cool_Node.csb",
          "excellent_Node.csb", "perfect_Node.csb"})
        out.push_back(n);
    return out;
}

class Layouts : public ::testing::Test {
protected:
    void SetUp() override {
        if (assettest::assetRoot().empty())
            GTEST_SKIP() << "the assets are not built (ZEMBRILO_BUILD_ASSETS is off)";
        assettest::useAssetRoot();
        zb::clearLayoutCache();
        zb::SpriteFrameCache& cache = zb::SpriteFrameCache::getInstance();
        cache.removeSpriteFrames();
        for (const char* atlas : {"plist/tex_symbol.plist", "game/game.plist", "plist/tex_map.plist",
                                  "plist/block.plist", "effect.plist", "loading/loading.plist"})
            ASSERT_TRUE(cache.addSpriteFramesWithFile(atlas)) << atlas;
    }
    void TearDown() override {
        zb::SpriteFrameCache::getInstance().removeSpriteFrames();
        zb::clearLayoutCache();
    }

    static zb::LayoutDesc load(const std::string& name) {
        zb::LayoutDesc desc;
        std::string text;
        EXPECT_TRUE(zb::FileUtils::getInstance().getStringFromFile(name, text)) << name;
        EXPECT_TRUE(zb::parseLayout(text, name, desc)) << name;
        return desc;
    }

    // Pictures are frames of the preloaded atlases or files found through the search paths.
    static bool pictureExists(const std::string& image) {
        return zb::SpriteFrameCache::getInstance().hasSpriteFrame(image) ||
               zb::FileUtils::getInstance().isFileExist(image);
    }

    static void expectUsable(const zb::LayoutDesc& desc, const std::string& file) {
        std::map<std::string, int> names;
        forEachWidget(desc.root, [&](const zb::WidgetDesc& w) {
            ++names[w.name];
            // A child is found by name under the widget the dialog already holds, so siblings differ.
            std::set<std::string> siblings;
            for (const zb::WidgetDesc& c : w.children) {
                EXPECT_TRUE(siblings.insert(c.name).second)
                    << file << ": two children of " << w.name << " named " << c.name;
            }
            for (const std::string* image : {&w.image, &w.pressed, &w.disabled}) {
                if (!image->empty()) {
                    EXPECT_TRUE(pictureExists(*image))
                        << file << ": " << w.name << " shows missing " << *image;
                }
            }
            if (w.type == "TextBMFont") {
                EXPECT_TRUE(zb::FileUtils::getInstance().isFileExist(w.font))
                    << file << ": " << w.name << " font " << w.font;
            }
        });
        // A timeline names its widgets across the whole layout, so those names must be unique.
        for (const zb::TimelineTrack& t : desc.timeline.tracks) {
            EXPECT_EQ(names[t.widget], 1) << file << ": the timeline moves " << t.widget;
        }
        EXPECT_GT(desc.timeline.duration, 0) << file;
    }
};

TEST_F(Layouts, EveryDialogFindsItsWidgetsWhereItLooks) {
    for (const auto& [file, lookups] : dialogLookups()) {
        SCOPED_TRACE(file);
        const zb::LayoutDesc desc = load(file);
        for (const Lookup& lookup : lookups) {
            const zb::WidgetDesc* parent =
                lookup.parent.empty() ? &desc.root : findWidget(desc.root, lookup.parent);
            ASSERT_NE(parent, nullptr) << lookup.parent;
            for (const std::string& name : lookup.widgets) {
                const zb::WidgetDesc* w = findWidget(*parent, name);
                ASSERT_NE(w, nullptr) << name << " under " << lookup.parent;
                // Buttons report clicks and labels take numbers only when they are of that kind.
                if (name.rfind("Button_", 0) == 0) {
                    EXPECT_EQ(w->type, "Button") << name;
                }
                if (name.rfind("Bfl_", 0) == 0) {
                    EXPECT_EQ(w->type, "TextBMFont") << name;
                }
            }
        }
        expectUsable(desc, file);
    }
}

TEST_F(Layouts, BuiltDialogsHandTheirDialogsWidgetsOfTheRightKind) {
    for (const auto& [file, lookups] : dialogLookups()) {
        SCOPED_TRACE(file);
        zb::Ptr<zb::LayoutNode> layout = zb::LayoutNode::create(file);
        ASSERT_TRUE(layout->isLoaded());
        for (const Lookup& lookup : lookups) {
            zb::Node* parent = lookup.parent.empty() ? layout.get() : layout->need(lookup.parent);
            for (const std::string& name : lookup.widgets) {
                if (name.rfind("Button_", 0) == 0) {
                    zb::Button* button = layout->need<zb::Button>(parent, name);
                    // a button the player can see has a picture to tap
                    EXPECT_GT(button->getContentSize().width, 0.0f) << name;
                } else if (name.rfind("Bfl_", 0) == 0) {
                    layout->need<zb::TextBMFont>(parent, name);
                } else {
                    layout->need(parent, name);
                }
            }
        }
        for (const std::string& missing : layout->missingWidgets())
            ADD_FAILURE() << "the dialog finds no " << missing;
        EXPECT_TRUE(layout->playTimeline(1.0f));
    }
}

TEST_F(Layouts, EffectNodesAndPraiseHaveATimelineOverUsablePictures) {
    for (const std::string& file : effectLayouts()) {
        SCOPED_TRACE(file);
        expectUsable(load(file), file);
    }
}

} // namespace
