// The desktop game's command line and its frame pacing.
#include "app/Progress.h"
#include "platform/sdl/FramePacer.h"
#include "platform/sdl/LaunchOptions.h"

#include <gtest/gtest.h>

#include <vector>

using zb::LaunchOptions;

namespace {

// Checks two parts of starting and running the desktop game: turning a command line into
// LaunchOptions, and timing frames with FramePacer. The parse helper puts a program name in front,
// as argv has, and works on its own copy of the list. Accepted lines are checked field by field,
// while refused ones must also leave a reason in error. The pacer tests pass in invented clock
// times in seconds, so nothing sleeps and each wait can be worked out exactly.
bool parse(std::vector<const char*> args, LaunchOptions& out, std::string& error) {
    args.insert(args.begin(), "zembrilo");
    return zb::parseLaunchOptions(static_cast<int>(args.size()), args.data(), kLevelCount, out, error);
}

} // namespace

TEST(LaunchOptions, GoodCommandLines) {
    // The same object goes through all four parses, so values from an earlier call must not count
    // later. A leftover level 12 could clash with --level-file in the third call, and leftover
    // frames could fix the clock in the fourth.
    LaunchOptions o;
    std::string error;
    ASSERT_TRUE(parse({}, o, error));
    EXPECT_EQ(o.level, 0);
    EXPECT_FALSE(o.fixedClock());
    EXPECT_EQ(o.width, 512);
    EXPECT_EQ(o.height, 911);

    ASSERT_TRUE(parse({"--level", "12", "--screenshot", "out.png"}, o, error)) << error;
    EXPECT_EQ(o.level, 12);
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.frames, 1) << "a screenshot alone shows the first frame";
    EXPECT_TRUE(o.fixedClock());

    ASSERT_TRUE(parse({"--frames",
                       "120",
                       "--size",
                       "1024x1822",
                       "--letterbox",
                       "--software",
                       "--hidden",
                       "--seed",
                       "7",
                       "--drag",
                       "30:100.5,200:188,200",
                       "--drag",
                       "90:1,2:3,4",
                       "--assets",
                       "/a",
                       "--dump-board",
                       "b.txt",
                       "--store",
                       "s.dat",
                       "--level-file",
                       "l.xml"},
                      o, error))
        << error;
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.width, 1024);
    EXPECT_EQ(o.height, 1822);
    EXPECT_TRUE(o.letterbox && o.software && o.hidden);
    EXPECT_EQ(o.seed, 7);
    ASSERT_EQ(o.drags.size(), 2u);
    // A drag reads frame:x0,y0:x1,y1 and the option may be repeated, keeping its order: the first
    // one presses at (100.5, 200) on frame 30 and ends at (188, 200).
    EXPECT_EQ(o.drags[0].frame, 30);
    EXPECT_FLOAT_EQ(o.drags[0].x0, 100.5f);
    EXPECT_FLOAT_EQ(o.drags[0].x1, 188.0f);
    EXPECT_EQ(o.drags[1].frame, 90);
    EXPECT_EQ(o.assetRoot, "/a");
    EXPECT_EQ(o.boardDump, "b.txt");
    EXPECT_EQ(o.store, "s.dat");
    EXPECT_EQ(o.levelFile, "l.xml");

    ASSERT_TRUE(
        parse({"--script", "play.txt", "--dump-draw", "draws.json", "--record", "r.zscript"}, o, error))
        << error;
    EXPECT_EQ(o.script, "play.txt");
    EXPECT_EQ(o.record, "r.zscript");
    EXPECT_EQ(o.drawDump, "draws.json");
    EXPECT_FALSE(o.fixedClock());
}

