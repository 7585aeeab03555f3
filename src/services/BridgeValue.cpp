// Request parameters: dictionary and array building.
#include "services/BridgeValue.h"

const BridgeValue* BridgeValue::find(const std::string& key) const {
    for (size_t i = 0; i < m_vKeys.size(); ++i)
        if (m_vKeys[i] == key) return &m_vItems[i];
    return nullptr;
}

BridgeValue& BridgeValue::set(const std::string& key, BridgeValue value) {
    if (m_eKind != Kind::Dictionary) return *this;
    for (size_t i = 0; i < m_vKeys.size(); ++i) {
        if (m_vKeys[i] == key) {
            m_vItems[i] = std::move(value);
            return *this;
        }
    }
    m_vKeys.push_back(key);
    m_vItems.push_back(std::move(value));
    return *this;
}

BridgeValue& BridgeValue::append(BridgeValue value) {
    if (m_eKind == Kind::Array) m_vItems.push_back(std::move(value));
    return *this;
}
