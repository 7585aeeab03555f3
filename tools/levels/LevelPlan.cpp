// The feature table of the level maker and the small queries of a level plan.
#include "LevelPlan.h"

#include <algorithm>

namespace {

constexpr FeatureInfo kFeatures[] = {
    {Feature::Colour, "colour", false, false},
    {Feature::Line, "line", false, false},
    {Feature::Bomb, "bomb", false, false},
    {Feature::Same, "same", false, false},
    {Feature::ComboBombLine, "combobombline", false, false},
    {Feature::ComboSameLine, "combosameline", false, false},
    {Feature::ComboBombBomb, "combobombbomb", false, false},
    {Feature::ComboSameSame, "combosamesame", false, false},
    {Feature::ComboSameBomb, "combosamebomb", false, false},
    {Feature::Timed, "timed", false, false},
    {Feature::Stone, "stone", true, false},
    {Feature::Layers, "layers", true, false},
    {Feature::Jelly, "jelly", true, false},
    {Feature::Lock, "lock", true, false},
    {Feature::Fruit, "fruit", true, false},
    {Feature::Fruit2, "fruit2", true, false},
    {Feature::Chocolate, "chocolate", true, false},
    {Feature::Oil, "oil", true, false},
    {Feature::OilStone, "oilstone", true, false},
    {Feature::MoveStone, "movestone", true, false},
    {Feature::TimeBomb, "timebomb", true, false},
    {Feature::Channel, "channel", true, false},
    {Feature::Road, "road", true, false},
    {Feature::Bar, "bar", true, false},
    {Feature::Cake, "cake", true, false},
    {Feature::Pie, "pie", true, false},
    {Feature::Tools, "tools", true, false},
    {Feature::Monster, "monster", true, true},
};
static_assert(sizeof(kFeatures) / sizeof(kFeatures[0]) == static_cast<size_t>(Feature::Count),
              "one table entry per feature");

} // namespace

const FeatureInfo& featureInfo(Feature feature) {
    return kFeatures[static_cast<int>(feature)];
}

Feature featureByName(const std::string& name) {
    for (const FeatureInfo& info : kFeatures)
        if (name == info.pName) return info.eFeature;
    return Feature::Count;
}

int LevelGoals::count() const {
    int n = 0;
    for (int c : colour)
        n += c > 0;
    for (int s : stone)
        n += s > 0;
    for (int v : {fruit12, fruit13, line, bomb, same, bombLine, bombBomb, sameLine, sameBomb, sameSame, lock,
                  moveStone})
        n += v > 0;
    return n + (jelly ? 1 : 0);
}

bool LevelPlan::hasFeature(Feature feature) const {
    return std::find(features.begin(), features.end(), feature) != features.end();
}
