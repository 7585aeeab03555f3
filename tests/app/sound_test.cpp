// Tests of music and sound effects: the file tables, the switches and the sounds that never repeat.
#include "app_test_env.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// The recorded calls, one short line each: "music music/bgm_main.mp3 loop", "effect sound/x.mp3", ...
Strings heard(const zb::RecordingAudioEngine& audio) {
    Strings out;
    for (const auto& call : audio.calls()) {
        if (call.op == "playBackgroundMusic")
            out.push_back("music " + call.path + (call.loop ? " loop" : " once"));
        else if (call.op == "stopBackgroundMusic")
            out.push_back(call.loop ? "stop music, release" : "stop music");
        else if (call.op == "playEffect")
            out.push_back("effect " + call.path);
        else if (call.op == "stopAllEffects")
            out.push_back("stop effects");
        else
            out.push_back(call.op);
    }
    return out;
}

class SoundTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        m_app = launch();
        m_app->setBGMEnable(true);
        m_app->setEffEnable(true);
        m_pAudio->clear();
    }
    void TearDown() override {
        m_app.reset();
        AppTest::TearDown();
    }
    std::unique_ptr<GameApp> m_app;
};

TEST(SoundTables, EveryIdHasItsOwnFileNamedAfterIt) {
    static_assert(BGM_COUNT == 7 && EFFECT_COUNT == 79);
    const std::pair<int, const char*> music[] = {
        {BGM_MAIN, "music/bgm_main.mp3"},   {BGM_GAME1, "music/bgm_game1.mp3"},
        {BGM_GAME3, "music/bgm_game3.mp3"}, {BGM_VICTORY, "music/bgm_victory.mp3"},
        {BGM_LOSE, "music/bgm_lose.mp3"},   {BGM_BONUS_TIME, "music/bgm_bonusTime.mp3"},
    };
    for (const auto& [id, file] : music)
        EXPECT_STREQ(kBGMFiles[id], file) << id;
    const std::pair<int, const char*> effects[] = {
        {0, "sound/bonus_time.mp3"},
        {EFFECT_BUTTON_CLICK, "sound/button_click.mp3"},
        {EFFECT_FRUIT_WRONG_MOVE, "sound/fruit_wrong_move.mp3"},
        {EFFECT_COMBO_7, "sound/combo_7.mp3"},
        {EFFECT_SOUND_NOMATCH, "sound/sound_nomatch.mp3"},
        {EFFECT_EXPLOSING_LINE_RAINBOW, "sound/explosing_line_rainbow.mp3"},
        {50, "sound/clear_box.mp3"},
        {EFFECT_CREATE_CHOC, "sound/create_choc.mp3"},
        {58, "sound/clear_land.mp3"},
        {EFFECT_CLEAR_BIGPLATE, "sound/clear_bigplate.mp3"},
        {EFFECT_BUFF_VIC, "sound/buff_vic.mp3"},
        {EFFECT_GET_STAR, "sound/get_star.mp3"},
        {EFFECT_WIN_STAR3, "sound/win_star3.mp3"},
        {EFFECT_LEVEL_FAIL, "sound/level_fail.mp3"},
        {78, "sound/explosing_rainbow_rainbow_hit.mp3"},
    };
    for (const auto& [id, file] : effects)
        EXPECT_STREQ(kEffectFiles[id], file) << id;

    std::set<std::string> seen;
    for (const char* file : kEffectFiles) {
        const std::string name = file;
        EXPECT_TRUE(seen.insert(name).second) << "twice: " << name;
        EXPECT_EQ(name.rfind("sound/", 0), 0u) << name;
        EXPECT_EQ(name.substr(name.size() - 4), ".mp3") << name;
        for (char c : name.substr(6, name.size() - 10))
            EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') << name;
    }
    for (const char* file : kBGMFiles)
        EXPECT_TRUE(seen.insert(file).second) << "twice: " << file;
}

