// The player's persistent store of typed values by key, made durable only by flush().
#pragma once

#include <map>
#include <string>

namespace zb {

// Integer, boolean and string values by key, with a default for an absent key. Values live in
// memory until flush(), which replaces the file atomically (write a new file, sync it, rename it
// over the old one), so a crash at any moment leaves either the old or the new file. The file it
// replaces stays beside it as the previous generation (previousPath()). A file that is damaged,
// cannot be read or has gone is reported once and moved aside next to the original (kept, never
// deleted); the store then starts from the previous generation, or empty when there is none.
// Whether a flush waits until the disk holds the file. A throwaway store (the simulator's own
// temporary file, removed when it ends) is still replaced whole, but need not outlive a power cut.
enum class StoreDurability { Durable, Throwaway };

class KeyValueStore final {
public:
    // The process-wide store the game uses; tests and the simulator point it at their own file.
    static KeyValueStore& getInstance();

    // Opens (or re-opens) the store on a file: loads what is there, forgetting unsaved values.
    // An empty path means the default file in the user's data folder (defaultPath()).
    void open(const std::string& path = std::string(), StoreDurability durability = StoreDurability::Durable);
    const std::string& path() const { return m_strPath; }
    bool isOpen() const { return !m_strPath.empty(); }
    static std::string defaultPath();
    // The previous generation kept beside the file: the file as it was before the last flush.
    std::string previousPath() const { return m_strPath + ".previous"; }
    // The last open() found the file unusable and loaded the previous generation instead.
    bool recoveredFromPrevious() const { return m_bRecovered; }

    // Integers and booleans read each other (0 is false); a string value reads as the default
    // for getIntegerForKey and getBoolForKey, and getStringForKey returns any value as text.
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    std::string getStringForKey(const std::string& key,
                                const std::string& defaultValue = std::string()) const;

    void setIntegerForKey(const std::string& key, int value);
    void setBoolForKey(const std::string& key, bool value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key) const;
    void removeKey(const std::string& key);
    void clear(); // forgets every value in memory; the file changes on the next flush

    // Writes the values to the file; false (and a logged error) when the file cannot be written,
    // in which case the previous file is untouched.
    bool flush();

    struct Value {
        enum class Kind { Integer, Bool, String } kind;
        std::string text; // the value as stored in the file
    };
    // Every value in memory, by key.
    const std::map<std::string, Value>& values() const { return m_mValues; }
    // The values a store file holds now, without opening it; false with the reason when it is
    // missing, unreadable or damaged.
    static bool readFile(const std::string& path, std::map<std::string, Value>& values, std::string& reason);

private:
    // Reads the file text; false with the reason (and line) when it is damaged or cut off.
    static bool parse(const std::string& text, std::map<std::string, Value>& values, std::string& reason);
    // Moves an unusable file aside as "<path>.damaged-N"; the name it got, or empty on failure.
    std::string setAside(std::string& failure) const;
    // Makes the file about to be replaced the previous generation.
    void keepPrevious() const;
    std::string serialize() const;

    std::string m_strPath;
    std::map<std::string, Value> m_mValues;
    bool m_bRecovered = false;
    StoreDurability m_durability = StoreDurability::Durable;
    // The file could be neither used nor moved aside: a flush must not replace it.
    bool m_bKeepUnusableFile = false;
};

} // namespace zb
