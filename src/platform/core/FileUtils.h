// Asset files by relative path through ordered search paths under one asset root.
#pragma once

#include <string>
#include <vector>

namespace zb {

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

    // Full path of the first existing match, or an empty string.
    std::string fullPathForFilename(const std::string& relativePath) const;
    bool isFileExist(const std::string& relativePath) const;

    // Whole file contents; false when the file is absent or unreadable.
    bool getStringFromFile(const std::string& relativePath, std::string& out) const;
    bool getDataFromFile(const std::string& relativePath, std::vector<unsigned char>& out) const;

    // Reads any file by full or relative path without the search paths; false for a folder.
    static bool readWholeFile(const std::string& path, std::string& out);

private:
    std::string m_strRoot;
    std::vector<std::string> m_vSearchPaths;
};

} // namespace zb
