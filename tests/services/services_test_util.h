// Shared fixture of the service tests: a recording host, an empty selector table, a temporary store.
#pragma once

#include "app/Progress.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"
#include "services/RecordingHost.h"
#include "services/SDKApi.h"
#include "services/ServiceBridge.h"

#include <gtest/gtest.h>
#include <jansson.h>

#include <filesystem>
#include <string>
#include <vector>

// Log lines a test produced, by level.
struct LogLines {
    std::vector<std::string> warnings;
    std::vector<std::string> errors;
};

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The requests sent so far, and forgets them.
    std::vector<std::string> takeRequests();
    // Reopens the store from its file, as the next run of the game would see it.
    void reopenStore();

    RecordingHost m_host;
    LogLines m_log;
    std::filesystem::path m_storeDir;
};

// True when both texts parse to equal JSON values; the failure names both.
::testing::AssertionResult sameJson(const std::string& expected, const std::string& actual);
// True when the text is what the host expects on the wire: compact and ASCII only.
::testing::AssertionResult isWireText(const std::string& text);

// An answer text with the result payload of one handler.
std::string resultAnswer(const std::string& group, const std::string& method, const std::string& payload);
