// Asset files by relative path through ordered search paths under one asset root.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zb {

// Which file an asset name found and how that file looked then: its full path (empty when there
// was none), size and times. Two equal stamps mean the same bytes as far as the file system tells.
struct FileStamp {
    std::string fullPath;
    int64_t size = -1;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;
    uint64_t inode = 0;

    bool operator==(const FileStamp& other) const {
        return fullPath == other.fullPath && size == other.size && modifiedNs == other.modifiedNs &&
               changedNs == other.changedNs && inode == other.inode;
    }
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

class FileUtils final {
public:
    static FileUtils& getInstance();

    // The asset root; search paths are relative to it (or absolute). Setting the root clears
    // the search paths.
    void setAssetRoot(const std::string& root);
    const std::string& assetRoot() const { return m_strRoot; }

    // Appends a search path; lookups try the asset root itself first, then each search path in
    // the order added.
    void addSearchPath(const std::string& path);
    const std::vector<std::string>& searchPaths() const { return m_vSearchPaths; }

    // Counts the changes of the asset root and search paths (setting the same root again counts):
    // what was read before a change may come from another file now.
    uint64_t lookupEpoch() const { return m_nLookupEpoch; }

    // Full path of the first existing match, or an empty string.
    std::string fullPathForFilename(const std::string& relativePath) const;
    // The first existing match and how it looks now (an empty full path when there is none).
    FileStamp stampFile(const std::string& relativePath) const;
    bool isFileExist(const std::string& relativePath) const;

    // Whole file contents; false when the file is absent or unreadable.
    bool getStringFromFile(const std::string& relativePath, std::string& out) const;
    bool getDataFromFile(const std::string& relativePath, std::vector<unsigned char>& out) const;

    // Reads any file by full or relative path without the search paths; false for a folder.
    static bool readWholeFile(const std::string& path, std::string& out);

private:
    std::string m_strRoot;
    std::vector<std::string> m_vSearchPaths;
    uint64_t m_nLookupEpoch = 0;
};

// What a cache kept from one asset file, checked against the file: after a change of the asset root
// or the search paths it looks at the file once more, and a different file or a file changed since
// makes it stale. Take the stamp before reading the file, so a change while reading is seen.
class AssetCheck final {
public:
    void stamp(const std::string& relativePath);
    // Whether what was read still is what the name finds; true without a look at the file while
    // the lookup stays as it was when last checked.
    bool isCurrent(const std::string& relativePath);
    const FileStamp& fileStamp() const { return m_stamp; }

private:
    uint64_t m_nEpoch = 0;
    FileStamp m_stamp;
};

} // namespace zb
