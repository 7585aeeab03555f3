// Reading layout files: the widget tree, defaults, tolerance of unknown fields, broken files, timelines.
#include "platform/core/LayoutFile.h"

#include "platform/core/FileUtils.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class LayoutFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        zb::setLogSink([this](zb::LogLevel level, const std::string& text) {
            if (level == zb::LogLevel::Warning) m_vWarnings.push_back(text);
            if (level == zb::LogLevel::Error) m_vErrors.push_back(text);
        });
        zb::FileUtils::getInstance().setAssetRoot(ZEMBRILO_FIXTURES);
        zb::clearLayoutCache();
    }
    void TearDown() override {
        zb::setLogSink(nullptr);
        zb::FileUtils::getInstance().setAssetRoot("");
        zb::clearLayoutCache();
    }

    static const zb::WidgetDesc* find(const zb::WidgetDesc& from, const std::string& name) {
        if (from.name == name) return &from;
        for (const auto& child : from.children)
            if (const zb::WidgetDesc* hit = find(child, name)) return hit;
        return nullptr;
    }

    std::vector<std::string> m_vWarnings, m_vErrors;
};

TEST_F(LayoutFileTest, ReadsTheWidgetTree) {
    auto layout = zb::loadLayoutFile("layouts/sample.csb");
    ASSERT_TRUE(layout);
    EXPECT_TRUE(m_vErrors.empty());
    EXPECT_TRUE(m_vWarnings.empty()) << m_vWarnings.front();
    EXPECT_FLOAT_EQ(layout->size[1], 911.0f);
    const zb::WidgetDesc* frame = find(layout->root, "Panel_frame");
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->bHasColor);
    EXPECT_EQ(frame->color[0], 0x10);
    EXPECT_EQ(frame->color[2], 0x30);
    EXPECT_EQ(frame->bgOpacity, 128);
    EXPECT_TRUE(frame->bHasTouch);
    const zb::WidgetDesc* bg = find(layout->root, "Sprite_bg");
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->type, "Sprite");
    EXPECT_EQ(bg->image, "panel.png");
    EXPECT_FLOAT_EQ(bg->position[0], 256.0f);
    EXPECT_FLOAT_EQ(bg->position[1], 455.5f);
    EXPECT_FLOAT_EQ(bg->scale[0], 0.9f);
    EXPECT_FLOAT_EQ(bg->scale[1], 0.9f);
    EXPECT_FALSE(bg->bHasAnchor);
    ASSERT_EQ(bg->children.size(), 6u);

    const zb::WidgetDesc* close = find(layout->root, "Button_close");
    ASSERT_TRUE(close);
    EXPECT_EQ(close->image, "close.png");
    EXPECT_EQ(close->pressed, "close_on.png");
    EXPECT_EQ(close->disabled, "");
    EXPECT_EQ(close->title, "X");
    EXPECT_EQ(close->zOrder, 3);
    EXPECT_EQ(close->tag, 7);
    EXPECT_TRUE(close->bHasSize);
    EXPECT_FLOAT_EQ(close->size[0], 80.0f);

    const zb::WidgetDesc* title = find(layout->root, "Title");
    ASSERT_TRUE(title);
    EXPECT_FALSE(title->bVisible);
    EXPECT_FLOAT_EQ(title->rotation, 15.0f);

    const zb::WidgetDesc* icon = find(layout->root, "Icon");
    ASSERT_TRUE(icon);
    EXPECT_FLOAT_EQ(icon->scale[0], 2.0f);
    EXPECT_FLOAT_EQ(icon->scale[1], 0.5f);
    EXPECT_EQ(icon->opacity, 128);
    EXPECT_TRUE(icon->bFlipX);

    const zb::WidgetDesc* coin = find(layout->root, "Bfl_coin");
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->type, "Label");
    EXPECT_EQ(coin->font, "fonts/digits.fnt");
    EXPECT_EQ(coin->text, "10");

    const zb::WidgetDesc* dancer = find(layout->root, "Dancer");
    ASSERT_TRUE(dancer);
    EXPECT_EQ(dancer->file, "skeletons/none.ExportJson");
    EXPECT_EQ(dancer->animation, "idle");
}

TEST_F(LayoutFileTest, AParsedFileIsReadOnce) {
    auto first = zb::loadLayoutFile("layouts/sample.csb");
    auto second = zb::loadLayoutFile("layouts/sample.csb");
    EXPECT_EQ(first.get(), second.get());
    EXPECT_FALSE(zb::loadLayoutFile("layouts/missing.csb"));
    ASSERT_EQ(m_vErrors.size(), 1u);
    EXPECT_NE(m_vErrors[0].find("missing.csb"), std::string::npos);
}

