// Music and sound effects: the switches, the running track and the sounds that never repeat.
#include "app/GameApp.h"

#include "platform/core/Audio.h"
#include "platform/core/FileUtils.h"

std::string GameApp::soundPath(const char* file) {
    std::string path = zb::FileUtils::getInstance().fullPathForFilename(file);
    // The player gets a name it cannot open and stays silent.
    return path.empty() ? std::string(file) : path;
}

void GameApp::playBGM(_BGM_ID id, bool loop, float /*volume*/) {
    if (!m_pAudioEngine || id < 0 || id >= BGM_COUNT) return;
    // A track already playing is not restarted.
    if (!m_bBGMEnable || id == m_nCurrentBGM) return;
    if (m_pAudioEngine->isBackgroundMusicPlaying()) m_pAudioEngine->stopBackgroundMusic(false);
    m_nCurrentBGM = id;
    m_pAudioEngine->playBackgroundMusic(soundPath(kBGMFiles[id]), loop);
}

void GameApp::playEffect(_EFFECT_ID id, bool loop, float pitch, float pan, float gain, float /*extra*/) {
    if (!m_pAudioEngine || id < 0 || id >= EFFECT_COUNT) return;
    if (!m_bEffEnable) return;
    // Clearing many boxes or land tiles at once gives one sound.
    if (id == m_nLastEffect && (id == EFFECT_CLEAR_BOX || id == EFFECT_CLEAR_LAND)) return;
    m_nLastEffect = id;
    m_pAudioEngine->playEffect(soundPath(kEffectFiles[id]), loop, pitch, pan, gain);
}

void GameApp::setBGMEnable(bool on) {
    if (on == m_bBGMEnable) return;
    m_bBGMEnable = on;
    if (!on) {
        // Switching back on plays nothing by itself; the next playBGM starts the track again.
        m_nCurrentBGM = -1;
        if (m_pAudioEngine) {
            m_pAudioEngine->stopBackgroundMusic(false);
            m_pAudioEngine->stopAllEffects();
        }
    }
    // The switches are saved with the rest of the progress at once.
    if (m_bSettingsLoaded) saveSetting();
}

void GameApp::setEffEnable(bool on) {
    if (on == m_bEffEnable) return;
    m_bEffEnable = on;
    if (m_bSettingsLoaded) saveSetting();
}
