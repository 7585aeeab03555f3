// Reading the object groups of TMX maps with tinyxml2.
#include "platform/core/TmxMap.h"

#include "platform/core/FileUtils.h"
#include "platform/core/Log.h"

#include <tinyxml2.h>

namespace zb {

namespace {

std::string attributeText(const tinyxml2::XMLElement* element, const char* name) {
    const char* value = element->Attribute(name);
    return value != nullptr ? value : std::string();
}

// <properties><property name="x" value="12"/></properties>; multi-line values are the element text.
void readProperties(const tinyxml2::XMLElement* owner, std::map<std::string, std::string>& out) {
    const tinyxml2::XMLElement* properties = owner->FirstChildElement("properties");
    if (properties == nullptr) return;
    for (const tinyxml2::XMLElement* property = properties->FirstChildElement("property");
         property != nullptr; property = property->NextSiblingElement("property")) {
        const char* name = property->Attribute("name");
        if (name == nullptr) continue;
        const char* value = property->Attribute("value");
        if (value == nullptr) value = property->GetText();
        out[name] = value != nullptr ? value : "";
    }
}

TmxObject readObject(const tinyxml2::XMLElement* element) {
    TmxObject object;
    object.id = element->IntAttribute("id", 0);
    object.name = attributeText(element, "name");
    object.type = attributeText(element, "type");
    if (object.type.empty()) object.type = attributeText(element, "class");
    object.x = element->FloatAttribute("x", 0.0f);
    object.y = element->FloatAttribute("y", 0.0f);
    object.width = element->FloatAttribute("width", 0.0f);
    object.height = element->FloatAttribute("height", 0.0f);
    readProperties(element, object.properties);
    return object;
}

void readGroups(const tinyxml2::XMLElement* parent, std::vector<TmxObjectGroup>& out) {
    for (const tinyxml2::XMLElement* child = parent->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        const std::string tag = child->Name();
        if (tag == "group") {
            readGroups(child, out);
        } else if (tag == "objectgroup") {
            TmxObjectGroup group;
            group.name = attributeText(child, "name");
            readProperties(child, group.properties);
            for (const tinyxml2::XMLElement* object = child->FirstChildElement("object"); object != nullptr;
                 object = object->NextSiblingElement("object"))
                group.objects.push_back(readObject(object));
            out.push_back(std::move(group));
        }
    }
}

} // namespace

std::string TmxObject::property(const std::string& key, const std::string& defaultValue) const {
    auto it = properties.find(key);
    return it == properties.end() ? defaultValue : it->second;
}

const TmxObject* TmxObjectGroup::findObject(const std::string& objectName) const {
    for (const TmxObject& object : objects)
        if (object.name == objectName) return &object;
    return nullptr;
}

bool TmxMap::loadFromString(const std::string& xml, const std::string& source) {
    *this = TmxMap();
    tinyxml2::XMLDocument document;
    if (document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        logError("map \"" + source + "\" is not valid XML: " + document.ErrorStr());
        return false;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    if (root == nullptr || std::string(root->Name()) != "map") {
        logError("map \"" + source + "\" has no <map> root element");
        return false;
    }
    m_nWidth = root->IntAttribute("width", 0);
    m_nHeight = root->IntAttribute("height", 0);
    m_nTileWidth = root->IntAttribute("tilewidth", 0);
    m_nTileHeight = root->IntAttribute("tileheight", 0);
    readGroups(root, m_vGroups);
    return true;
}

bool TmxMap::loadFromFile(const std::string& relativePath) {
    std::string text;
    if (!FileUtils::getInstance().getStringFromFile(relativePath, text)) {
        *this = TmxMap();
        logError("map \"" + relativePath + "\" not found");
        return false;
    }
    return loadFromString(text, relativePath);
}

const TmxObjectGroup* TmxMap::objectGroup(const std::string& groupName) const {
    for (const TmxObjectGroup& group : m_vGroups)
        if (group.name == groupName) return &group;
    return nullptr;
}

} // namespace zb
