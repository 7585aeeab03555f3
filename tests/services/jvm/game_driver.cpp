// The library the JVM test loads: the game's services behind the JNI host, driven by text commands.
#include "app/Progress.h"
#include "platform/core/KeyValueStore.h"
#include "services/JniHost.h"
#include "services/SDKUtil.h"
#include "services/ServiceBridge.h"

#include <jni.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

JavaVM* s_pVm = nullptr;
std::string s_strEchoed;

// A screen waiting for a video and a purchase, as the shop and the continue dialog do.
class Screen final : public SDKReceiver {
public:
    void videoResult(int watched) { m_vVideo.push_back(watched); }
    bool buyResult(int item, int ok) {
        m_vBuy.push_back(std::to_string(item) + ":" + std::to_string(ok));
        return true;
    }
    std::vector<int> m_vVideo;
    std::vector<std::string> m_vBuy;
};

std::unique_ptr<Screen> s_pScreen;
std::vector<int> s_vClosedVideo;
std::vector<std::string> s_vClosedBuy;

std::string hex(const std::string& bytes) {
    std::string out;
    char digits[3];
    for (unsigned char c : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", c);
        out += digits;
    }
    return out;
}

std::string state() {
    std::ostringstream out;
    const std::vector<int>& video = s_pScreen ? s_pScreen->m_vVideo : s_vClosedVideo;
    const std::vector<std::string>& buy = s_pScreen ? s_pScreen->m_vBuy : s_vClosedBuy;
    out << "video=";
    for (int v : video)
        out << v << ",";
    out << ";buy=";
    for (const std::string& b : buy)
        out << b << ",";
    out << ";coin=" << g_nCoin << ";stored=" << zb::KeyValueStore::getInstance().getIntegerForKey("coin", -1);
    return out.str();
}

std::string runCommand(const std::string& line) {
    const size_t space = line.find(' ');
    const std::string command = line.substr(0, space);
    const std::string argument = space == std::string::npos ? "" : line.substr(space + 1);
    SDKUtil* util = SDKUtil::getInstance();
    if (command == "open-store") {
        zb::KeyValueStore::getInstance().open(argument);
        resetProgressGlobals();
        setCoins(300);
        setProgressLoaded(true); // as after the game's start
        return "ok";
    }
    if (command == "game-thread") {
        JniHost::instance()->setGameThread();
        return "ok";
    }
    if (command == "requests") {
        s_pScreen = std::make_unique<Screen>();
        util->addBannerEvent();
        util->playVideo(s_pScreen.get(), &Screen::videoResult, Video_Tool);
        util->buyCoin(s_pScreen.get(), &Screen::buyResult, 1002);
        util->setLevelBegin(5);
        return "ok";
    }
    if (command == "close-screen") {
        if (s_pScreen) {
            s_vClosedVideo = s_pScreen->m_vVideo;
            s_vClosedBuy = s_pScreen->m_vBuy;
        }
        s_pScreen.reset();
        return "ok";
    }
    if (command == "buy-then-close") {
        Screen shop;
        util->buyCoin(&shop, &Screen::buyResult, std::stoi(argument));
        return "ok";
    }
    if (command == "state") return state();
    if (command == "network") return util->isNETWork() ? "true" : "false";
    if (command == "interstitial") return util->isLoadingInterAd() ? "true" : "false";
    if (command == "native") return util->isNativeLoad(argument) ? "true" : "false";
    if (command == "pump") return std::to_string(ServiceBridge::pumpAnswers());
    if (command == "echo") return hex(s_strEchoed);
    if (command == "install")
        return JniHost::install(s_pVm, argument.c_str()) == JNI_VERSION_1_6 ? "ok" : "error";
    if (command == "banner") {
        util->addBannerEvent();
        return "ok";
    }
    return "unknown command " + command;
}

jstring JNICALL run(JNIEnv* env, jclass, jstring command) {
    const char* text = env->GetStringUTFChars(command, nullptr);
    const std::string line = text ? text : "";
    if (text) env->ReleaseStringUTFChars(command, text);
    return env->NewStringUTF(runCommand(line).c_str());
}

} // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    s_pVm = vm;
    const jint version = JniHost::install(vm, "com/tovu/test/TestBridge");
    if (version == JNI_ERR) return JNI_ERR;
    JNIEnv* env = nullptr;
    vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    jclass driver = env->FindClass("com/tovu/test/GameDriver");
    if (!driver) return JNI_ERR;
    const JNINativeMethod methods[] = {
        {const_cast<char*>("run"), const_cast<char*>("(Ljava/lang/String;)Ljava/lang/String;"),
         reinterpret_cast<void*>(&run)},
    };
    if (env->RegisterNatives(driver, methods, 1) != JNI_OK) return JNI_ERR;
    ServiceBridge::AddSelector("Test_Group", "echo", [](const std::string& text) { s_strEchoed = text; });
    SDKUtil::getInstance();
    return version;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) {
    JniHost::uninstall();
}
