// Asset lookups through the asset root and the ordered search paths.
#include "platform/core/FileUtils.h"

#include "platform/core/Log.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace zb {

namespace {

// Strips every trailing slash but leaves a lone "/", so "assets//" becomes "assets" while the file
// system root stays a valid folder.
std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string joinPath(const std::string& folder, const std::string& name) {
    // An empty folder gives the bare name, which stays relative; adding the slash here would turn
    // it into an absolute path.
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// Asset names come from data (levels, layouts), so one that leaves the asset tree is refused.
bool escapesAssetRoot(const std::string& relativePath) {
    if (!relativePath.empty() && relativePath.front() == '/') return true;
    size_t start = 0;
    // Walks the components between slashes. The last one ends at size(), so start becomes size() +
    // 1 and the loop stops.
    while (start <= relativePath.size()) {
        size_t end = relativePath.find('/', start);
        if (end == std::string::npos) end = relativePath.size();
        // Whole components are compared: "a..b" passes, but "a/../b" is refused even though it
        // would resolve inside the root.
        if (relativePath.compare(start, end - start, "..") == 0 && end - start == 2) return true;
        start = end + 1;
    }
    return false;
}

// One look at the file system: whether path is a regular file, and its stamp when it is.
bool statRegularFile(const std::string& path, FileStamp& out) {
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file counts and is stamped with its
    // target's data. On failure out is untouched, which lets stampFile go on to the next folder
    // with the same stamp.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    out.fullPath = path;
    out.size = static_cast<int64_t>(info.st_size);
    // Seconds and nanoseconds are joined in one number, so two writes within the same second can
    // still give different stamps.
    out.modifiedNs = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    out.changedNs = static_cast<int64_t>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    out.inode = static_cast<uint64_t>(info.st_ino);
    return true;
}

} // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils s_instance;
    return s_instance;
}

void FileUtils::setAssetRoot(const std::string& root) {
    m_strRoot = withoutTrailingSlash(root);
    m_vSearchPaths.clear();
    // An AssetCheck stamped under an older epoch will look at its file again.
    ++m_nLookupEpoch;
}

void FileUtils::addSearchPath(const std::string& path) {
    m_vSearchPaths.push_back(withoutTrailingSlash(path));
    ++m_nLookupEpoch;
}

std::string FileUtils::fullPathForFilename(const std::string& relativePath) const {
    return stampFile(relativePath).fullPath;
}

FileStamp FileUtils::stampFile(const std::string& relativePath) const {
    FileStamp stamp;
    if (relativePath.empty()) return stamp;
    if (escapesAssetRoot(relativePath)) {
        logError("asset path refused, it leaves the asset root: \"" + relativePath + "\"");
        return stamp;
    }
    if (statRegularFile(joinPath(m_strRoot, relativePath), stamp)) return stamp;
    for (const std::string& searchPath : m_vSearchPaths) {
        // With the root "/assets", the search path "hd" means "/assets/hd", while "/mnt/hd" is
        // used as it is.
        const std::string folder =
            (!searchPath.empty() && searchPath.front() == '/') ? searchPath : joinPath(m_strRoot, searchPath);
        if (statRegularFile(joinPath(folder, relativePath), stamp)) return stamp;
    }
    return FileStamp();
}

bool FileUtils::isFileExist(const std::string& relativePath) const {
    return !fullPathForFilename(relativePath).empty();
}

bool FileUtils::getStringFromFile(const std::string& relativePath, std::string& out) const {
    const std::string fullPath = fullPathForFilename(relativePath);
    return !fullPath.empty() && readWholeFile(fullPath, out);
}

bool FileUtils::getDataFromFile(const std::string& relativePath, std::vector<unsigned char>& out) const {
    std::string text;
    if (!getStringFromFile(relativePath, text)) return false;
    out.assign(text.begin(), text.end());
    return true;
}

bool FileUtils::readWholeFile(const std::string& path, std::string& out) {
    // A folder opens as a stream on some systems and reads as empty: it is no file.
    std::error_code error;
    // The overload with an error code does not throw; if the query fails it returns false and
    // opening the stream decides.
    if (std::filesystem::is_directory(path, error)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    // out is assigned only after a complete read, so a failed call leaves the caller's old
    // contents.
    out = std::move(text);
    return true;
}

void AssetCheck::stamp(const std::string& relativePath) {
    const FileUtils& files = FileUtils::getInstance();
    m_nEpoch = files.lookupEpoch();
    // A name that finds nothing gets a stamp too, so its absence can be checked later like a file.
    m_stamp = files.stampFile(relativePath);
}

bool AssetCheck::isCurrent(const std::string& relativePath) {
    const FileUtils& files = FileUtils::getInstance();
    if (m_nEpoch == files.lookupEpoch()) return true;
    // A stale result leaves the old epoch in place, so later calls compare again until stamp() is
    // called. A match moves the epoch on, and the next call needs no file access.
    if (files.stampFile(relativePath) != m_stamp) return false;
    m_nEpoch = files.lookupEpoch();
    return true;
}

} // namespace zb
