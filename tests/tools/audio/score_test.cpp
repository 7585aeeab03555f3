// The music score reader and sequencer: notes, chords, patterns, tracks, drums, their mistakes, and loops.
#include "Score.h"
#include "Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace zbaudio {
namespace {

// Scores go to the temporary folder with a copy of the test drums, which "drum" lines find in drums/.
std::string writeScore(const std::string& strName, const std::string& strText) {
    // One folder per process, so that parallel runs do not remove or replace each other's scores.
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / ("zb_scores_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "drums");
    // Every call copies the drum again, and without overwrite_existing the second call would throw
    // because the file is already there.
    std::filesystem::copy_file(std::string(AUDIO_TEST_DATA) + "/drums/tick.json", dir / "drums" / "tick.json",
                               std::filesystem::copy_options::overwrite_existing);
    const std::string path = (dir / strName).string();
    // The temporary stream closes at the end of the statement, so the text is complete on disk
    // before a reader opens it.
    std::ofstream(path) << strText;
    return path;
}

Score readText(const std::string& strName, const std::string& strText) {
    const std::string path = writeScore(strName, strText);
    Score score = readScore(path, SpeechTools{});
    // The score is used after its file is gone, so readScore must have taken in everything it
    // needs. If it throws, this line is skipped and the file stays behind.
    std::remove(path.c_str());
    return score;
}

std::vector<NoteEvent> eventsOf(const Score& score, const std::string& strInstrument) {
    std::vector<NoteEvent> out;
    for (const NoteEvent& e : score.m_vEvents)
        if (e.m_strInstrument == strInstrument) out.push_back(e);
    // Sorts by beat and then by pitch, so the notes of a chord come lowest first. The tests index
    // the result and depend on this order.
    std::sort(out.begin(), out.end(), [](const NoteEvent& a, const NoteEvent& b) {
        return a.m_fBeat != b.m_fBeat ? a.m_fBeat < b.m_fBeat : a.m_fFreq < b.m_fFreq;
    });
    return out;
}

TEST(ScoreReader, LaysPatternsEndToEndWithTranspositionsAndRepeats) {
    const Score score = readText("zb_score_good.score", R"(# a comment line
tempo 120
meter 4
loudness -20
instrument lead wave=square duty=0.25 gain=-6 transpose=12   # an octave up
instrument pad wave=saw
pattern tune lead
  C4:1 E4:1/2 F#4:1/2 r:1 G4:1 |
end
pattern chords pad
  [Am7]3:2 [C]4:2 |
end
track lead tune tune+2*2
track pad  - chords
track lead tune-12
)");
    EXPECT_DOUBLE_EQ(score.m_fTempo, 120.0);
    // The second lead line continues the first, giving 1 + 2 + 1 bars; the pad has only its empty
    // bar and one of chords.
    EXPECT_EQ(score.m_nBars, 4); // the longest track: lead, four bars
    // Four bars of four beats are 16 beats, at 60 / 120 = 0.5 s each.
    EXPECT_DOUBLE_EQ(score.lengthSeconds(), 8.0);
    EXPECT_DOUBLE_EQ(score.m_fLoudnessDb, -20.0);
    // The score has no loop line, so this checks the default.
    EXPECT_FALSE(score.m_bLoop);

    const std::vector<NoteEvent> lead = eventsOf(score, "lead");
    // Each pass of the tune has four sounding notes and the tune is played four times; the rest
    // moves time on without making an event.
    ASSERT_EQ(lead.size(), 4u * 4);
    EXPECT_DOUBLE_EQ(lead[0].m_fBeat, 0.0);
    EXPECT_NEAR(lead[0].m_fFreq, noteFrequency("C5"), 1e-6); // the instrument's octave
    // C4 fills beat 0 to 1 and E4 the half beat up to 1.5, where the F sharp starts.
    EXPECT_DOUBLE_EQ(lead[2].m_fBeat, 1.5);
    EXPECT_NEAR(lead[2].m_fFreq, noteFrequency("F#5"), 1e-6); // a sharp is not a comment
    EXPECT_DOUBLE_EQ(lead[2].m_fBeats, 0.5);
    EXPECT_DOUBLE_EQ(lead[3].m_fBeat, 3.0);                  // after the rest
    // Transpositions add up: the instrument's 12 and the track's 2 raise C4 by 14 semitones to D5.
    EXPECT_NEAR(lead[4].m_fFreq, noteFrequency("D5"), 1e-6); // tune+2, first copy
    EXPECT_DOUBLE_EQ(lead[8].m_fBeat, 8.0);                  // tune+2, second copy
    EXPECT_NEAR(lead[8].m_fFreq, noteFrequency("D5"), 1e-6);
    EXPECT_DOUBLE_EQ(lead[12].m_fBeat, 12.0); // the label carries on
    // Here the track's -12 cancels the instrument's +12, so the written C4 is what sounds.
    EXPECT_NEAR(lead[12].m_fFreq, noteFrequency("C4"), 1e-6);

    const std::vector<NoteEvent> pad = eventsOf(score, "pad");
    // Am7 gives four events and the plain C chord three, one for each chord note.
    ASSERT_EQ(pad.size(), 4u + 3u);
    EXPECT_DOUBLE_EQ(pad[0].m_fBeat, 4.0); // after the empty bar
    // The octave number belongs to the root: A3 is the lowest note and the others are stacked
    // above it, crossing into octave 4.
    const char* const kAm7[] = {"A3", "C4", "E4", "G4"};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(pad[i].m_fFreq, noteFrequency(kAm7[i]), 1e-6) << kAm7[i];
    EXPECT_DOUBLE_EQ(pad[4].m_fBeat, 6.0);
    // The last of the three sorted notes C4, E4 and G4, the top of the second chord.
    EXPECT_NEAR(pad[6].m_fFreq, noteFrequency("G4"), 1e-6);
}

TEST(ScoreReader, ReadsDrumStepsAndTheirStrength) {
    // steps=2 means two steps to a beat, so a bar of two beats has four characters. In the second
    // bar, o is step 4 at beat 2 and the final x is step 7 at beat 3.5.
    const Score score = readText("zb_score_drums.score", R"(tempo 100
meter 2
bars 2
drum tick drums/tick.json gain=-3 pan=0.5
pattern groove drums steps=2
  tick X.x.|o-.x
end
track drums groove
)");
    ASSERT_TRUE(score.m_mInstruments.at("tick").m_bDrum);
    EXPECT_DOUBLE_EQ(score.m_mInstruments.at("tick").m_fPan, 0.5);
    // The drum's sample is brought to a peak of 1 when read, so loudness is left to the gain and
    // the strength of each step.
    EXPECT_NEAR(peakOf(score.m_mInstruments.at("tick").m_drumSample), 1.0f, 1e-6f);
    const std::vector<NoteEvent> hits = eventsOf(score, "tick");
    // Eight steps make four hits: neither the dots nor the dash starts a note.
    ASSERT_EQ(hits.size(), 4u);
    const double kBeats[] = {0.0, 1.0, 2.0, 3.5};
    // X is 1.0, x is 0.8 and o is 0.5. The drum line's gain of -3 is not mixed into these values.
    const double kVelocity[] = {1.0, 0.8, 0.5, 0.8};
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_DOUBLE_EQ(hits[i].m_fBeat, kBeats[i]) << i;
        EXPECT_DOUBLE_EQ(hits[i].m_fVelocity, kVelocity[i]) << i;
    }
}

TEST(ScoreReader, RefusesMistakesNamingTheLine) {
    // Where a mistake is noticed decides the line named: a short bar closed by | is reported on
    // its own line, one left open only at end. The 4800 in the long piece is 20 bars of 4 beats at
    // 60 s a beat, which also relies on a meter of 4 when none is given.
    const struct {
        const char* m_pText;
        const char* m_pWhere; // ":line: reason"
    } kCases[] = {
        {"instrument a\npattern p a\n  C4:1 D4:1 E4:1 |\nend\n", ":3: this bar of 'p' holds 3"},
        {"instrument a\npattern p a\n  C4:1 D4:1 E4:1\nend\n", ":4: pattern 'p' lasts 3"},
        {"pattern p lead\nend\n", ":1: no instrument or drum called 'lead'"},
        {"instrument a\npattern p a\n  C4:4 |\n", "pattern 'p' has no end"},
        {"instrument a\npattern p a\n  C4 |\nend\n", ":3: 'C4': want pitch:length"},
        {"instrument a\npattern p a\n  H4:4 |\nend\n", ":3: bad note name 'H4'"},
        {"instrument a\npattern p a\n  C4:0 |\nend\n", ":3: 'C4:0': length must be positive"},
        {"instrument a\npattern p a\n  [Cxyz]4:4 |\nend\n", ":3: '[Cxyz]4': unknown chord kind 'xyz'"},
        {"instrument a\npattern p a\n  C4:x |\nend\n", ":3: 'x' is not a number"},
        {"instrument a\ninstrument a\n", ":2: instrument 'a' is defined twice"},
        {"instrument a wave=sine wobble=3\n", ":1: instrument a: unknown key(s): wobble"},
        {"instrument a adsr=1,2\n", "adsr wants"},
        {"drum t drums/tick.json\npattern p t\n", ":2: 't' is a drum"},
        {"drum t drums/tick.json\npattern p drums\n  t x...\n  t x..\nend\n", ":4: drum line has 3 steps"},
        {"drum t drums/tick.json\npattern p drums\n  t x..k\nend\n", ":3: unknown drum step 'k'"},
        {"drum t drums/missing.json\n", "missing.json: cannot read"},
        {"instrument a\npattern p a\n  C4:4 |\nend\nbars 1\ntrack x p p\n", "track 'x' runs 2"},
        {"instrument a\npattern p a\n  C4:4 |\nend\ntrack x q\n", ":5: no pattern called 'q'"},
        {"instrument a\npattern p a\n  C4:4 |\nend\ntrack x p/2\n", ":5: 'p/2': want pattern"},
        {"tempo 0\n", ":1: tempo must be positive"},
        {"tempo inf\n", ":1: 'inf' is not a number"},
        {"instrument a\npattern p a\n  C4:1/0 |\nend\n", ":3: '1/0' is not a number"},
        {"tempo 1\ninstrument a\npattern p a\n  C4:4 |\nend\ntrack x p*20\n", "the piece lasts 4800"},
        {"tempo\n", ":1: 'tempo' takes 1 value"},
        {"loop maybe\n", ":1: loop is on or off"},
        {"volume 3\n", ":1: unknown line 'volume'"},
        {"tempo 90\n", "the piece has no notes"},
    };
    // Numbers the files, so every case is read from a name of its own.
    int n = 0;
    for (const auto& c : kCases) {
        const std::string path = writeScore("zb_score_bad_" + std::to_string(n++) + ".score", c.m_pText);
        try {
            readScore(path, SpeechTools{});
            ADD_FAILURE() << "accepted:\n" << c.m_pText;
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            // The wanted text may stand anywhere in the message, because the path comes before the
            // line number.
            EXPECT_NE(what.find(c.m_pWhere), std::string::npos) << what << "\nwanted: " << c.m_pWhere;
        }
        // Reached for refused scores too, since the handler above has already dealt with the
        // exception.
        std::remove(path.c_str());
    }
}

TEST(RenderScore, ALoopIsExactlyItsBarsAndRingsOverTheLoopPoint) {
    // This is a printf format whose one %s takes the loop setting; any other percent sign added to
    // the score would have to be doubled.
    const char* const kText = R"(tempo 120
meter 4
loop %s
instrument bell wave=sine adsr=0.001,0.1,0.8,1.0 gate=1 pan=-1
pattern p bell
  r:3 A4:1 |
end
track t p
)";
    const auto render = [&](const char* loop) {
        char text[512];
        // snprintf cuts off whatever does not fit, so a much longer score needs a larger buffer or
        // it would be read incomplete.
        std::snprintf(text, sizeof text, kText, loop);
        return renderScore(readText("zb_score_loop.score", text));
    };
    const Wave looped = render("on");
    EXPECT_EQ(looped.m_nChannels, 2);
    // A loop gets no extra room: four beats of 0.5 s are 2 s, although the note starting at 1.5 s
    // has a release of 1 s that runs past the end.
    EXPECT_EQ(looped.frames(), static_cast<size_t>(2 * kSampleRate)); // one bar at 120 a minute
    // The last beat's release carries on at the start of the loop, in the left channel only.
    double left = 0.0, right = 0.0;
    // Sums the first tenth of a second, where the score itself has a rest, so whatever is heard
    // there came round from the end. Samples alternate left and right.
    for (size_t i = 0; i < kSampleRate / 10; ++i) {
        left += std::fabs(looped.m_vSamples[2 * i]);
        right += std::fabs(looped.m_vSamples[2 * i + 1]);
    }
    // Over 4410 frames a sum of 100 is an average level of about 0.023, clearly a ringing note and
    // not rounding noise. With pan=-1 the right side may hold at most a thousandth of it.
    EXPECT_GT(left, 100.0);
    EXPECT_LT(right, left * 1e-3);

    const Wave once = render("off");
    // Played once, the release has nowhere to wrap to, so the wave grows beyond the bar to hold
    // it.
    EXPECT_GT(once.frames(), static_cast<size_t>(2 * kSampleRate)); // room for the release
    double start = 0.0;
    for (size_t i = 0; i < kSampleRate / 10; ++i)
        start += std::fabs(once.m_vSamples[2 * i]);
    // Exact zero is right here: the only note starts at 1.5 s and nothing is carried back to the
    // start.
    EXPECT_DOUBLE_EQ(start, 0.0);
}

} // namespace
} // namespace zbaudio
