// Spoken words: espeak-ng and sox give a mono wave at the tool's rate, the same one every time.
#include "Effect.h"
#include "Speech.h"
#include "Wave.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <unistd.h>

namespace zbaudio {
namespace {

SpeechTools tools(const std::string& strTag) {
    SpeechTools t;
    t.m_strEspeak = ZEMBRILO_ESPEAK;
    t.m_strSox = ZEMBRILO_SOX;
    t.m_strScratch = ::testing::TempDir() + std::to_string(::getpid()) + "_zb_speech_" + strTag;
    return t;
}

TEST(Speech, SaysTheWordAsOneRepeatableMonoWave) {
    Speech word;
    word.m_strText = "Excellent!";
    word.m_vSoxEffects = {"silence", "1", "0.01", "0.5%", "pitch", "250", "treble", "5", "3500"};
    const Wave a = speak(word, tools("a"));
    EXPECT_EQ(a.m_nChannels, 1);
    EXPECT_EQ(a.m_nRate, kSampleRate);
    EXPECT_GT(a.seconds(), 0.3);
    EXPECT_LT(a.seconds(), 2.5);
    EXPECT_GT(peakOf(a), 0.05f);
    const Wave b = speak(word, tools("b"));
    EXPECT_EQ(a.m_vSamples, b.m_vSamples);

    // Without the leading silence trimmed, the word starts later.
    Speech untrimmed = word;
    untrimmed.m_vSoxEffects = {"pitch", "250", "treble", "5", "3500"};
    EXPECT_GT(speak(untrimmed, tools("c")).seconds(), a.seconds());
}

TEST(Speech, ReportsAProgramThatFails) {
    Speech word;
    word.m_strText = "Good!";
    SpeechTools missing = tools("d");
    missing.m_strEspeak = "/nonexistent/espeak-ng";
    EXPECT_THROW(speak(word, missing), std::runtime_error);
    word.m_vSoxEffects = {"no-such-effect"};
    EXPECT_THROW(speak(word, tools("e")), std::runtime_error);
}

} // namespace
} // namespace zbaudio
