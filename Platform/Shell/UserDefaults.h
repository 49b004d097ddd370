#pragma once
#include <memory>
#include <mutex>
#include <string>
#include "Platform/Shell/PropertyValue.h"

namespace plat
{
// The user defaults: a string preference store kept in one JSON object file. The file is read on
// first use and rewritten whole on every change, through a temporary file that is renamed over
// the old one, so a crash never leaves half a file. Values of other JSON types written by someone
// else are kept but read back as the default. An empty file path keeps the values in memory only.
// A file that is there but is refused -- it cannot be read (a folder in its place), nests deeper
// than kMaxNestingDepth, does not parse as JSON or holds no object at its root -- is said in one
// message naming it and why (SystemLog): it reads as empty and is never rewritten, so what it holds
// stays as it was (writes then keep their values in memory only). An empty file (or one of space
// alone) holds nothing to lose: it reads as empty and is written over.
// Safe on any thread.
class UserDefaults
{
public:
    // Objects and arrays inside one another, the outermost object included.
    static constexpr int kMaxNestingDepth = 64;

    explicit UserDefaults(std::string filePath);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // The file the shell uses inside the given folder: folder + "/UserDefaults.json".
    static std::string DefaultFilePath(const std::string& folder);

    // Switches to another file; its contents are read on next use.
    void SetFilePath(std::string filePath);
    std::string GetFilePath() const;

    // The stored value when it is a string, else defaultValue.
    std::string GetString(const std::string& key, const std::string& defaultValue);
    // Stores the value and writes the file. False when the file could not be written or was
    // refused (the value is kept in memory all the same).
    bool SetString(const std::string& key, const std::string& value);

    // Any stored value (a JSON number without fraction reads as an integer); a registered default
    // when the key holds nothing; null when neither.
    PropertyValue GetValue(const std::string& key);
    // Stores the value (data as an array of byte numbers) and writes the file, as SetString.
    bool SetValue(const std::string& key, const PropertyValue& value);
    // Values read for keys that hold nothing; kept in memory, never written to the file.
    void RegisterDefault(const std::string& key, const PropertyValue& value);
    // Writes what is held to the file; false when it could not be written or was refused.
    bool Synchronize();

private:
    struct Document;
    void LoadIfNeeded();
    bool Persist() const;

    mutable std::mutex m_Lock;
    std::string m_FilePath;
    std::unique_ptr<Document> m_Document; // null until loaded
    PropertyValue::Dictionary m_RegisteredDefaults;
};

// The process-wide store the engine's preference functions use. The shell points it at its file
// during start-up; until then it holds values in memory only.
UserDefaults& GetStandardUserDefaults();
std::string GetPreferenceString(const std::string& key, const std::string& defaultValue);
bool SetPreferenceString(const std::string& key, const std::string& value);
}
