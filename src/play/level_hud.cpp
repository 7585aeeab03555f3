// The level screen's head-up display: the background, the desk with the score bar, stars, moves or
// time and goals, the booster bar with its pause button, and its touches.
#include "play/LevelHud.h"

#include "app/Progress.h"
#include "board/GameFlags.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/ParticleSystem.h"
#include "platform/core/SpriteFrameCache.h"
#include "play/GameLayer.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

// The head-up display: the background, the score bar, moves or time, the goals and the booster
// bar. It is drawn only: the rules keep their own state, and the display reads it every frame.
constexpr const char* kHudName = "hud";
// The position is the booster's index in g_nBoosterCount and the view's arrays as well, so a
// reorder must be made in all of them. The name completes the picture's file name, as in
// "magic_bomb.png".
constexpr const char* kHudBoosters[kBoosterKinds] = {"hammer", "bomb", "same"};

// A frame in the cache wins over a file of the same name; the file is loaded only when no such
// frame exists.
zb::Ptr<zb::Sprite> hudPicture(const std::string& name) {
    zb::SpriteFrameCache& frames = zb::SpriteFrameCache::getInstance();
    if (frames.hasSpriteFrame(name)) return zb::Sprite::createWithSpriteFrameName(name);
    return zb::Sprite::create(name);
}

// Labels start out empty. refreshHud writes the text of all of them but the level number, which
// never changes.
zb::Ptr<zb::Label> hudLabel(zb::Node& parent, const std::string& font, const std::string& name, float x,
                            float y, int z = 5) {
    auto label = zb::Label::createWithBMFont(font, "", zb::TextHAlignment::CENTER);
    label->setName(name);
    label->setPosition(x, y);
    parent.addChild(label, z);
    return label;
}

// Pads to two places and shows a negative count as zero: 7 gives "07", -3 gives "00", 125 stays
// "125".
std::string twoDigits(int32_t n) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", static_cast<int>(n < 0 ? 0 : n));
    return text;
}

// One past the last booster index, so a single int can hold a booster, the pause button or -1 for
// nothing.
constexpr int kPausePressed = kBoosterKinds;

// A booster's button takes a tap on its icon's place, also while the picked icon is hidden.
bool onBoosterButton(const zb::Node& bar, int nIndex, const zb::Vec2& point) {
    // The lookup goes by the node name that addHud sets, so changing that name there stops the
    // button from taking taps. The bounding box is in the bar's space, hence the converted point.
    const zb::Node* icon = bar.getChildByName("hud_icon_" + std::to_string(nIndex));
    return icon && icon->getBoundingBox().containsPoint(bar.convertToNodeSpace(point));
}

// The booster bar hears touches before the board: a tap on a booster's button picks it (or puts it
// back), and while a booster is picked the next tap on the board is the booster's.
void listenForBoosters(GameLayer& layer, zb::Node& bar) {
    zb::Ptr<zb::EventListenerTouchOneByOne> touches = zb::EventListenerTouchOneByOne::create();
    // A touch claimed by onTouchBegan goes no further, so a tap on a button does not also move a
    // piece on the board behind it.
    touches->setSwallowTouches(true);
    // Both callbacks outlive this function and must see the same state, so it sits in shared
    // storage. The layer and the bar are held by reference and must live as long as the listener.
    auto pressed = std::make_shared<int>(-1);
    auto onBoard = std::make_shared<bool>(false);
    touches->onTouchBegan = [&layer, &bar, pressed, onBoard](zb::Touch* t, zb::Event*) {
        *pressed = -1;
        *onBoard = false;
        zb::Node* pause = bar.getChildByName("hud_pause");
        // A pause button hidden through setPauseButtonShown takes no tap, and the touch goes on to
        // the tests below.
        if (pause && pause->isVisible() && pause->hitTest(t->getLocation())) {
            *pressed = kPausePressed;
            return true;
        }
        for (int i = 0; i < kBoosterKinds; ++i) {
            if (onBoosterButton(bar, i, t->getLocation())) {
                *pressed = i;
                return true;
            }
        }
        // Tested after the buttons, so that a picked booster can still be put back or changed for
        // another. Returning false below leaves the touch to the board.
        if (layer.selectedBooster() >= 0 && layer.onBoosterTouchBegan(t->getLocation())) {
            *onBoard = true;
            return true;
        }
        return false;
    };
    // Buttons act on release, and only if the finger is still over the one it pressed; sliding off
    // cancels the tap. A touch begun on the board is passed on wherever it ends.
    touches->onTouchEnded = [&layer, &bar, pressed, onBoard](zb::Touch* t, zb::Event*) {
        if (*onBoard) {
            layer.onBoosterTouchEnded(t->getLocation());
        } else if (*pressed == kPausePressed) {
            zb::Node* pause = bar.getChildByName("hud_pause");
            if (pause && pause->hitTest(t->getLocation())) layer.OnPause();
        } else if (*pressed >= 0) {
            if (onBoosterButton(bar, *pressed, t->getLocation())) {
                layer.OnToolSelect(layer.boosterButton(*pressed), *pressed);
            }
        }
        *pressed = -1;
        *onBoard = false;
    };
    bar.addEventListener(touches);
}

} // namespace

