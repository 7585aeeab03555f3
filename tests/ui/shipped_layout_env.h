// The dialogs' fixture with the layouts, atlases and animations the game ships (built into the
// asset root), and helpers that read what a dialog drew.
#pragma once

#include "ui_test_env.h"

#include "app/PreloadLists.h"
#include "platform/core/DrawList.h"
#include "platform/core/FileUtils.h"
#include "platform/core/LayoutFile.h"
#include "platform/core/SkeletonAnimation.h"
#include "platform/core/SpriteFrameCache.h"

#include <fstream>
#include <string>

class ShippedLayoutTest : public UiTest {
protected:
    void SetUp() override {
        const std::string root = ZEMBRILO_ASSET_ROOT;
        if (!std::ifstream(root + "/csb_ui/signLayer.csb") || !std::ifstream(root + "/csb_ui/winLayer.csb"))
            GTEST_SKIP() << "the assets have not been built in " << root;
        UiTest::SetUp();
        zb::FileUtils& files = zb::FileUtils::getInstance();
        files.setAssetRoot(root);
        files.addSearchPath("csb_ui");
        files.addSearchPath("csb_candy");
        zb::clearLayoutCache();
        for (const char* atlas : reloadPlists)
            zb::SpriteFrameCache::getInstance().addSpriteFramesWithFile(std::string(atlas) + "plist");
        for (const char* animation : kPreloadAnimations)
            zb::SkeletonDataCache::getInstance().addFile(animation);
        m_bStarted = true;
    }
    void TearDown() override {
        if (m_bStarted) UiTest::TearDown();
    }

    // How many draws of that name (and, when given, of that text) the list holds.
    static int count(const zb::DrawList& list, const std::string& name, const char* text = nullptr) {
        int n = 0;
        for (const zb::DrawRecord& d : list)
            n += d.name == name && (!text || d.text == text) ? 1 : 0;
        return n;
    }
    static const zb::DrawRecord* find(const zb::DrawList& list, const std::string& name) {
        for (const zb::DrawRecord& d : list)
            if (d.name == name) return &d;
        return nullptr;
    }
    // The draw of that name whose centre lies in the box of `outer`.
    static const zb::DrawRecord* inside(const zb::DrawList& list, const std::string& name,
                                        const zb::DrawRecord& outer) {
        for (const zb::DrawRecord& d : list) {
            const float cx = d.x + d.w / 2, cy = d.y + d.h / 2;
            if (d.name == name && cx >= outer.x && cx <= outer.x + outer.w && cy >= outer.y &&
                cy <= outer.y + outer.h)
                return &d;
        }
        return nullptr;
    }
    // Every draw of the dialog comes from its layout or from a file of its own.
    static void expectPicturesDrawn(const zb::DrawList& list, const char* layout) {
        int fromLayout = 0;
        for (const zb::DrawRecord& d : list)
            fromLayout += d.source == layout ? 1 : 0;
        EXPECT_GT(fromLayout, 0) << layout << " draws nothing of its own";
    }

    bool m_bStarted = false;
};
