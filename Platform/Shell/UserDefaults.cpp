#include "Platform/Shell/UserDefaults.h"
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

namespace plat
{
struct UserDefaults::Document
{
    nlohmann::json values = nlohmann::json::object();
    // The file was refused as too deeply nested: it must not be replaced.
    bool keepFile = false;
};

namespace
{
// The deepest nesting of objects and arrays in JSON text, found without parsing (and so without
// recursion); brackets inside strings do not count. Stops counting past the limit.
bool IsNestedDeeperThan(const std::string& text, int limit)
{
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (inString)
        {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
        {
            inString = true;
        }
        else if (c == '[' || c == '{')
        {
            if (++depth > limit)
                return true;
        }
        else if ((c == ']' || c == '}') && depth > 0)
        {
            --depth;
        }
    }
    return false;
}

// False when the file is refused as too deeply nested; values then stay empty.
bool ReadDocumentFile(const std::string& path, nlohmann::json& values)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return true;
    std::stringstream contents;
    contents << in.rdbuf();
    const std::string text = contents.str();
    // Writing such a value back would recurse once per level: refuse it before it is parsed.
    if (IsNestedDeeperThan(text, UserDefaults::kMaxNestingDepth))
        return false;
    // A damaged or foreign file reads as empty defaults rather than stopping the app.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions*/ false);
    if (parsed.is_object())
        values = std::move(parsed);
    return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& contents)
{
    std::error_code error;
    const std::filesystem::path target(path);
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path(), error);

    const std::string temporaryPath = path + ".tmp-" + std::to_string(getpid());
    FILE* file = std::fopen(temporaryPath.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
    written = std::fflush(file) == 0 && written;
    written = fsync(fileno(file)) == 0 && written;
    written = std::fclose(file) == 0 && written;
    if (!written || std::rename(temporaryPath.c_str(), path.c_str()) != 0)
    {
        std::remove(temporaryPath.c_str());
        return false;
    }
    return true;
}
}

UserDefaults::UserDefaults(std::string filePath) : m_FilePath(std::move(filePath)) {}
UserDefaults::~UserDefaults() = default;

std::string UserDefaults::DefaultFilePath(const std::string& folder) { return folder + "/UserDefaults.json"; }

void UserDefaults::SetFilePath(std::string filePath)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_FilePath = std::move(filePath);
    m_Document.reset();
}

std::string UserDefaults::GetFilePath() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_FilePath;
}

void UserDefaults::LoadIfNeeded()
{
    if (m_Document)
        return;
    m_Document = std::make_unique<Document>();
    if (!m_FilePath.empty())
        m_Document->keepFile = !ReadDocumentFile(m_FilePath, m_Document->values);
}

bool UserDefaults::Persist() const
{
    if (m_FilePath.empty())
        return true;
    if (m_Document->keepFile)
        return false;
    // Invalid UTF-8 in a value is replaced rather than thrown on: JSON text must be UTF-8.
    const std::string text = m_Document->values.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    return WriteFileAtomically(m_FilePath, text + "\n");
}

std::string UserDefaults::GetString(const std::string& key, const std::string& defaultValue)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    LoadIfNeeded();
    auto found = m_Document->values.find(key);
    if (found == m_Document->values.end() || !found->is_string())
        return defaultValue;
    return found->get<std::string>();
}

bool UserDefaults::SetString(const std::string& key, const std::string& value)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    LoadIfNeeded();
    m_Document->values[key] = value;
    return Persist();
}

UserDefaults& GetStandardUserDefaults()
{
    static UserDefaults defaults{std::string()};
    return defaults;
}

std::string GetPreferenceString(const std::string& key, const std::string& defaultValue)
{
    return GetStandardUserDefaults().GetString(key, defaultValue);
}

bool SetPreferenceString(const std::string& key, const std::string& value)
{
    return GetStandardUserDefaults().SetString(key, value);
}
}