TEST_F(LayoutFileTest, BrokenFilesAreRefusedWithAReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"{\"format\": \"zembrilo-layout\", ", "not JSON"},
        {"[1, 2]", "not a JSON object"},
        {R"({"format": "other", "version": 1, "root": {}})", "\"format\""},
        {R"({"format": "zembrilo-layout", "version": 2, "root": {}})", "version"},
        {R"({"format": "zembrilo-layout", "version": 1})", "no \"root\""},
        {R"({"format": "zembrilo-layout", "version": 1, "root": 5})", "root widget"},
    };
    for (const Case& c : cases) {
        m_vErrors.clear();
        zb::LayoutDesc desc;
        EXPECT_FALSE(zb::parseLayout(c.text, "case", desc)) << c.text;
        ASSERT_EQ(m_vErrors.size(), 1u) << c.text;
        EXPECT_NE(m_vErrors[0].find(c.reason), std::string::npos) << m_vErrors[0];
        EXPECT_NE(m_vErrors[0].find("case"), std::string::npos) << "the message names the file";
    }
}

TEST_F(LayoutFileTest, FieldsOfTheWrongKindKeepTheirDefaults) {
    zb::LayoutDesc desc;
    ASSERT_TRUE(zb::parseLayout(
        R"({"format": "zembrilo-layout", "version": 1, "root": {"name": "r", "children": [
            {"name": "a", "x": "here", "scaleX": [1], "visible": "no", "opacity": 900, "text": 5, "color": "red"},
            7,
            {"name": "b", "children": {"x": 1}}]}})",
        "case", desc));
    ASSERT_EQ(desc.root.children.size(), 2u) << "a widget that is not an object is left out";
    const zb::WidgetDesc& a = desc.root.children[0];
    EXPECT_FLOAT_EQ(a.position[0], 0.0f);
    EXPECT_FLOAT_EQ(a.scale[0], 1.0f);
    EXPECT_TRUE(a.bVisible);
    EXPECT_EQ(a.opacity, 255) << "clamped to 0..255";
    EXPECT_EQ(a.text, "");
    EXPECT_FALSE(a.bHasColor);
    EXPECT_TRUE(desc.root.children[1].children.empty());
    EXPECT_GE(m_vWarnings.size(), 6u);
    EXPECT_TRUE(m_vErrors.empty());
}

TEST_F(LayoutFileTest, DeeplyNestedWidgetsAreRefused) {
    std::string text = R"({"format": "zembrilo-layout", "version": 1, "root": )";
    for (int i = 0; i < 20000; ++i)
        text += R"({"children": [)";
    text += "{}";
    for (int i = 0; i < 20000; ++i)
        text += "]}";
    text += "}";
    zb::LayoutDesc desc;
    EXPECT_FALSE(zb::parseLayout(text, "deep", desc));
    EXPECT_FALSE(m_vErrors.empty());
}

const zb::TimelineTrack* trackOf(const zb::TimelineDesc& timeline, const std::string& widget,
                                 const std::string& property) {
    for (const auto& track : timeline.tracks)
        if (track.widget == widget && track.property == property) return &track;
    return nullptr;
}

TEST_F(LayoutFileTest, TimelineTracksSampleBetweenKeys) {
    auto layout = zb::loadLayoutFile("layouts/sample.csb");
    ASSERT_TRUE(layout);
    const zb::TimelineDesc& timeline = layout->timeline;
    EXPECT_EQ(timeline.duration, 40) << "at least the last key's frame";
    const zb::TimelineRange* open = timeline.range("open");
    ASSERT_TRUE(open);
    EXPECT_EQ(open->end, 40);
    EXPECT_FALSE(timeline.range("close"));

    const zb::TimelineTrack* scaleX = trackOf(timeline, "Sprite_bg", "scaleX");
    const zb::TimelineTrack* scaleY = trackOf(timeline, "Sprite_bg", "scaleY");
    const zb::TimelineTrack* opacity = trackOf(timeline, "Sprite_bg", "opacity");
    ASSERT_TRUE(scaleX && scaleY && opacity);
    EXPECT_EQ(opacity->keys.size(), 2u) << "a key sets only the properties it names";
    struct Case {
        float frame, value;
    };
    const Case cases[] = {{-5, 0.0f}, {0, 0.0f}, {15, 0.6f}, {30, 1.2f}, {35, 1.1f}, {40, 1.0f}, {99, 1.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(zb::sampleTrack(*scaleX, c.frame), c.value, 1e-5) << "frame " << c.frame;
        EXPECT_NEAR(zb::sampleTrack(*scaleY, c.frame), c.value, 1e-5) << "frame " << c.frame;
    }
    EXPECT_NEAR(zb::sampleTrack(*opacity, 20), 127.5f, 1e-3);

    const zb::TimelineTrack* visible = trackOf(timeline, "Title", "visible");
    ASSERT_TRUE(visible);
    EXPECT_FLOAT_EQ(zb::sampleTrack(*visible, 10), 1.0f) << "a single key holds at all frames";

    const zb::TimelineTrack* x = trackOf(timeline, "Icon", "x");
    const zb::TimelineTrack* y = trackOf(timeline, "Icon", "y");
    ASSERT_TRUE(x && y) << "a \"position\" track with values splits into x and y";
    EXPECT_FLOAT_EQ(zb::sampleTrack(*x, 5), 50.0f);
    EXPECT_FLOAT_EQ(zb::sampleTrack(*y, 5), 25.0f);
}

TEST_F(LayoutFileTest, VisibleSwitchesAtItsKey) {
    zb::LayoutDesc desc;
    ASSERT_TRUE(zb::parseLayout(
        R"({"format": "zembrilo-layout", "version": 1, "root": {"name": "r"},
            "timeline": {"tracks": [{"widget": "r", "keys": [{"frame": 0, "visible": false}, {"frame": 10, "visible": true}]}]}})",
        "case", desc));
    ASSERT_EQ(desc.timeline.tracks.size(), 1u);
    const zb::TimelineTrack& track = desc.timeline.tracks[0];
    EXPECT_FLOAT_EQ(zb::sampleTrack(track, 9.9f), 0.0f);
    EXPECT_FLOAT_EQ(zb::sampleTrack(track, 10.0f), 1.0f);
}

