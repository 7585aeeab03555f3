// What the map and the dialogs share: sounds, number texts, the closing drop, scene makers, level-screen
// hooks.
#pragma once

#include "platform/core/Geometry.h"
#include "platform/core/Ref.h"
#include "sound/SoundIds.h"

#include <functional>
#include <string>

namespace zb {
class ImageView;
class Node;
class Scene;
} // namespace zb
class SDKUtil;

// Sounds through the application object; nothing plays while it does not exist.
void uiEffect(_EFFECT_ID id);
void uiMusic(_BGM_ID id, bool loop);

// The service facade, created on first use.
SDKUtil& sdk();

// A picture: the atlas frame of that name when one is loaded, else the image file.
zb::Ptr<zb::ImageView> makePicture(const std::string& name);

// "%d".
std::string numberText(int value);
// Sets the text of a label widget (nothing for other nodes).
void setLabelText(zb::Node* node, const std::string& text);
const std::string& labelText(zb::Node* node);

// Where a closing dialog's panel falls to.
constexpr float kDropX = 256.0f, kDropY = -911.0f;
// Closing: the panel falls to `to` in 0.5 s with an elastic ease-in (period 1.0), then the dialog is
// removed and then() runs.
void dropPanelAndRemove(zb::Node* panel, zb::Node* dialog, const zb::Vec2& to,
                        std::function<void()> then = {});
// The same falling by an offset.
void dropPanelByAndRemove(zb::Node* panel, zb::Node* dialog, const zb::Vec2& by,
                          std::function<void()> then = {});

// The level screen's scene, made by the level screen's own code (set once at start); without a
// maker an empty scene stands in, with a logged warning.
using SceneMaker = std::function<zb::Ptr<zb::Scene>()>;
void setLevelSceneMaker(SceneMaker maker);
zb::Ptr<zb::Scene> newLevelScene();

// What the dialogs ask of a running level screen beyond GameLayer's own operations.
struct LevelScreenHooks {
    std::function<void()> refreshBoosters;         // booster stock changed
    std::function<void(bool)> setPauseButtonShown; // the pause button hides while paused
};
LevelScreenHooks& levelScreenHooks();
bool isLevelScreenRunning();
