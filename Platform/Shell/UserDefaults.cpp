#include "Platform/Shell/UserDefaults.h"
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <unistd.h>
#include "Platform/Shell/RegularFile.h"
#include "Platform/Shell/SystemLogConsole.h"
#include "Platform/Shell/Utf8Escaping.h"

namespace plat
{
struct UserDefaults::Document
{
    nlohmann::json values = nlohmann::json::object();
    // The file was refused (see ReadDocumentFile): it must not be replaced.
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

// The file is not read and is kept as it is: one message naming it and why.
void SayRefused(const std::string& path, const std::string& why)
{
    SystemLog(("User defaults file '" + path + "' " + why +
               "; it is not read, the app starts with empty preferences and the file is left as it is.")
                  .c_str());
}

// Why the parser refused the text, without its "[json.exception.<kind>.<id>] " head; the bytes it
// quotes may be the file's ill-formed UTF-8, escaped for the log.
std::string ParseProblem(const nlohmann::json::exception& error)
{
    std::string_view what = error.what();
    if (what.size() > 1 && what.front() == '[')
        if (const size_t end = what.find("] "); end != std::string_view::npos)
            what.remove_prefix(end + 2);
    return EscapeIllFormedUtf8(what);
}

// False when the file is refused (it is there but cannot be read, nests too deeply, does not parse
// or holds no object): values then stay empty and the file must not be replaced, or what the user
// kept in it would be lost at the next write.
bool ReadDocumentFile(const std::string& path, nlohmann::json& values)
{
    std::string text, why;
    const FileOpening read = ReadRegularFile(path, text, why);
    if (read == FileOpening::kAbsent)
        return true;
    if (read == FileOpening::kRefused)
    {
        SayRefused(path, "cannot be opened as a file (" + why + ")");
        return false;
    }
    // Writing such a value back would recurse once per level: refuse it before it is parsed.
    if (IsNestedDeeperThan(text, UserDefaults::kMaxNestingDepth))
    {
        SayRefused(path, "nests deeper than " + std::to_string(UserDefaults::kMaxNestingDepth) + " levels");
        return false;
    }
    // An empty file holds nothing to lose (nor does one of space alone): it reads as empty defaults.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
        return true;
    nlohmann::json parsed;
    try
    {
        parsed = nlohmann::json::parse(text);
    }
    catch (const nlohmann::json::exception& error)
    {
        SayRefused(path, "does not parse (" + ParseProblem(error) + ")");
        return false;
    }
    if (!parsed.is_object())
    {
        SayRefused(path, std::string("does not parse (its root is ") + parsed.type_name() + ", not an object)");
        return false;
    }
    values = std::move(parsed);
    return true;
}

nlohmann::json PropertyToJson(const PropertyValue& value)
{
    switch (value.GetKind())
    {
        case PropertyValue::Kind::kNull: return nullptr;
        case PropertyValue::Kind::kBool: return value.AsBool();
        case PropertyValue::Kind::kInteger: return value.AsInteger();
        case PropertyValue::Kind::kReal: return value.AsReal();
        case PropertyValue::Kind::kString: return value.AsString();
        case PropertyValue::Kind::kData: return value.AsData();
        case PropertyValue::Kind::kArray:
        {
            nlohmann::json array = nlohmann::json::array();
            for (const PropertyValue& element : value.AsArray())
                array.push_back(PropertyToJson(element));
            return array;
        }
        case PropertyValue::Kind::kDictionary:
        {
            nlohmann::json object = nlohmann::json::object();
            for (const auto& [key, element] : value.AsDictionary())
                object[key] = PropertyToJson(element);
            return object;
        }
    }
    return nullptr;
}

// Nesting is bounded by kMaxNestingDepth: deeper files are refused before they are parsed.
PropertyValue JsonToProperty(const nlohmann::json& json)
{
    if (json.is_boolean())
        return PropertyValue(json.get<bool>());
    if (json.is_number_integer())
        return PropertyValue(json.get<int64_t>());
    if (json.is_number())
        return PropertyValue(json.get<double>());
    if (json.is_string())
        return PropertyValue(json.get<std::string>());
    if (json.is_array())
    {
        PropertyValue::Array array;
        for (const nlohmann::json& element : json)
            array.push_back(JsonToProperty(element));
        return PropertyValue(std::move(array));
    }
    if (json.is_object())
    {
        PropertyValue::Dictionary dictionary;
        for (auto it = json.begin(); it != json.end(); ++it)
            dictionary[it.key()] = JsonToProperty(it.value());
        return PropertyValue(std::move(dictionary));
    }
    return PropertyValue();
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

PropertyValue UserDefaults::GetValue(const std::string& key)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    LoadIfNeeded();
    auto found = m_Document->values.find(key);
    if (found != m_Document->values.end())
        return JsonToProperty(*found);
    auto registered = m_RegisteredDefaults.find(key);
    return registered != m_RegisteredDefaults.end() ? registered->second : PropertyValue();
}

bool UserDefaults::SetValue(const std::string& key, const PropertyValue& value)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    LoadIfNeeded();
    m_Document->values[key] = PropertyToJson(value);
    return Persist();
}

void UserDefaults::RegisterDefault(const std::string& key, const PropertyValue& value)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_RegisteredDefaults[key] = value;
}

bool UserDefaults::Synchronize()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    LoadIfNeeded();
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