// Eases and properties are read into numbers once (issue 23): each ease name gives its curve, and a
// name the game does not know is reported when the file is read, not met anew on every frame.
TEST_F(LayoutFileTest, EaseNamesAreReadIntoTheirCurves) {
    struct Case {
        const char* ease;
        zb::TimelineEase kind;
        float atQuarter; // the value at frame 2.5 of a key from 0 at frame 0 to 1 at frame 10
    };
    const Case cases[] = {
        {"linear", zb::TimelineEase::Linear, 0.25f},
        {"in", zb::TimelineEase::In, 0.0625f},
        {"out", zb::TimelineEase::Out, 0.4375f},
        {"inOut", zb::TimelineEase::InOut, 0.125f},
        {"sineIn", zb::TimelineEase::SineIn, 0.0761205f},
        {"sineOut", zb::TimelineEase::SineOut, 0.3826834f},
        {"sineInOut", zb::TimelineEase::SineInOut, 0.1464466f},
        {"backOut", zb::TimelineEase::BackOut, 0.8174097f},
        {"step", zb::TimelineEase::Step, 0.0f},
        {"wobble", zb::TimelineEase::Linear, 0.25f},
    };
    for (const Case& c : cases) {
        m_vWarnings.clear();
        zb::LayoutDesc desc;
        const std::string text =
            std::string(R"({"format": "zembrilo-layout", "version": 1, "root": {"name": "r"},
            "timeline": {"tracks": [{"widget": "r", "keys": [{"frame": 0, "x": 0}, {"frame": 10, "x": 1, "ease": ")") +
            c.ease + R"("}]}]}})";
        ASSERT_TRUE(zb::parseLayout(text, "case", desc)) << c.ease;
        ASSERT_EQ(desc.timeline.tracks.size(), 1u) << c.ease;
        const zb::TimelineTrack& track = desc.timeline.tracks[0];
        EXPECT_EQ(track.kind, zb::TimelineProperty::X) << c.ease;
        EXPECT_EQ(track.keys[1].ease, c.kind) << c.ease;
        EXPECT_NEAR(zb::sampleTrack(track, 2.5f), c.atQuarter, 1e-4) << c.ease;
        const bool known = std::string(c.ease) != "wobble";
        EXPECT_EQ(m_vWarnings.empty(), known) << c.ease << ": an unknown ease is reported once, when read";
    }
}

TEST_F(LayoutFileTest, TracksOfEveryPropertyKnowTheirProperty) {
    zb::LayoutDesc desc;
    ASSERT_TRUE(zb::parseLayout(
        R"({"format": "zembrilo-layout", "version": 1, "root": {"name": "r"},
            "timeline": {"tracks": [{"widget": "r", "keys": [{"frame": 0, "x": 1, "y": 2, "scaleX": 3, "scaleY": 4,
                                                             "rotation": 5, "opacity": 6, "visible": true}]},
                                    {"widget": "r", "property": "tint", "keys": [{"frame": 0, "value": 1}]}]}})",
        "case", desc));
    const struct {
        const char* name;
        zb::TimelineProperty kind;
    } expected[] = {{"x", zb::TimelineProperty::X},
                    {"y", zb::TimelineProperty::Y},
                    {"scaleX", zb::TimelineProperty::ScaleX},
                    {"scaleY", zb::TimelineProperty::ScaleY},
                    {"rotation", zb::TimelineProperty::Rotation},
                    {"opacity", zb::TimelineProperty::Opacity},
                    {"visible", zb::TimelineProperty::Visible}};
    for (const auto& e : expected) {
        const zb::TimelineTrack* track = trackOf(desc.timeline, "r", e.name);
        ASSERT_TRUE(track) << e.name;
        EXPECT_EQ(track->kind, e.kind) << e.name;
    }
    EXPECT_EQ(desc.timeline.tracks.size(), 7u) << "a property no timeline can play is left out";
    EXPECT_EQ(m_vWarnings.size(), 1u) << "and reported";
}

} // namespace
