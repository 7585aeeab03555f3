// The frames of the loaded atlas frame lists by name, and the sizes of image files.
#pragma once

#include "platform/core/FileUtils.h"
#include "platform/core/Ref.h"
#include "platform/core/SpriteFrame.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zb {

class PlistValue;

// Frame lists are property lists in the layout of 2D sprite packers: a "frames" dictionary of
// frames by name and a "metadata" dictionary ("format" 0 to 3, "textureFileName", and our
// "designScale", an integer, 1 by default, that every size is divided by). They are text, so
// headless runs read them too and sprites get their true sizes without any picture loaded.
// What was read from files is kept while the files stay as they were: after the asset root or the
// search paths change, a list whose name now finds another file, or whose file has changed, makes
// every list read from a file go (they come back, in the order asked, as a new process reads them),
// and an image whose file differs is read again.
class SpriteFrameCache final {
public:
    static SpriteFrameCache& getInstance();

    // Reads a frame list through FileUtils; the page is the metadata's "textureFileName" beside
    // the list, or the list's name with ".png". False (logged) when missing or malformed; frames
    // read before a fault in one frame stay.
    bool addSpriteFramesWithFile(const std::string& plistPath);
    bool addSpriteFramesWithFile(const std::string& plistPath, const std::string& textureFile);
    // The same from text already read; source names it in the log.
    bool addSpriteFramesWithContent(const std::string& plistText, const std::string& textureFile,
                                    const std::string& source);
    bool isPlistLoaded(const std::string& plistPath) const;
    // Whether a loaded frame list lies on this picture (an atlas page rather than a picture file).
    bool isAtlasPage(const std::string& textureFile) const;

    // The frame, or nullptr (logged once per name) when no loaded list has it.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const;
    std::vector<std::string> getFrameNames() const;
    void addSpriteFrame(const Ptr<SpriteFrame>& frame);

    void removeSpriteFramesFromFile(const std::string& plistPath);
    // Forgets every frame, list and image size (tests start from nothing).
    void removeSpriteFrames();

    // Stand-alone pictures are made at twice the design size: two pixels make one design point.
    static constexpr float kPictureDesignScale = 2.0f;

    // A frame for a whole PNG or JPEG image file, its size read from the file's header (in points:
    // pixels over kPictureDesignScale); nullptr (logged) when the file is missing or neither.
    SpriteFrame* getImageFrame(const std::string& imagePath);

private:
    struct ImageEntry {
        Ptr<SpriteFrame> frame;
        AssetCheck check;
    };

    bool addParsedFrames(const PlistValue& root, const std::string& textureFile, const std::string& source);
    // Lookups too see what a change of the asset root has made stale, so the members it drops are
    // mutable.
    void forgetStaleLists() const;
    void forgetList(const std::string& plistPath) const;

    mutable std::map<std::string, Ptr<SpriteFrame>> m_mFrames;
    // What each list added, so removing a list leaves frames another list has since replaced.
    mutable std::map<std::string, std::vector<std::pair<std::string, Ptr<SpriteFrame>>>> m_mFramesOfList;
    std::map<std::string, ImageEntry> m_mImages;
    // The lists read from files, and the files they were read from.
    mutable std::map<std::string, AssetCheck> m_mLoaded;
    mutable uint64_t m_nCheckedEpoch = 0;
    mutable std::set<std::string> m_sReportedMissing;
};

// Width and height of a PNG from its header bytes; false when the bytes are not a PNG.
bool readPngSize(const std::vector<unsigned char>& bytes, int& width, int& height);
// Width and height of a JPEG from its frame header (baseline, progressive or any other coding);
// false when the bytes are not a JPEG or end before the frame header.
bool readJpegSize(const std::vector<unsigned char>& bytes, int& width, int& height);
// Width and height of a PNG or a JPEG, whichever the bytes are; false when they are neither.
bool readPictureSize(const unsigned char* data, size_t size, int& width, int& height);

} // namespace zb