TEST(LaunchOptions, BadCommandLinesAreRefusedWithAReason) {
    // The rows cover a missing value, a number out of range, characters left after a number, an
    // incomplete size or drag, an unknown option, and pairs that exclude each other: --level with
    // --level-file, and --script with --drag. Level 0 is refused as input because it is the value
    // that stands when no level was named.
    const std::vector<std::vector<const char*>> bad = {
        {"--level"},
        {"--level", "0"},
        {"--level", "433"},
        {"--level", "12x"},
        {"--frames", "-1"},
        {"--frames", "0"},
        {"--size", "512"},
        {"--size", "5x5"},
        {"--size", "512x911x"},
        {"--drag", "1:2,3:4"},
        {"--drag", "-1:1,2:3,4"},
        {"--drag", "1:1,2:3,4junk"},
        {"--seed", "-3"},
        {"--screenshot"},
        {"--fullscreen"},
        {"--level", "3", "--level-file", "x.xml"},
        {"--script"},
        {"--dump-draw"},
        {"--script", "s.txt", "--drag", "1:1,2:3,4"},
        {"--record"},
    };
    for (const auto& args : bad) {
        LaunchOptions o;
        std::string error;
        EXPECT_FALSE(parse(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

TEST(FramePacer, MeasuresFramesAndHoldsSixtyPerSecond) {
    const double f = zb::FramePacer::kFrameInterval;
    zb::FramePacer pacer;
    pacer.start(10.0);
    EXPECT_NEAR(pacer.beginFrame(10.0), f, 1e-9) << "the first frame counts as one interval";
    // The frame began at 10.0, so the next is due at 10.0 + f. With 4 ms already spent drawing,
    // about 12.7 ms of the 16.7 are left.
    EXPECT_NEAR(pacer.waitAfterFrame(10.004), f - 0.004, 1e-9);
    EXPECT_NEAR(pacer.beginFrame(10.0 + f), f, 1e-9);
    // A late frame: no wait, and the next one is due one interval after it, not sooner.
    EXPECT_EQ(pacer.waitAfterFrame(10.0 + 3 * f), 0.0);
    EXPECT_NEAR(pacer.beginFrame(10.0 + 3 * f), 2 * f, 1e-9);
    EXPECT_NEAR(pacer.waitAfterFrame(10.0 + 3 * f), f, 1e-9);
    // A long stop counts as at most a quarter second; time running backwards as none.
    EXPECT_NEAR(pacer.beginFrame(20.0), zb::FramePacer::kLongestFrame, 1e-9);
    EXPECT_EQ(pacer.beginFrame(19.0), 0.0);
    // Back from the background: one interval.
    pacer.restart(100.0);
    // Without the restart, the 81 seconds since the last frame would be passed on as the longest
    // allowed frame.
    EXPECT_NEAR(pacer.beginFrame(100.0), f, 1e-9);
}

// Issue 23: a display that says it paces the frames but lets them through at once (software
// drawing on a virtual display spun a core) is found out, and the waits keep to the display's rate.
TEST(FramePacer, FindsOutAVsyncThatDoesNotPaceAndWaitsForTheDisplaysRate) {
    struct Case {
        const char* what;
        double frameTime; // between frame starts
        int frames;
        bool holds;
    };
    const double f = zb::FramePacer::kFrameInterval;
    // The first frame is not measured, so five calls hold four quick frames and six hold five.
    // Four are still forgiven and the fifth ends the trust in vsync. Frames at 0.8 of the interval
    // are not quick enough to count, even twenty in a row.
    const Case cases[] = {
        {"paced at sixty", f, 20, true},
        {"a little early now and then", 0.8 * f, 20, true},
        {"four quick frames (the first frame counts as one interval)", 0.1 * f, 5, true},
        {"frames as fast as the machine draws", 0.1 * f, 6, false},
    };
    for (const Case& c : cases) {
        zb::FramePacer pacer;
        pacer.start(0.0);
        double t = 0.0;
        for (int i = 0; i < c.frames; ++i) {
            t += c.frameTime;
            pacer.beginFrame(t);
        }
        EXPECT_EQ(pacer.vsyncHolds(), c.holds) << c.what;
    }
    // Six frames 1 ms apart break the trust. The 24 well-spaced frames after them must not restore
    // it, or the pacing could switch back and forth.
    zb::FramePacer quick;
    quick.start(0.0);
    for (int i = 1; i <= 6; ++i) {
        quick.beginFrame(i * 0.001);
    }
    for (int i = 7; i <= 30; ++i) {
        quick.beginFrame(i * f);
    }
    EXPECT_FALSE(quick.vsyncHolds()) << "once found out, the display is not trusted again";

    zb::FramePacer fast;
    // The interval is set before start(), because the first frame is reported as one interval:
    // 1/144 s, about 6.9 ms, of which 5.9 remain after 1 ms of work.
    fast.setInterval(1.0 / 144.0);
    fast.start(5.0);
    EXPECT_NEAR(fast.beginFrame(5.0), 1.0 / 144.0, 1e-9);
    EXPECT_NEAR(fast.waitAfterFrame(5.001), 1.0 / 144.0 - 0.001, 1e-9) << "a 144 Hz display gets 144 frames";
    fast.setInterval(0.0);
    EXPECT_DOUBLE_EQ(fast.interval(), f) << "a display without a rate gets sixty";
}
