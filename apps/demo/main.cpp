// The headless demo: a board of pieces that fall, swap and pop on the simulated clock, printed
// as it happens. Usage: zembrilo-demo [seconds]
#include "platform/core/Actions.h"
#include "platform/core/Director.h"
#include "platform/core/Rand48.h"
#include "platform/core/Scene.h"
#include "platform/core/Sprite.h"
#include "platform/core/SpriteFrameCache.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A page of six pieces, described in place so the demo needs no asset on disk.
std::string piecesFrameList() {
    std::string frames;
    for (int i = 0; i < 6; ++i) {
        std::string rect = "{{" + std::to_string(i * 88) + ",0},{88,88}}";
        frames += "<key>f" + std::to_string(i) + ".png</key><dict><key>frame</key><string>" + rect +
                  "</string><key>sourceSize</key><string>{88,88}</string></dict>";
    }
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>";
}

void say(const std::string& text) {
    std::printf("[%7.3f s] %s\n", zb::Director::getInstance().getTotalTime(), text.c_str());
}

} // namespace

int main(int argc, char** argv) {
    double seconds = argc > 1 ? std::atof(argv[1]) : 4.0;
    if (!(seconds > 0.0) || seconds > 3600.0) seconds = 4.0;

    zb::zsrand48(2024);
    zb::Director& director = zb::Director::getInstance();
    zb::SpriteFrameCache::getInstance().addSpriteFramesWithContent(piecesFrameList(), "demo_pieces.png",
                                                                   "demo");

    auto scene = zb::Scene::create();
    director.runWithScene(scene);
    auto board = zb::Node::create();
    board->setPosition(36, 200);
    scene->addChild(board);

    // Five columns of pieces drop in from above, one column after another.
    std::vector<zb::Sprite*> pieces;
    for (int col = 0; col < 5; ++col) {
        for (int row = 0; row < 5; ++row) {
            int colour = static_cast<int>(zb::zlrand48() % 6);
            auto piece = zb::Sprite::createWithSpriteFrameName("f" + std::to_string(colour) + ".png");
            piece->setPosition((col + 0.5f) * 88.0f, (row + 0.5f) * 88.0f + 600.0f);
            board->addChild(piece);
            pieces.push_back(piece.get());
            piece->runAction(
                zb::Sequence::create(zb::DelayTime::create(0.1f * static_cast<float>(col)),
                                     zb::EaseBounceOut::create(zb::MoveBy::create(0.5f, zb::Vec2(0, -600))),
                                     zb::CallFunc::create([col, row] {
                                         if (row == 4) say("column " + std::to_string(col) + " has landed");
                                     })));
        }
    }

    // A swap of two neighbours once everything has landed, then the pair pops.
    zb::Sprite* a = pieces[12];
    zb::Sprite* b = pieces[17];
    scene->scheduleOnce(
        [a, b](float) {
            say("swap " + a->getSpriteFrameName() + " and " + b->getSpriteFrameName());
            zb::Vec2 pa = a->getPosition(), pb = b->getPosition();
            a->runAction(zb::MoveTo::create(0.2f, pb));
            b->runAction(zb::Sequence::create(
                zb::MoveTo::create(0.2f, pa), zb::CallFunc::create([a, b] {
                    say("swap done; the pair pops");
                    for (zb::Sprite* s : {a, b})
                        s->runAction(zb::Sequence::create(
                            zb::Spawn::create(zb::ScaleTo::create(0.25f, 0.0f), zb::FadeOut::create(0.25f)),
                            zb::RemoveSelf::create()));
                })));
        },
        1.5f, "swap");

    int ticks = 0;
    scene->schedule([&ticks](float) { say("clock: " + std::to_string(++ticks) + " s"); }, 1.0f, "clock");

    const zb::Ticks total = zb::secondsToTicks(seconds);
    while (director.getTotalTicks() < total)
        director.stepTicks(zb::kTicksPerFrame);

    say("ran " + std::to_string(director.getFrameNumber()) + " frames; " +
        std::to_string(board->getChildrenCount()) + " pieces left on the board");
    director.reset();
    return 0;
}
