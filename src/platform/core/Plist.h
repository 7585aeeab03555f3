// Property lists (the XML layout of atlas frame lists and particle files) as a value tree.
#pragma once

#include "platform/core/Geometry.h"

#include <map>
#include <string>
#include <vector>

namespace zb {

class PlistValue final {
public:
    enum class Type { None, String, Integer, Real, Bool, Array, Dict };

    PlistValue() = default;

    Type type() const { return m_type; }
    bool isNone() const { return m_type == Type::None; }
    bool isDict() const { return m_type == Type::Dict; }
    bool isArray() const { return m_type == Type::Array; }

    // Numbers, booleans and numeric strings read as each other; anything else reads as the default.
    std::string asString(const std::string& defaultValue = std::string()) const;
    int asInt(int defaultValue = 0) const;
    double asDouble(double defaultValue = 0.0) const;
    float asFloat(float defaultValue = 0.0f) const { return static_cast<float>(asDouble(defaultValue)); }
    bool asBool(bool defaultValue = false) const;

    // The member of a dictionary, or an empty value.
    const PlistValue& operator[](const std::string& key) const;
    bool has(const std::string& key) const { return m_type == Type::Dict && m_mDict.count(key) != 0; }
    const std::map<std::string, PlistValue>& dict() const { return m_mDict; }
    const std::vector<PlistValue>& array() const { return m_vArray; }

    static PlistValue makeString(const std::string& text, Type type = Type::String);
    static PlistValue makeArray(std::vector<PlistValue> items);
    static PlistValue makeDict(std::map<std::string, PlistValue> members);

private:
    Type m_type = Type::None;
    std::string m_strText; // strings, and numbers and booleans as written
    std::vector<PlistValue> m_vArray;
    std::map<std::string, PlistValue> m_mDict;
};

// Parses plist XML; false with the reason when the text is not a property list.
bool parsePlist(const std::string& xml, PlistValue& out, std::string& error);

// "{x,y}" and "{{x,y},{w,h}}" as frame lists write them; false when malformed.
bool parsePointString(const std::string& text, Vec2& out);
bool parseSizeString(const std::string& text, Size& out);
bool parseRectString(const std::string& text, Rect& out);

} // namespace zb
