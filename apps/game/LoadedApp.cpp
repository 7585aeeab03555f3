// The application object a host makes when it loads the game as a library, before the game starts.
#include "LoadedApp.h"

#include "app/GameApp.h"
#include "platform/core/Log.h"

namespace {

LoadedApp* s_pLoaded = nullptr;

} // namespace

// Between runs the application has no window: what it asks is logged and otherwise dropped.
class LoadedApp::LentPlatform final : public AppPlatform {
public:
    void lend(AppPlatform* platform) { m_pPlatform = platform; }

    bool hasView() const override { return m_pPlatform && m_pPlatform->hasView(); }
    void createView(const std::string& title, float x, float y, float width, float height,
                    float zoom) override {
        if (ready("a view")) m_pPlatform->createView(title, x, y, width, height, zoom);
    }
    void setDesignResolution(float width, float height, ResolutionPolicy policy) override {
        if (ready("a design resolution")) m_pPlatform->setDesignResolution(width, height, policy);
    }
    void setDisplayStats(bool on) override {
        if (ready("the frame statistics")) m_pPlatform->setDisplayStats(on);
    }
    void setAnimationInterval(double seconds) override {
        if (ready("a frame interval")) m_pPlatform->setAnimationInterval(seconds);
    }
    void setTextureArchiveKey(const std::array<uint32_t, 4>& key) override {
        if (ready("the texture key")) m_pPlatform->setTextureArchiveKey(key);
    }
    void runFirstScene() override {
        if (ready("the first scene")) m_pPlatform->runFirstScene();
    }
    void stopAnimation() override {
        if (m_pPlatform) m_pPlatform->stopAnimation();
    }
    void startAnimation() override {
        if (m_pPlatform) m_pPlatform->startAnimation();
    }

private:
    bool ready(const char* what) const {
        if (!m_pPlatform) zb::logWarning(std::string("the game asked for ") + what + " before it started");
        return m_pPlatform != nullptr;
    }

    AppPlatform* m_pPlatform = nullptr;
};

LoadedApp::LoadedApp()
    : m_pPlatform(std::make_unique<LentPlatform>()), m_pApp(std::make_unique<GameApp>(*m_pPlatform)) {}

LoadedApp::~LoadedApp() = default;

LoadedApp& LoadedApp::create() {
    // Never destroyed: the host ends the process, and the progress was saved at the end of each run.
    if (!s_pLoaded) s_pLoaded = new LoadedApp();
    return *s_pLoaded;
}

LoadedApp* LoadedApp::instance() {
    return s_pLoaded;
}

LoadedApp::Run::Run(LoadedApp* loaded, AppPlatform& platform) : m_pLoaded(loaded) {
    if (!m_pLoaded) return;
    m_pLoaded->m_pPlatform->lend(&platform);
    if (m_pLoaded->m_fnGameThread) m_pLoaded->m_fnGameThread();
}

LoadedApp::Run::~Run() {
    if (!m_pLoaded) return;
    // The desktop saves when its application object goes; this one stays, so the run's end saves.
    if (g_App == &m_pLoaded->app()) m_pLoaded->app().saveSetting();
    m_pLoaded->m_pPlatform->lend(nullptr);
}
