// Which screen and which dialogs are on show, by the game's class names, and the store's values.
#pragma once

#include <string>
#include <vector>

namespace script {

// True for the class names `screen` and `wait-for` know (LoadScene, LevelLayer, GameLayer, ...).
bool isScreenName(const std::string& name);
// The screens and dialogs on show in the running scene, in drawing order: the first is the
// screen, the rest the layers above it. Hidden subtrees are left out.
std::vector<std::string> screensOnShow();
// {"frame":F,"scene":NAME,"layers":[NAME,...]} ("" as the scene when none of the known classes shows).
std::string screenJson(long frame);
// {"disk":{...},"memory":{...}}: the values of the store file on disk now and those held in memory.
std::string storeJson();

} // namespace script