// Builds all nodes once and returns the view, whose pointers let refreshHud and the GameLayer
// methods change them later. The display hangs in the layer at depth 0, while the booster bar is a
// separate child at 1000.
std::shared_ptr<HudView> addHud(GameLayer& layer, const HudSetup& setup) {
    auto view = std::make_shared<HudView>();
    auto hud = zb::Node::create();
    hud->setName(kHudName);
    zb::Node& h = *hud;
    layer.addChild(hud, 0);
    auto background = hudPicture("level_bg/level_bg" + std::to_string(setup.nBgIndex) + ".jpg");
    background->setPosition(256.0f, 455.5f);
    h.addChild(background, -1);
    auto desk = hudPicture("game_desk1.png");
    desk->setPosition(256.0f, 717.868f);
    h.addChild(desk, 3);
    // Only decoration depends on this flag: the garland, the sparkles and the fruit particles.
    // None of them is kept in the view, so nothing later relies on them.
    if (setup.bAmbience) {
        // The garland hangs over the desk's top edge, so it is drawn after the desk.
        auto garland = zb::SkeletonAnimation::create("youxizhong");
        garland->setName("youxizhong");
        garland->setAnchorPoint(zb::Vec2(0.5f, 1.0f));
        garland->setPosition(256.0f, 970.215f);
        garland->playWithIndex(0, 1);
        h.addChild(garland, 3);
        auto sparkles =
            zb::ParticleSystem::create("particle/pt_level_" + std::to_string(setup.nBgIndex) + ".plist");
        sparkles->setName("pt_level");
        sparkles->setPosition(256.0f, 337.07f);
        layer.addChild(sparkles, 1000);
    }

    auto barBack = hudPicture("game_progress_bg.png");
    barBack->setAnchorPoint(zb::Vec2(0.5f, 0.0f));
    barBack->setPosition(51.2f, 728.8f);
    h.addChild(barBack, 4);
    // Unlike hudPicture this has no fallback to a file, so the frame must already be in the cache.
    auto barPicture = zb::Sprite::createWithSpriteFrameName(kScoreBarFrame);
    auto bar = zb::ProgressBar::create(barPicture);
    bar->setName("hud_bar");
    bar->setDirection(zb::ProgressBar::Direction::BottomToTop);
    bar->setPosition(49.664f, 838.12f);
    h.addChild(bar, 5);
    view->bar = bar;
    if (setup.bAmbience) {
        auto fruit = zb::ParticleSystem::create("particle/guozi.plist");
        fruit->setName("guozi");
        fruit->setPosition(49.664f, 838.12f);
        h.addChild(fruit, 6);
    }
    constexpr float kStarScales[3] = {0.9f, 1.05f, 1.2f};
    for (int i = 0; i < 3; ++i) {
        auto star = hudPicture("game_emptystar.png");
        star->setPosition(setup.stars[i]);
        star->setScale(kStarScales[i]);
        star->setName("hud_star_" + std::to_string(i));
        h.addChild(star, 6);
        // Empty stars at first; showStarMarker swaps the frame when a star is earned.
        view->stars[i] = star;
    }
    view->score = hudLabel(h, "game/score_num.fnt", "hud_score", 50.688f, 739.02f, 7);

    auto movesBack = hudPicture("game_move_bg.png");
    movesBack->setAnchorPoint(zb::Vec2(0.5f, 0.0f));
    movesBack->setPosition(460.8f, 725.156f);
    h.addChild(movesBack, 4);
    const zb::Size back = movesBack->getContentSize();
    const float mx = 460.8f, my = 725.156f;
    auto icon = hudPicture(setup.bTimed ? "game_time_icon.png" : "game_move_icon.png");
    // The panel is divided by its own height: the icon at 78 percent, the count at 45 and the
    // level number at 15, so a picture of another height keeps the layout.
    icon->setPosition(mx, my + 0.78f * back.height);
    h.addChild(icon, 5);
    view->moves = hudLabel(h, "game/moves_num.fnt", "hud_moves", mx, my + 0.45f * back.height);
    // The warning waits out of sight at the left edge until it slides in.
    auto sign = hudPicture(setup.bTimed ? "20tims.png" : "5step.png");
    sign->setName("hud_sign");
    // With the anchor on its right edge and x at 0, the whole sign lies left of the screen, and a
    // slide of 130 brings 130 points of it into view.
    sign->setAnchorPoint(zb::Vec2(1.0f, 0.5f));
    sign->setPosition(0.0f, 674.14f);
    sign->setVisible(false);
    h.addChild(sign, 8);
    view->sign = sign;
    // A level opened from a file is no level of the map: it has no number to show ("L0").
    if (g_nLevelIndex >= 1) {
        hudLabel(h, "game/level_num.fnt", "hud_level", mx, my + 0.15f * back.height)
            ->setString("L" + std::to_string(g_nLevelIndex));
    }

    // Slot s means the same goal in the setup, the view and the layer's goal calls. The count
    // hangs 34 points below the icon's centre.
    for (int32_t s = 0; s < layer.goalCount(); ++s) {
        const int32_t kind = layer.goalKind(s);
        // The pie's goal shows its own icon; only its flying piece is the pie's frame.
        auto goal = hudPicture(jewelPicture(kind));
        const zb::Vec2 at = setup.goals[s];
        goal->setPosition(at);
        goal->setScale(goalIconScale(kind));
        goal->setName("hud_goal_icon_" + std::to_string(s));
        h.addChild(goal, 5);
        view->goalIcons[s] = goal;
        view->goals[s] =
            hudLabel(h, "game/aims_num.fnt", "hud_goal_" + std::to_string(s), at.x, at.y - 34.0f, 6);
    }

    auto boosters = hudPicture("magicpub_panel.png");
    boosters->setAnchorPoint(zb::Vec2(0.5f, 0.0f));
    boosters->setPosition(256.0f, 61.04f);
    boosters->setName("hud_boosters");
    layer.addChild(boosters, 1000);
    view->boosterBar = boosters;
    const zb::Size panel = boosters->getContentSize();
    auto pause = hudPicture("game_pause.png");
    pause->setName("hud_pause");
    pause->setPosition(0.1f * panel.width, 0.45f * panel.height);
    boosters->addChild(pause, 2);
    view->pause = pause;
    for (int i = 0; i < kBoosterKinds; ++i) {
        // Buttons stand 135 points apart from 30 percent of the panel's width, so the third is 270
        // points right of the first.
        const float bx = 0.3f * panel.width + 135.0f * static_cast<float>(i), by = 0.53f * panel.height;
        auto button = hudPicture("game_booster_bg.png");
        button->setPosition(bx, by);
        boosters->addChild(button, 1);
        auto boosterIcon = hudPicture(std::string("magic_") + kHudBoosters[i] + ".png");
        boosterIcon->setPosition(bx, by);
        boosterIcon->setScale(0.88f);
        boosters->addChild(boosterIcon, 2);
        const zb::Size iconSize = boosterIcon->getContentSize();
        // The badge at the button's upper right.
        const float cx = bx + 0.4f * iconSize.width, cy = 0.55f * panel.height + 0.35f * iconSize.height;
        auto badge = hudPicture("magicpub_frame_count.png");
        badge->setName("hud_badge_" + std::to_string(i));
        badge->setPosition(cx, cy);
        badge->setScale(0.85f);
        boosters->addChild(badge, 3);
        view->badges[i] = badge;
        // Shares the badge's place. refreshHud shows either the badge with its number or this plus
        // sign, never both.
        auto add = hudPicture("magicpub_add.png");
        add->setName("hud_add_" + std::to_string(i));
        add->setPosition(cx, cy);
        add->setScale(0.85f);
        boosters->addChild(add, 3);
        view->adds[i] = add;
        view->stocks[i] =
            hudLabel(*boosters, "game/props_num.fnt", "hud_stock_" + std::to_string(i), cx, cy, 4);
        boosterIcon->setName("hud_icon_" + std::to_string(i));
        view->icons[i] = boosterIcon;
    }
    // The listener finds the pause button and icons by name at touch time, so it needs them as
    // direct children of this bar.
    listenForBoosters(layer, *boosters);
    return view;
}

