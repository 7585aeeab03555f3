// zembrilo, the desktop game: reads the command line and runs the game in a window.
#include "DesktopGame.h"

#include "app/Progress.h"
#include "platform/core/Audio.h"
#include "platform/sdl/LaunchOptions.h"
#include "platform/sdl/SdlAudioEngine.h"

#include <SDL.h>

#include <iostream>
#include <memory>

namespace {

// The game object lives only inside this function, so it is destroyed on return, before main()
// drops the audio instance and shuts SDL down.
int run(const zb::LaunchOptions& options) {
    DesktopGame game(options, std::make_shared<zb::SdlAudioEngine>());
    std::string error;
    if (!game.start(error)) {
        std::cerr << "zembrilo: " << error << "\n";
        return 1;
    }
    return game.run();
}

} // namespace

int main(int argc, char** argv) {
    zb::LaunchOptions options;
    std::string error;
    // Arguments are parsed before SDL starts, so bad arguments (exit code 2) and the help text (0)
    // need no video. A failed SDL or game start gives 1.
    if (!zb::parseLaunchOptions(argc, argv, kLevelCount, options, error)) {
        std::cerr << "zembrilo: " << error << "\n" << zb::launchUsage();
        return 2;
    }
    if (options.help) {
        std::cout << zb::launchUsage();
        return 0;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "zembrilo: cannot start SDL: " << SDL_GetError() << "\n";
        return 1;
    }
    const int code = run(options);
    // Runs after the game is gone and before SDL_Quit(), so no registered engine outlives SDL.
    zb::AudioEngine::setInstance(nullptr);
    SDL_Quit();
    return code;
}
