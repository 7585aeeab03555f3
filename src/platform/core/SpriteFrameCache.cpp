// Reading atlas frame lists into frames by name.
#include "platform/core/SpriteFrameCache.h"

#include "platform/core/FileUtils.h"
#include "platform/core/Log.h"
#include "platform/core/PictureHeader.h"
#include "platform/core/Plist.h"

#include <cmath>
#include <cstdint>

namespace zb {

namespace {

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withExtension(const std::string& path, const std::string& extension) {
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + extension;
    return path.substr(0, dot) + extension;
}

// One frame of the list; false with the reason when a required key is missing or malformed.
bool readFrame(const std::string& name, const PlistValue& f, int format, float scale,
               const std::string& texture, Ptr<SpriteFrame>& out, std::vector<std::string>& aliases,
               std::string& reason) {
    if (!f.isDict()) {
        reason = "is not a dictionary";
        return false;
    }
    Rect rect;
    Vec2 offset;
    Size original;
    bool rotated = false;
    if (format == 0) {
        rect = Rect(f["x"].asFloat(), f["y"].asFloat(), f["width"].asFloat(), f["height"].asFloat());
        offset = Vec2(f["offsetX"].asFloat(), f["offsetY"].asFloat());
        original = Size(std::fabs(f["originalWidth"].asFloat()), std::fabs(f["originalHeight"].asFloat()));
        if (!f.has("width") || !f.has("height")) {
            reason = "has no width or height";
            return false;
        }
    } else if (format == 1 || format == 2) {
        if (!parseRectString(f["frame"].asString(), rect)) {
            reason = "has no valid \"frame\"";
            return false;
        }
        rotated = format == 2 && f["rotated"].asBool();
        if (f.has("offset") && !parsePointString(f["offset"].asString(), offset)) {
            reason = "has a malformed \"offset\"";
            return false;
        }
        if (f.has("sourceSize") && !parseSizeString(f["sourceSize"].asString(), original)) {
            reason = "has a malformed \"sourceSize\"";
            return false;
        }
    } else {
        Size size;
        if (!parseSizeString(f["spriteSize"].asString(), size) ||
            !parseRectString(f["textureRect"].asString(), rect)) {
            reason = "has no valid \"spriteSize\" and \"textureRect\"";
            return false;
        }
        rect.size = size;
        rotated = f["textureRotated"].asBool();
        if (f.has("spriteOffset")) parsePointString(f["spriteOffset"].asString(), offset);
        if (f.has("spriteSourceSize")) parseSizeString(f["spriteSourceSize"].asString(), original);
        for (const auto& alias : f["aliases"].array())
            aliases.push_back(alias.asString());
    }
    if (rect.size.width < 0.0f || rect.size.height < 0.0f) {
        reason = "has a negative size";
        return false;
    }
    if (original.width <= 0.0f || original.height <= 0.0f) original = rect.size; // untrimmed
    out = make<SpriteFrame>(name, texture, rect, rotated, offset / scale, original / scale, scale);
    return true;
}

} // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache s_cache;
    return s_cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
    return addSpriteFramesWithFile(plistPath, std::string());
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath, const std::string& textureFile) {
    if (isPlistLoaded(plistPath)) return true;
    AssetCheck check;
    check.stamp(plistPath);
    std::string text;
    if (check.fileStamp().fullPath.empty() || !FileUtils::readWholeFile(check.fileStamp().fullPath, text)) {
        logError("frame list " + plistPath + ": file not found");
        return false;
    }
    PlistValue root;
    std::string error;
    if (!parsePlist(text, root, error)) {
        logError("frame list " + plistPath + ": " + error);
        return false;
    }
    std::string texture = textureFile;
    if (texture.empty()) {
        const std::string named =
            root["metadata"]["textureFileName"].asString(root["metadata"]["realTextureFileName"].asString());
        texture = named.empty() ? withExtension(plistPath, ".png") : folderOf(plistPath) + named;
    }
    bool ok = addParsedFrames(root, texture, plistPath);
    if (ok) m_mLoaded[plistPath] = check;
    return ok;
}

bool SpriteFrameCache::addSpriteFramesWithContent(const std::string& plistText,
                                                  const std::string& textureFile, const std::string& source) {
    PlistValue root;
    std::string error;
    if (!parsePlist(plistText, root, error)) {
        logError("frame list " + source + ": " + error);
        return false;
    }
    return addParsedFrames(root, textureFile, source);
}

bool SpriteFrameCache::addParsedFrames(const PlistValue& root, const std::string& textureFile,
                                       const std::string& source) {
    const PlistValue& frames = root["frames"];
    if (!frames.isDict()) {
        logError("frame list " + source + ": no \"frames\" dictionary");
        return false;
    }
    const PlistValue& meta = root["metadata"];
    int format = meta["format"].asInt(2);
    if (format < 0 || format > 3) {
        logError("frame list " + source + ": unknown format " + std::to_string(format));
        return false;
    }
    int designScale = meta["designScale"].asInt(1);
    if (designScale < 1) {
        logError("frame list " + source + ": designScale " + std::to_string(designScale) +
                 " is below 1; using 1");
        designScale = 1;
    }
    bool ok = true;
    auto& added = m_mFramesOfList[source];
    for (const auto& [name, value] : frames.dict()) {
        Ptr<SpriteFrame> frame;
        std::vector<std::string> aliases;
        std::string reason;
        if (!readFrame(name, value, format, static_cast<float>(designScale), textureFile, frame, aliases,
                       reason)) {
            logError("frame list " + source + ": frame \"" + name + "\" " + reason);
            ok = false;
            continue;
        }
        m_mFrames[name] = frame;
        added.emplace_back(name, frame);
        for (const auto& alias : aliases) {
            m_mFrames[alias] = frame;
            added.emplace_back(alias, frame);
        }
    }
    return ok;
}