TEST_F(SoundTest, BoxesAndLandNeverSoundTwiceInARow) {
    struct Case {
        const char* what;
        std::vector<_EFFECT_ID> played;
        Strings heard;
    };
    const Case cases[] = {
        {"box, box", {EFFECT_CLEAR_BOX, EFFECT_CLEAR_BOX}, {"effect sound/clear_box.mp3"}},
        {"box, ice, box",
         {EFFECT_CLEAR_BOX, EFFECT_CLEAR_ICE, EFFECT_CLEAR_BOX},
         {"effect sound/clear_box.mp3", "effect sound/clear_ice.mp3", "effect sound/clear_box.mp3"}},
        {"land three times",
         {EFFECT_CLEAR_LAND, EFFECT_CLEAR_LAND, EFFECT_CLEAR_LAND},
         {"effect sound/clear_land.mp3"}},
        {"land, box, land",
         {EFFECT_CLEAR_LAND, EFFECT_CLEAR_BOX, EFFECT_CLEAR_LAND},
         {"effect sound/clear_land.mp3", "effect sound/clear_box.mp3", "effect sound/clear_land.mp3"}},
        {"click, click",
         {EFFECT_BUTTON_CLICK, EFFECT_BUTTON_CLICK},
         {"effect sound/button_click.mp3", "effect sound/button_click.mp3"}},
        {"ice, ice",
         {EFFECT_CLEAR_ICE, EFFECT_CLEAR_ICE},
         {"effect sound/clear_ice.mp3", "effect sound/clear_ice.mp3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts like a fresh start: no effect remembered yet.
        m_app.reset();
        m_app = launch();
        m_pAudio->clear();
        for (_EFFECT_ID id : c.played)
            m_app->playEffect(id, false, 1.0f, 0.0f, 1.0f, 0.0f);
        EXPECT_EQ(heard(*m_pAudio), c.heard);
    }
}

TEST_F(SoundTest, WithEffectsOffNothingPlaysAndTheLastEffectIsNotUpdated) {
    m_app->playEffect(EFFECT_CLEAR_BOX);
    m_app->setEffEnable(false);
    m_app->playEffect(EFFECT_CLEAR_ICE);
    m_app->playEffect(EFFECT_BUTTON_CLICK);
    EXPECT_EQ(m_app->getLastEffect(), EFFECT_CLEAR_BOX);
    m_app->setEffEnable(true);
    m_app->playEffect(EFFECT_CLEAR_BOX); // still follows a box
    m_app->playEffect(EFFECT_BUTTON_CLICK);
    EXPECT_EQ(heard(*m_pAudio), (Strings{"effect sound/clear_box.mp3", "effect sound/button_click.mp3"}));
}

TEST_F(SoundTest, TheMusicSwitchAndTheRunningTrack) {
    struct Step {
        const char* action; // "play <id>", "off", "on", "effect"
        _BGM_ID id;
        Strings heard; // what this step makes the player do
    };
    const Step steps[] = {
        {"play", BGM_MAIN, {"music music/bgm_main.mp3 loop"}},
        {"play", BGM_MAIN, {}}, // a track already playing is not restarted
        {"play", BGM_GAME2, {"stop music", "music music/bgm_game2.mp3 loop"}},
        {"on", BGM_MAIN, {}}, // already on
        {"off", BGM_MAIN, {"stop music", "stop effects"}},
        {"off", BGM_MAIN, {}},
        {"play", BGM_MAIN, {}},
        {"effect", BGM_MAIN, {"effect sound/button_click.mp3"}}, // effects keep their own switch
        {"on", BGM_MAIN, {}},                                    // switching on plays nothing by itself
        {"play", BGM_GAME2, {"music music/bgm_game2.mp3 loop"}}, // the track was forgotten
        {"play", BGM_GAME2, {}},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE(std::to_string(i) + ": " + step.action);
        m_pAudio->clear();
        const std::string action = step.action;
        if (action == "play")
            m_app->playBGM(step.id, true, 1.0f);
        else if (action == "on")
            m_app->setBGMEnable(true);
        else if (action == "off")
            m_app->setBGMEnable(false);
        else
            m_app->playEffect(EFFECT_BUTTON_CLICK);
        EXPECT_EQ(heard(*m_pAudio), step.heard);
    }
}

TEST_F(SoundTest, ATrackThatEndedIsNotStoppedBeforeTheNext) {
    m_app->playBGM(BGM_VICTORY, false);
    m_pAudio->stopBackgroundMusic(); // the track played once and ended
    m_pAudio->clear();
    m_app->playBGM(BGM_MAIN);
    EXPECT_EQ(heard(*m_pAudio), Strings{"music music/bgm_main.mp3 loop"});
    EXPECT_EQ(m_app->getCurrentBGM(), BGM_MAIN);
}

TEST_F(SoundTest, EffectArgumentsReachThePlayer) {
    m_app->playEffect(EFFECT_TIME_COUNT, true, 1.5f, -0.25f, 0.5f, 7.0f);
    ASSERT_EQ(m_pAudio->calls().size(), 1u);
    const auto& call = m_pAudio->calls()[0];
    EXPECT_EQ(call.path, "sound/time_count.mp3");
    EXPECT_TRUE(call.loop);
    EXPECT_FLOAT_EQ(call.pitch, 1.5f);
    EXPECT_FLOAT_EQ(call.pan, -0.25f);
    EXPECT_FLOAT_EQ(call.gain, 0.5f);
}

TEST_F(SoundTest, FilesAreLookedUpToFullPaths) {
    const auto assets = m_dir / "assets";
    std::filesystem::create_directories(assets / "music");
    std::filesystem::create_directories(assets / "csb_ui" / "sound");
    std::ofstream(assets / "music" / "bgm_main.mp3") << "x";
    std::ofstream(assets / "csb_ui" / "sound" / "button_click.mp3") << "x";
    m_app->playBGM(BGM_MAIN);
    m_app->playEffect(EFFECT_BUTTON_CLICK);
    m_app->playEffect(EFFECT_GET_STAR); // no such asset: the player gets the bare name and stays silent
    EXPECT_EQ(heard(*m_pAudio),
              (Strings{"music " + (assets / "music" / "bgm_main.mp3").string() + " loop",
                       "effect " + (assets / "csb_ui" / "sound" / "button_click.mp3").string(),
                       "effect sound/get_star.mp3"}));
}

TEST_F(AppTest, BeforeTheStartNothingPlaysAndStoredSwitchesTakeEffect) {
    GameApp early(m_platform);
    early.playBGM(BGM_MAIN);
    early.playEffect(EFFECT_BUTTON_CLICK);
    EXPECT_TRUE(m_pAudio->calls().empty());

    storeValues({}, {{"BGM", false}, {"Effect", false}});
    auto app = launch();
    m_pAudio->clear();
    app->playBGM(BGM_MAIN);
    app->playEffect(EFFECT_BUTTON_CLICK);
    EXPECT_TRUE(m_pAudio->calls().empty());
    EXPECT_EQ(app->getCurrentBGM(), -1);
}

} // namespace