// Called every frame, so text is set only when a value differs from the last one shown. The
// remembered values must start at something that cannot occur, or the first real value would leave
// its label empty.
void refreshHud(GameLayer& layer, HudView& view, bool bTimed, int32_t nLeft, float fScore) {
    const int32_t left = nLeft < 0 ? 0 : nLeft;
    if (left != view.shownLeft) {
        view.shownLeft = left;
        // Time reads as minutes and seconds, so 125 gives "2:05"; moves are a plain number of at
        // least two digits.
        view.moves->setString(bTimed ? std::to_string(left / 60) + ":" + twoDigits(left % 60)
                                     : twoDigits(nLeft));
    }
    // The fraction is cut off, so a score running up through 1234.9 reads 1234 and the label
    // changes only on whole points.
    const int64_t score = static_cast<int64_t>(fScore);
    if (score != view.shownScore) {
        view.shownScore = score;
        view.score->setString(std::to_string(score));
    }
    for (int32_t s = 0; s < layer.goalCount() && s < 4; ++s) {
        // A goal that is overfilled shows 0, not a negative number.
        const int32_t need = layer.goalNeed(s) - layer.goalDone(s);
        const int64_t shown = need > 0 ? need : 0;
        if (shown != view.shownGoals[s] && view.goals[s]) {
            view.shownGoals[s] = shown;
            view.goals[s]->setString(std::to_string(shown));
        }
    }
    for (int i = 0; i < kBoosterKinds; ++i) {
        const int64_t count = g_nBoosterCount[i];
        if (count == view.shownStocks[i]) {
            continue;
        }
        view.shownStocks[i] = count;
        // An empty stock swaps the badge and number for the plus sign; a negative one counts as
        // empty too.
        const bool stocked = count > 0;
        view.badges[i]->setVisible(stocked);
        view.adds[i]->setVisible(!stocked);
        view.stocks[i]->setVisible(stocked);
        view.stocks[i]->setString(std::to_string(count));
    }
}
