// The Android host's back end over JNI: request delivery, the three queries, the native answer entry.
#include "services/JniHost.h"

#include "platform/core/Log.h"
#include "services/JniText.h"
#include "services/ServiceBridge.h"

#include <exception>
#include <vector>

namespace {

JniHost* s_pHost = nullptr;

// A pending Java exception would poison every later JNI call, so each call clears it.
bool clearException(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    zb::logMessage(zb::LogLevel::Debug, std::string("services: host call ") + what + " failed");
    return true;
}

// No C++ exception may cross into the JVM.
void JNICALL nativeCallHandler(JNIEnv* env, jclass, jstring text) {
    try {
        JniHost::onAnswer(env, text);
    } catch (const std::exception& error) {
        zb::logError(std::string("services: a host answer failed: ") + error.what());
    } catch (...) {
        zb::logError("services: a host answer failed");
    }
}

} // namespace

jint JniHost::install(JavaVM* vm, const char* bridgeClassName) {
    uninstall();
    JNIEnv* env = nullptr;
    if (!vm || vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    jclass bridge = env->FindClass(bridgeClassName);
    if (!bridge) {
        clearException(env, bridgeClassName);
        zb::logError(std::string("services: the host's bridge class ") + bridgeClassName + " is missing");
        return JNI_ERR;
    }
    const JNINativeMethod methods[] = {
        {const_cast<char*>("CPPNativeCallHandler"), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&nativeCallHandler)},
    };
    if (env->RegisterNatives(bridge, methods, 1) != JNI_OK) {
        clearException(env, "RegisterNatives");
        env->DeleteLocalRef(bridge);
        zb::logError("services: the host's bridge class declares no native CPPNativeCallHandler");
        return JNI_ERR;
    }
    jclass util = env->FindClass(kUtilClass);
    if (!util) {
        clearException(env, kUtilClass);
        zb::logWarning("services: the host has no com/tovu/NDKUtil; every query answers false");
    }
    s_pHost = new JniHost(vm, static_cast<jclass>(env->NewGlobalRef(bridge)),
                          util ? static_cast<jclass>(env->NewGlobalRef(util)) : nullptr);
    env->DeleteLocalRef(bridge);
    if (util) env->DeleteLocalRef(util);
    ServiceBridge::setTransport(s_pHost);
    return JNI_VERSION_1_6;
}

void JniHost::uninstall() {
    if (!s_pHost) return;
    if (ServiceBridge::transport() == s_pHost) ServiceBridge::setTransport(nullptr);
    delete s_pHost;
    s_pHost = nullptr;
}

JniHost* JniHost::instance() {
    return s_pHost;
}

JniHost::JniHost(JavaVM* vm, jclass bridge, jclass util)
    : m_pVm(vm), m_bridgeClass(bridge), m_utilClass(util) {}

JniHost::~JniHost() {
    if (JNIEnv* env = currentEnv()) {
        env->DeleteGlobalRef(m_bridgeClass);
        if (m_utilClass) env->DeleteGlobalRef(m_utilClass);
    }
}

JNIEnv* JniHost::currentEnv() {
    JNIEnv* env = nullptr;
    const jint state = m_pVm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_OK) return env;
    if (state == JNI_EDETACHED &&
        m_pVm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK)
        return env;
    zb::logError("services: no Java environment on this thread; the host is not reached");
    return nullptr;
}

void JniHost::setGameThread() {
    m_gameThread = std::this_thread::get_id();
    m_bHasGameThread = true;
}

bool JniHost::isGameThread() const {
    return !m_bHasGameThread || m_gameThread == std::this_thread::get_id();
}

void JniHost::noteGameThread() {
    if (!m_bHasGameThread) setGameThread();
}

void JniHost::deliverRequest(const std::string& text) {
    noteGameThread();
    JNIEnv* env = currentEnv();
    if (!env) return;
    jmethodID method = env->GetStaticMethodID(m_bridgeClass, "RecieveCppMessage", "(Ljava/lang/String;)V");
    if (!method) {
        clearException(env, "RecieveCppMessage");
        return; // a host without the method drops requests
    }
    // Request texts are ASCII only, which JNI's string conversion takes as it is.
    jstring message = env->NewStringUTF(text.c_str());
    if (!message) {
        clearException(env, "NewStringUTF");
        return;
    }
    env->CallStaticVoidMethod(m_bridgeClass, method, message);
    clearException(env, "RecieveCppMessage");
    env->DeleteLocalRef(message);
}

bool JniHost::callBooleanQuery(const char* name, const char* signature, const std::string* argument) {
    noteGameThread();
    if (!m_utilClass) return false;
    JNIEnv* env = currentEnv();
    if (!env) return false;
    jmethodID method = env->GetStaticMethodID(m_utilClass, name, signature);
    if (!method) {
        clearException(env, name);
        return false;
    }
    jboolean answer = JNI_FALSE;
    if (argument) {
        // Panel names are ASCII words; anything else never names a panel of the host.
        for (unsigned char c : *argument) {
            if (c == 0 || c >= 0x80) {
                zb::logWarning("services: a native panel name that is not plain ASCII is not asked about");
                return false;
            }
        }
        jstring text = env->NewStringUTF(argument->c_str());
        if (!text) {
            clearException(env, "NewString");
            return false;
        }
        answer = env->CallStaticBooleanMethod(m_utilClass, method, text);
        env->DeleteLocalRef(text);
    } else {
        answer = env->CallStaticBooleanMethod(m_utilClass, method);
    }
    if (clearException(env, name)) return false;
    return answer == JNI_TRUE;
}

bool JniHost::queryNetwork() {
    return callBooleanQuery("getNetwork", "()Z", nullptr);
}

bool JniHost::queryNativeLoaded(const std::string& name) {
    return callBooleanQuery("isLoadNative", "(Ljava/lang/String;)Z", &name);
}

bool JniHost::queryInterstitialLoaded() {
    return callBooleanQuery("isLoadIncentivizeAd", "()Z", nullptr);
}

void JniHost::onAnswer(JNIEnv* env, jstring text) {
    if (!text) {
        zb::logWarning("services: the host answered with no text; ignored");
        return;
    }
    const jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<size_t>(length));
    if (length > 0) env->GetStringRegion(text, 0, length, units.data());
    if (clearException(env, "GetStringRegion")) return;
    static_assert(sizeof(jchar) == sizeof(char16_t), "Java characters are UTF-16 units");
    const std::string answer = utf16ToUtf8(reinterpret_cast<const char16_t*>(units.data()), units.size());
    // Handlers change the game and its screens, which only the game's thread may touch.
    if (s_pHost && !s_pHost->isGameThread()) {
        ServiceBridge::postAnswer(answer);
        return;
    }
    ServiceBridge::CPPNativeCallHandler(answer);
}
