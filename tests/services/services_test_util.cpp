// Shared fixture of the service tests.
#include "services_test_util.h"

#include <unistd.h>

#include <cstdlib>

namespace fs = std::filesystem;

void ServicesTest::SetUp() {
    zb::setLogSink([this](zb::LogLevel level, const std::string& text) {
        if (level == zb::LogLevel::Warning)
            m_log.warnings.push_back(text);
        else if (level == zb::LogLevel::Error)
            m_log.errors.push_back(text);
    });
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
        if (c == '/') c = '_';
    m_storeDir = fs::temp_directory_path() / ("zb-services-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(m_storeDir);
    fs::create_directories(m_storeDir);
    zb::KeyValueStore::getInstance().open((m_storeDir / "progress.store").string());
    resetProgressGlobals();
    setProgressLoaded(true); // the services run inside a started game
    ServiceBridge::RemoveSelectorsInGroup(kAdsGroup);
    ServiceBridge::RemoveSelectorsInGroup(kDataGroup);
    ServiceBridge::pumpAnswers();
    ServiceBridge::setTransport(&m_host);
    SDKApi::setSaveSettingHandler(nullptr);
}

void ServicesTest::TearDown() {
    ServiceBridge::setTransport(nullptr);
    ServiceBridge::RemoveSelectorsInGroup(kAdsGroup);
    ServiceBridge::RemoveSelectorsInGroup(kDataGroup);
    SDKApi::setSaveSettingHandler(nullptr);
    zb::setLogSink(nullptr);
    std::error_code ignored;
    fs::remove_all(m_storeDir, ignored);
}

std::vector<std::string> ServicesTest::takeRequests() {
    std::vector<std::string> requests;
    requests.swap(m_host.m_vRequests);
    return requests;
}

void ServicesTest::reopenStore() {
    zb::KeyValueStore& store = zb::KeyValueStore::getInstance();
    store.open(store.path());
}

::testing::AssertionResult sameJson(const std::string& expected, const std::string& actual) {
    json_t* want = json_loads(expected.c_str(), 0, nullptr);
    json_t* got = json_loads(actual.c_str(), 0, nullptr);
    const bool equal = want && got && json_equal(want, got);
    json_decref(want);
    json_decref(got);
    if (!want) return ::testing::AssertionFailure() << "expected text is not JSON: " << expected;
    if (equal) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\n  expected " << expected << "\n  actual   " << actual;
}

::testing::AssertionResult isWireText(const std::string& text) {
    json_t* parsed = json_loads(text.c_str(), 0, nullptr);
    if (!parsed) return ::testing::AssertionFailure() << "not JSON: " << text;
    char* canonical = json_dumps(parsed, JSON_COMPACT | JSON_ENSURE_ASCII | JSON_PRESERVE_ORDER);
    const std::string compact = canonical ? canonical : "";
    std::free(canonical);
    json_decref(parsed);
    for (unsigned char c : text)
        if (c >= 0x80) return ::testing::AssertionFailure() << "not ASCII: " << text;
    if (compact != text)
        return ::testing::AssertionFailure() << "not in compact form: " << text << " vs " << compact;
    return ::testing::AssertionSuccess();
}

std::string resultAnswer(const std::string& group, const std::string& method, const std::string& payload) {
    return "{\"to_group\":\"" + group + "\",\"calling_method_name\":\"" + method +
           "\",\"calling_method_params\":{\"" + method + "\":" + payload + "}}";
}
