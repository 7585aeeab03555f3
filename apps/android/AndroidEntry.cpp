// The game as the library an Android package loads (libmain.so, the name SDL's activity loads).
// Loading it makes the application object and installs the host's bridge; the start is SDL_main,
// which is the desktop game's main compiled under SDL's name (see CMakeLists.txt).
#include "LoadedApp.h"

#include "platform/core/Log.h"
#include "services/JniHost.h"
#include "services/SDKUtil.h"

#include <SDL.h>
#include <jni.h>

#ifdef __ANDROID__
#include <android/log.h>
#endif

#include <string>
#include <vector>

namespace {

// The host's bridge class: "RecieveCppMessage" takes every request, "CPPNativeCallHandler" gives
// every answer (apps/android/java).
constexpr const char* kBridgeClass = "com/tovu/zembrilo/GameBridge";

#ifdef __ANDROID__
// The error stream goes nowhere on a phone: log lines go to the system log.
void logToSystem(zb::LogLevel level, const std::string& text) {
    const int priority = level == zb::LogLevel::Error     ? ANDROID_LOG_ERROR
                         : level == zb::LogLevel::Warning ? ANDROID_LOG_WARN
                         : level == zb::LogLevel::Info    ? ANDROID_LOG_INFO
                                                          : ANDROID_LOG_DEBUG;
    __android_log_write(priority, "zembrilo", text.c_str());
}
#endif

} // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
#ifdef __ANDROID__
    zb::setLogSink(logToSystem);
#endif
    zb::logMessage(zb::LogLevel::Debug, "the game's library is loaded: making the application");
    LoadedApp& loaded = LoadedApp::create();
    const jint version = JniHost::install(vm, kBridgeClass);
    if (version == JNI_ERR) {
        // The package lacks the bridge class: refusing the load tells the host at once.
        zb::logError(std::string("the game cannot start without the host's bridge class ") + kBridgeClass);
        return JNI_ERR;
    }
    // The load runs on the host's thread; the game's requests and answers belong to the game's own.
    loaded.setGameThreadHook([] {
        if (JniHost* host = JniHost::instance()) host->setGameThread();
    });
    SDKUtil::getInstance();
    return version;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) {
    JniHost::uninstall();
}

// The start for a host without SDL's activity (SDL's activity calls SDL_main itself): runs the game
// on the calling thread with these arguments (the desktop game's command line) until it ends.
extern "C" JNIEXPORT jint JNICALL Java_com_tovu_zembrilo_GameMain_run(JNIEnv* env, jclass,
                                                                      jobjectArray arguments) {
    std::vector<std::string> texts{"zembrilo"};
    const jsize count = arguments ? env->GetArrayLength(arguments) : 0;
    for (jsize i = 0; i < count; ++i) {
        auto text = static_cast<jstring>(env->GetObjectArrayElement(arguments, i));
        const char* chars = text ? env->GetStringUTFChars(text, nullptr) : nullptr;
        if (!chars) {
            env->ExceptionClear();
            zb::logError("the game's start was given an argument it cannot read");
            return 2;
        }
        texts.emplace_back(chars);
        env->ReleaseStringUTFChars(text, chars);
        env->DeleteLocalRef(text);
    }
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    return SDL_main(static_cast<int>(texts.size()), argv.data());
}
