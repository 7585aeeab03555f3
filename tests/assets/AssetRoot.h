// The built asset root as the game sees it, for the asset tests: search paths, names the game asks for.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace assettest {

// The asset root with the game's search paths; empty when the assets were not built.
std::string assetRoot();
// Points the engine's file lookups at the asset root with the game's search paths.
void useAssetRoot();
// The files the art build wrote (art-manifest.txt), paths below the asset root.
std::vector<std::string> manifest();
// "%d" (or "%02d") of a pattern for each value of [first, last].
std::vector<std::string> expand(const std::string& pattern, int first, int last);
// Reads a file below the asset root; "" when absent.
std::string readAsset(const std::string& relativePath);

} // namespace assettest