bool SpriteFrameCache::isPlistLoaded(const std::string& plistPath) const {
    forgetStaleLists();
    return m_mLoaded.count(plistPath) != 0;
}

bool SpriteFrameCache::hasSpriteFrame(const std::string& name) const {
    forgetStaleLists();
    return m_mFrames.count(name) != 0;
}

void SpriteFrameCache::forgetStaleLists() const {
    const uint64_t epoch = FileUtils::getInstance().lookupEpoch();
    if (epoch == m_nCheckedEpoch) return;
    m_nCheckedEpoch = epoch;
    bool stale = false;
    for (auto& [path, check] : m_mLoaded)
        stale = stale || !check.isCurrent(path);
    if (!stale) return;
    // Frames of one name in several lists: the list read last wins, so all of them are read again.
    while (!m_mLoaded.empty())
        forgetList(m_mLoaded.begin()->first);
    m_sReportedMissing.clear();
}

bool SpriteFrameCache::isAtlasPage(const std::string& textureFile) const {
    forgetStaleLists();
    for (const auto& list : m_mFramesOfList) {
        // The frames of one list lie on one page.
        if (!list.second.empty() && list.second.front().second->getTextureFile() == textureFile) return true;
    }
    return false;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    forgetStaleLists();
    auto it = m_mFrames.find(name);
    if (it != m_mFrames.end()) return it->second.get();
    if (m_sReportedMissing.insert(name).second)
        logError("sprite frame \"" + name + "\" is in no loaded frame list");
    return nullptr;
}

std::vector<std::string> SpriteFrameCache::getFrameNames() const {
    forgetStaleLists();
    std::vector<std::string> names;
    for (const auto& entry : m_mFrames)
        names.push_back(entry.first);
    return names;
}

void SpriteFrameCache::addSpriteFrame(const Ptr<SpriteFrame>& frame) {
    if (frame) m_mFrames[frame->getName()] = frame;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plistPath) {
    forgetList(plistPath);
}

void SpriteFrameCache::forgetList(const std::string& plistPath) const {
    auto it = m_mFramesOfList.find(plistPath);
    if (it != m_mFramesOfList.end()) {
        for (const auto& [name, frame] : it->second) {
            auto current = m_mFrames.find(name);
            if (current != m_mFrames.end() && current->second == frame) m_mFrames.erase(current);
        }
        m_mFramesOfList.erase(it);
    }
    m_mLoaded.erase(plistPath);
}

void SpriteFrameCache::removeSpriteFrames() {
    m_mFrames.clear();
    m_mFramesOfList.clear();
    m_mImages.clear();
    m_mLoaded.clear();
    m_sReportedMissing.clear();
}

SpriteFrame* SpriteFrameCache::getImageFrame(const std::string& imagePath) {
    auto it = m_mImages.find(imagePath);
    if (it != m_mImages.end()) {
        if (it->second.check.isCurrent(imagePath)) return it->second.frame.get();
        m_mImages.erase(it);
        m_sReportedMissing.erase(imagePath);
    }
    AssetCheck check;
    check.stamp(imagePath);
    std::string text;
    int width = 0, height = 0;
    if (check.fileStamp().fullPath.empty() || !FileUtils::readWholeFile(check.fileStamp().fullPath, text)) {
        if (m_sReportedMissing.insert(imagePath).second) logError("image " + imagePath + ": file not found");
        return nullptr;
    }
    if (!readPictureSize(reinterpret_cast<const unsigned char*>(text.data()), text.size(), width, height)) {
        if (m_sReportedMissing.insert(imagePath).second)
            logError("image " + imagePath + ": not a PNG or JPEG picture");
        return nullptr;
    }
    const Size pixels(static_cast<float>(width), static_cast<float>(height));
    const Size points(pixels.width / kPictureDesignScale, pixels.height / kPictureDesignScale);
    auto frame = make<SpriteFrame>(imagePath, imagePath, Rect(Vec2(), pixels), false, Vec2(), points,
                                   kPictureDesignScale);
    m_mImages[imagePath] = ImageEntry{frame, check};
    return frame.get();
}

namespace {

bool readSizeOf(const unsigned char* data, size_t size, PictureHeader::Format format, int& width,
                int& height) {
    PictureHeader header;
    if (!readPictureHeader(data, size, header) ||
        (format != PictureHeader::Format::Unknown && header.format != format))
        return false;
    // A height of 0 in a JPEG is given later in the scan (DNL); such files are not used here.
    if (header.width <= 0 || header.height <= 0) return false;
    width = header.width;
    height = header.height;
    return true;
}

} // namespace

bool readPngSize(const std::vector<unsigned char>& bytes, int& width, int& height) {
    return readSizeOf(bytes.data(), bytes.size(), PictureHeader::Format::Png, width, height);
}

bool readJpegSize(const std::vector<unsigned char>& bytes, int& width, int& height) {
    return readSizeOf(bytes.data(), bytes.size(), PictureHeader::Format::Jpeg, width, height);
}

bool readPictureSize(const unsigned char* data, size_t size, int& width, int& height) {
    return readSizeOf(data, size, PictureHeader::Format::Unknown, width, height);
}

} // namespace zb
