// The application object a host makes when it loads the game as a library, before the game starts.
#pragma once

#include "app/AppPlatform.h"

#include <functional>
#include <memory>

class GameApp;

// On Android the library's load hook makes the one GameApp; the start (SDL's main) runs later, on
// the game's own thread, and lends it the window's platform for the run. The desktop executable
// makes its own GameApp and never creates one of these.
class LoadedApp final {
public:
    // Made once by the load hook; it lives as long as the process. A second call answers the first.
    static LoadedApp& create();
    // Null unless a load hook made it.
    static LoadedApp* instance();

    GameApp& app() { return *m_pApp; }
    // Run on the game's thread when the game starts (the host learns which thread that is).
    void setGameThreadHook(std::function<void()> fnHook) { m_fnGameThread = std::move(fnHook); }

    // One run of the game: from start to end the application works on this platform; the end
    // saves the progress and takes the platform back.
    class Run final {
    public:
        Run(LoadedApp* loaded, AppPlatform& platform);
        ~Run();
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;

    private:
        LoadedApp* m_pLoaded;
    };

private:
    class LentPlatform;

    LoadedApp();
    ~LoadedApp();

    std::unique_ptr<LentPlatform> m_pPlatform;
    std::unique_ptr<GameApp> m_pApp;
    std::function<void()> m_fnGameThread;
};
