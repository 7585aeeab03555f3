// A request parameter: a string, a dictionary of string keys, or an array, as the host expects them.
#pragma once

#include <string>
#include <vector>

// Dictionaries keep their keys in the order they were set, so a request's text is the same on
// every run; setting a key again replaces its value in place.
class BridgeValue final {
public:
    enum class Kind { String, Dictionary, Array };

    BridgeValue(const char* text) : m_eKind(Kind::String), m_strText(text ? text : "") {}
    BridgeValue(std::string text) : m_eKind(Kind::String), m_strText(std::move(text)) {}
    static BridgeValue dictionary() { return BridgeValue(Kind::Dictionary); }
    static BridgeValue array() { return BridgeValue(Kind::Array); }

    Kind kind() const { return m_eKind; }
    const std::string& text() const { return m_strText; }
    // Keys of a dictionary, parallel to items(); empty for strings and arrays.
    const std::vector<std::string>& keys() const { return m_vKeys; }
    const std::vector<BridgeValue>& items() const { return m_vItems; }
    const BridgeValue* find(const std::string& key) const;

    // Dictionary only (ignored on other kinds).
    BridgeValue& set(const std::string& key, BridgeValue value);
    // Array only (ignored on other kinds).
    BridgeValue& append(BridgeValue value);

private:
    explicit BridgeValue(Kind kind) : m_eKind(kind) {}

    Kind m_eKind;
    std::string m_strText;
    std::vector<std::string> m_vKeys;
    std::vector<BridgeValue> m_vItems;
};
