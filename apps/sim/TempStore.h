// A fresh folder for a store file that goes with everything the store writes beside it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// The store keeps a previous generation and temporary files next to its file, so a throwaway
// store lives in a folder of its own, removed whole.
class TempStore final {
public:
    TempStore() {
        char name[] = "/tmp/zembrilo-sim-XXXXXX";
        if (mkdtemp(name)) m_strFolder = name;
    }
    ~TempStore() {
        std::error_code error;
        if (!m_strFolder.empty()) std::filesystem::remove_all(m_strFolder, error);
    }
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

    // The store file's path ("" when no folder could be made).
    std::string path() const { return m_strFolder.empty() ? std::string() : m_strFolder + "/progress.store"; }

private:
    std::string m_strFolder;
};
