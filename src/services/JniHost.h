// The Android host's back end: requests and queries through JNI, answers through a native method.
#pragma once

#include "services/HostTransport.h"

#include <jni.h>

#include <atomic>
#include <string>
#include <thread>

// The host's bridge class (named at install) provides the static "RecieveCppMessage"
// "(Ljava/lang/String;)V" and declares the native "CPPNativeCallHandler" "(Ljava/lang/String;)V";
// the utility class "com/tovu/NDKUtil" provides the static queries "getNetwork" "()Z",
// "isLoadNative" "(Ljava/lang/String;)Z" and "isLoadIncentivizeAd" "()Z".
class JniHost final : public HostTransport {
public:
    static constexpr const char* kUtilClass = "com/tovu/NDKUtil";

    // Run from JNI_OnLoad: keeps the two classes (the game's own thread cannot find them later),
    // registers the native answer method and makes this host the bridge's transport. Answers
    // JNI_VERSION_1_6, or JNI_ERR when the bridge class is missing or the method cannot be registered.
    static jint install(JavaVM* vm, const char* bridgeClassName);
    // Run from JNI_OnUnload (or before installing again): the bridge goes back to no transport.
    static void uninstall();
    static JniHost* instance();

    void deliverRequest(const std::string& text) override;
    bool queryNetwork() override;
    bool queryNativeLoaded(const std::string& name) override;
    bool queryInterstitialLoaded() override;

    // The game's main thread is the one that makes the first request or query, or the calling
    // thread once this is called. Answers from any other thread wait for ServiceBridge::pumpAnswers().
    void setGameThread();
    bool isGameThread() const;

    // The body of the native answer method.
    static void onAnswer(JNIEnv* env, jstring text);

private:
    JniHost(JavaVM* vm, jclass bridge, jclass util);
    ~JniHost() override;

    JNIEnv* currentEnv();
    void noteGameThread();
    bool callBooleanQuery(const char* method, const char* signature, const std::string* argument);

    JavaVM* m_pVm;
    jclass m_bridgeClass; // global references
    jclass m_utilClass;   // null when the host has no utility class
    std::atomic<bool> m_bHasGameThread{false};
    std::thread::id m_gameThread;
};
