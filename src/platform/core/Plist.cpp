// Property-list parsing with tinyxml2.
#include "platform/core/Plist.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <cstring>

namespace zb {

namespace {

const PlistValue s_none;

bool parseElement(const tinyxml2::XMLElement* e, PlistValue& out, std::string& error, int depth) {
    if (depth > 64) {
        error = "nested too deeply";
        return false;
    }
    const char* name = e->Name();
    const char* text = e->GetText() ? e->GetText() : "";
    if (std::strcmp(name, "string") == 0 || std::strcmp(name, "data") == 0 ||
        std::strcmp(name, "date") == 0) {
        out = PlistValue::makeString(text);
    } else if (std::strcmp(name, "integer") == 0) {
        out = PlistValue::makeString(text, PlistValue::Type::Integer);
    } else if (std::strcmp(name, "real") == 0) {
        out = PlistValue::makeString(text, PlistValue::Type::Real);
    } else if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        out = PlistValue::makeString(name, PlistValue::Type::Bool);
    } else if (std::strcmp(name, "array") == 0) {
        std::vector<PlistValue> items;
        for (auto* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
            PlistValue item;
            if (!parseElement(c, item, error, depth + 1)) return false;
            items.push_back(std::move(item));
        }
        out = PlistValue::makeArray(std::move(items));
    } else if (std::strcmp(name, "dict") == 0) {
        std::map<std::string, PlistValue> members;
        for (auto* k = e->FirstChildElement(); k; k = k->NextSiblingElement()) {
            if (std::strcmp(k->Name(), "key") != 0) {
                error = std::string("a dictionary holds <") + k->Name() + "> where a <key> belongs";
                return false;
            }
            auto* v = k->NextSiblingElement();
            if (!v) {
                error = std::string("the key \"") + (k->GetText() ? k->GetText() : "") + "\" has no value";
                return false;
            }
            PlistValue value;
            if (!parseElement(v, value, error, depth + 1)) return false;
            members[k->GetText() ? k->GetText() : ""] = std::move(value);
            k = v;
        }
        out = PlistValue::makeDict(std::move(members));
    } else {
        error = std::string("unknown element <") + name + ">";
        return false;
    }
    return true;
}

// Reads the numbers of a brace string in order ("{{1,2},{3,4}}" gives 1 2 3 4).
bool readNumbers(const std::string& text, float* out, int count) {
    const char* p = text.c_str();
    int found = 0;
    while (*p && found < count) {
        if (*p == '-' || *p == '+' || *p == '.' || (*p >= '0' && *p <= '9')) {
            char* end = nullptr;
            out[found++] = std::strtof(p, &end);
            if (end == p) return false;
            p = end;
        } else if (*p == '{' || *p == '}' || *p == ',' || *p == ' ') {
            ++p;
        } else {
            return false;
        }
    }
    return found == count;
}

} // namespace

std::string PlistValue::asString(const std::string& defaultValue) const {
    switch (m_type) {
    case Type::String:
    case Type::Integer:
    case Type::Real:
    case Type::Bool:
        return m_strText;
    default:
        return defaultValue;
    }
}

double PlistValue::asDouble(double defaultValue) const {
    if (m_type == Type::Bool) return m_strText == "true" ? 1.0 : 0.0;
    if (m_type != Type::String && m_type != Type::Integer && m_type != Type::Real) return defaultValue;
    const char* start = m_strText.c_str();
    char* end = nullptr;
    double v = std::strtod(start, &end);
    return end == start ? defaultValue : v;
}

int PlistValue::asInt(int defaultValue) const {
    double v = asDouble(static_cast<double>(defaultValue));
    if (v > 2147483647.0 || v < -2147483648.0) return defaultValue;
    return static_cast<int>(v);
}

bool PlistValue::asBool(bool defaultValue) const {
    if (m_type == Type::Bool) return m_strText == "true";
    if (m_type == Type::String && (m_strText == "true" || m_strText == "false")) return m_strText == "true";
    if (m_type == Type::Integer || m_type == Type::Real || m_type == Type::String)
        return asDouble(defaultValue ? 1.0 : 0.0) != 0.0;
    return defaultValue;
}

const PlistValue& PlistValue::operator[](const std::string& key) const {
    if (m_type != Type::Dict) return s_none;
    auto it = m_mDict.find(key);
    return it == m_mDict.end() ? s_none : it->second;
}

PlistValue PlistValue::makeString(const std::string& text, Type type) {
    PlistValue v;
    v.m_type = type;
    v.m_strText = text;
    return v;
}

PlistValue PlistValue::makeArray(std::vector<PlistValue> items) {
    PlistValue v;
    v.m_type = Type::Array;
    v.m_vArray = std::move(items);
    return v;
}

PlistValue PlistValue::makeDict(std::map<std::string, PlistValue> members) {
    PlistValue v;
    v.m_type = Type::Dict;
    v.m_mDict = std::move(members);
    return v;
}

bool parsePlist(const std::string& xml, PlistValue& out, std::string& error) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.c_str(), xml.size()) != tinyxml2::XML_SUCCESS) {
        error = std::string("not XML: ") + (doc.ErrorStr() ? doc.ErrorStr() : "parse error");
        return false;
    }
    const tinyxml2::XMLElement* root = doc.FirstChildElement("plist");
    if (!root) {
        error = "no <plist> element";
        return false;
    }
    const tinyxml2::XMLElement* top = root->FirstChildElement();
    if (!top) {
        error = "an empty <plist>";
        return false;
    }
    return parseElement(top, out, error, 0);
}

bool parsePointString(const std::string& text, Vec2& out) {
    float v[2];
    if (!readNumbers(text, v, 2)) return false;
    out = Vec2(v[0], v[1]);
    return true;
}

bool parseSizeString(const std::string& text, Size& out) {
    float v[2];
    if (!readNumbers(text, v, 2)) return false;
    out = Size(v[0], v[1]);
    return true;
}

bool parseRectString(const std::string& text, Rect& out) {
    float v[4];
    if (!readNumbers(text, v, 4)) return false;
    out = Rect(v[0], v[1], v[2], v[3]);
    return true;
}

} // namespace zb
