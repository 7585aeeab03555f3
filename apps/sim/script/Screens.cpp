// The game's screens and dialogs by class name, found in the running scene's tree.
#include "script/Screens.h"

#include "app/LoadScene.h"
#include "platform/core/Director.h"
#include "platform/core/DrawList.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Scene.h"
#include "play/GameLayer.h"
#include "play/GoalDialog.h"
#include "play/HelpLayer.h"
#include "ui/BuyBooster.h"
#include "ui/CompleteLayer.h"
#include "ui/FailureLayer.h"
#include "ui/LevelLayer.h"
#include "ui/Loading.h"
#include "ui/LoseLayer.h"
#include "ui/PauseLayer.h"
#include "ui/RateLayer.h"
#include "ui/ShopLayer.h"
#include "ui/SignLayer.h"

#include <map>

namespace script {

namespace {

// Turns the running scene's node tree and the key-value store into text for scripts. A table pairs
// class names with dynamic_cast tests; collect walks the visible nodes and gathers the names that
// match, screensOnShow starts that walk at the running scene, and screenJson prints its list.
// storeJson works apart from the tree: it reads the store file anew on each call and prints it
// beside the values in memory.
template <class T> bool isA(const zb::Node& node) {
    return dynamic_cast<const T*>(&node) != nullptr;
}

struct ScreenKind {
    const char* name;
    bool (*is)(const zb::Node&);
};

// The first matching row wins, and the cast also accepts derived classes, so a class derived from
// another one listed here must stand before it.
constexpr ScreenKind kScreens[] = {
    {"LoadScene", isA<LoadScene>},         {"LevelLayer", isA<LevelLayer>},
    {"GameLayer", isA<GameLayer>},         {"GameTagert", isA<GameTagert>},
    {"HelpLayer", isA<HelpLayer>},         {"ShopLayer", isA<ShopLayer>},
    {"BuyBooster", isA<BuyBooster>},       {"SignLayer", isA<SignLayer>},
    {"CompleteLayer", isA<CompleteLayer>}, {"LoseLayer", isA<LoseLayer>},
    {"FailureLayer", isA<FailureLayer>},   {"PauseLayer", isA<PauseLayer>},
    {"RateLayer", isA<RateLayer>},         {"Loading", isA<Loading>},
};

const char* kindOf(const zb::Node& node) {
    for (const ScreenKind& k : kScreens)
        if (k.is(node)) return k.name;
    return nullptr;
}

// In drawing order: children under zero, the node, the rest.
void collect(const zb::Node& node, std::vector<std::string>& out) {
    if (!node.isVisible()) return;
    const auto& children = node.getChildren();
    size_t i = 0;
    // Relies on the children being sorted by z order: with -1, 0 and 5, the first is collected
    // before this node's own name and the other two after it.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        collect(*children[i], out);
    if (const char* name = kindOf(node)) out.emplace_back(name);
    for (; i < children.size(); ++i)
        collect(*children[i], out);
}

std::string valueJson(const zb::KeyValueStore::Value& v) {
    using Kind = zb::KeyValueStore::Value::Kind;
    switch (v.kind) {
    case Kind::Integer:
        // Printed without quotes, so the stored text must already be a valid JSON number.
        return v.text;
    case Kind::Bool:
        return v.text == "true" ? "true" : "false";
    case Kind::String:
        break;
    }
    return zb::jsonQuoted(v.text);
}

// The map iterates in key order, so equal values give equal text whatever order they were set in;
// stateChecksum hashes this text and depends on that.
std::string valuesJson(const std::map<std::string, zb::KeyValueStore::Value>& values) {
    std::string o = "{";
    bool first = true;
    for (const auto& [key, value] : values) {
        o += (first ? "" : ",") + zb::jsonQuoted(key) + ":" + valueJson(value);
        first = false;
    }
    return o + "}";
}

} // namespace

bool isScreenName(const std::string& name) {
    for (const ScreenKind& k : kScreens)
        if (name == k.name) return true;
    return false;
}

std::vector<std::string> screensOnShow() {
    std::vector<std::string> out;
    if (const zb::Scene* scene = zb::Director::getInstance().getRunningScene()) collect(*scene, out);
    return out;
}

std::string screenJson(long frame) {
    const std::vector<std::string> shown = screensOnShow();
    std::string o = "{\"frame\":" + std::to_string(frame) +
                    ",\"scene\":" + zb::jsonQuoted(shown.empty() ? std::string() : shown.front()) +
                    ",\"layers\":[";
    // Starts at 1 because the first name is already the scene; with no names or just one, the list
    // stays empty.
    for (size_t i = 1; i < shown.size(); ++i)
        o += (i > 1 ? "," : "") + zb::jsonQuoted(shown[i]);
    return o + "]}";
}

std::string storeJson() {
    const zb::KeyValueStore& store = zb::KeyValueStore::getInstance();
    std::map<std::string, zb::KeyValueStore::Value> disk;
    std::string reason;
    // A store without a path skips the read, and its disk part prints as {}.
    if (!store.path().empty())
        zb::KeyValueStore::readFile(store.path(), disk, reason); // no file yet: nothing on disk
    return "{\"disk\":" + valuesJson(disk) + ",\"memory\":" + valuesJson(store.values()) + "}";
}

} // namespace script
