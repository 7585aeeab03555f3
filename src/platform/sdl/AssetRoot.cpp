// Where the desktop game finds its assets.
#include "platform/sdl/AssetRoot.h"

#include "platform/core/Log.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace zb {

namespace {

bool isFolder(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

} // namespace

std::string chooseAssetRoot(const AssetRootPlaces& places) {
    if (!places.given.empty()) {
        if (isFolder(places.given)) {
            return places.given;
        }
        logError("asset folder \"" + places.given + "\" does not exist; looking in the usual places");
    }
    std::string installed;
    if (!places.executableFolder.empty() && !places.installedRelative.empty()) {
        installed = std::filesystem::path(places.executableFolder + places.installedRelative)
                        .lexically_normal()
                        .string();
        if (isFolder(installed)) {
            return installed;
        }
    }
    if (!isFolder(places.buildRoot)) {
        logError("no asset folder found (tried \"" + installed + "\" and \"" + places.buildRoot +
                 "\"); the game's pictures and sounds will be missing");
    }
    return places.buildRoot;
}

std::string executableFolder() {
    char* base = SDL_GetBasePath();
    if (!base) {
        return std::string();
    }
    std::string folder(base);
    SDL_free(base);
    return folder;
}

} // namespace zb
