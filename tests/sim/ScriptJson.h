// Reading the simulator's JSON lines in tests: an owned jansson value, its texts and numbers, and
// the screen a `screen` line names.
#pragma once

#include <jansson.h>

#include <cstddef>
#include <string>

namespace scriptjson {

struct Json {
    json_t* m_p = nullptr;
    explicit Json(const std::string& text) {
        json_error_t e;
        m_p = json_loads(text.c_str(), 0, &e);
    }
    ~Json() { json_decref(m_p); }
    Json(const Json&) = delete;
    Json& operator=(const Json&) = delete;
    json_t* get(const char* key) const { return json_object_get(m_p, key); }
};

inline std::string text(json_t* v) {
    return json_is_string(v) ? json_string_value(v) : std::string();
}

inline double number(json_t* object, const char* key) {
    return json_number_value(json_object_get(object, key));
}

// The scene and layers of a `screen` line as "Scene|Layer|Layer".
inline std::string screenOf(const std::string& line) {
    Json j(line);
    std::string out = text(j.get("scene"));
    for (size_t i = 0; i < json_array_size(j.get("layers")); ++i)
        out += "|" + text(json_array_get(j.get("layers"), i));
    return out;
}

} // namespace scriptjson
