#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace plat
{
// A property-list value: what Info.plist entries, user defaults, notification payloads and user
// infos hold. Dictionaries enumerate their keys in byte order.
class PropertyValue
{
public:
    using Array = std::vector<PropertyValue>;
    using Dictionary = std::map<std::string, PropertyValue>;
    using Data = std::vector<uint8_t>;

    enum class Kind
    {
        kNull,
        kBool,
        kInteger,
        kReal,
        kString,
        kData,
        kArray,
        kDictionary,
    };

    PropertyValue() = default;
    PropertyValue(bool value) : m_Value(value) {}
    PropertyValue(int value) : m_Value(static_cast<int64_t>(value)) {}
    PropertyValue(int64_t value) : m_Value(value) {}
    PropertyValue(double value) : m_Value(value) {}
    PropertyValue(const char* value) : m_Value(std::string(value)) {}
    PropertyValue(std::string value) : m_Value(std::move(value)) {}
    PropertyValue(Data value) : m_Value(std::move(value)) {}
    PropertyValue(Array value) : m_Value(std::move(value)) {}
    PropertyValue(Dictionary value) : m_Value(std::move(value)) {}

    Kind GetKind() const { return static_cast<Kind>(m_Value.index()); }
    bool IsNull() const { return GetKind() == Kind::kNull; }
    bool IsBool() const { return GetKind() == Kind::kBool; }
    bool IsInteger() const { return GetKind() == Kind::kInteger; }
    bool IsReal() const { return GetKind() == Kind::kReal; }
    bool IsString() const { return GetKind() == Kind::kString; }
    bool IsData() const { return GetKind() == Kind::kData; }
    bool IsArray() const { return GetKind() == Kind::kArray; }
    bool IsDictionary() const { return GetKind() == Kind::kDictionary; }

    // Each gives the held value, or an empty/zero one of the asked kind.
    bool AsBool() const;
    int64_t AsInteger() const;
    double AsReal() const;
    const std::string& AsString() const;
    const Data& AsData() const;
    const Array& AsArray() const;
    const Dictionary& AsDictionary() const;

    // Dictionary access: null value for a missing key or a value that is no dictionary.
    const PropertyValue* Find(const std::string& key) const;
    // Makes this a dictionary when it is not one yet.
    PropertyValue& operator[](const std::string& key);

    bool operator==(const PropertyValue& other) const { return m_Value == other.m_Value; }

private:
    std::variant<std::monostate, bool, int64_t, double, std::string, Data, Array, Dictionary> m_Value;
};
}
