/*
 * Reads a variant through typed accessors that don't throw on a wrong kind: each tries the
 * alternatives it accepts and otherwise gives false, zero or a shared empty object. Conversions
 * exist only among booleans, integers and reals, and not between every pair.
 */
#include "Platform/Shell/PropertyValue.h"

namespace plat
{
namespace
{
// The accessors return references, so the empty result needs static storage; one constant per type
// serves every mismatch.
template <typename T>
const T& EmptyPropertyOf()
{
    static const T empty{};
    return empty;
}
}

bool PropertyValue::AsBool() const
{
    if (const bool* value = std::get_if<bool>(&m_Value))
        return *value;
    if (const int64_t* value = std::get_if<int64_t>(&m_Value))
        return *value != 0;
    // Reals end here too: 1.0 reads as false, while the integer 2 reads as true.
    return false;
}

int64_t PropertyValue::AsInteger() const
{
    if (const int64_t* value = std::get_if<int64_t>(&m_Value))
        return *value;
    // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2. The real must fit int64_t, as the
    // conversion is undefined beyond its range.
    if (const double* value = std::get_if<double>(&m_Value))
        return static_cast<int64_t>(*value);
    if (const bool* value = std::get_if<bool>(&m_Value))
        return *value ? 1 : 0;
    return 0;
}

double PropertyValue::AsReal() const
{
    if (const double* value = std::get_if<double>(&m_Value))
        return *value;
    if (const int64_t* value = std::get_if<int64_t>(&m_Value))
        return static_cast<double>(*value);
    return 0.0;
}

const std::string& PropertyValue::AsString() const
{
    const std::string* value = std::get_if<std::string>(&m_Value);
    return value != nullptr ? *value : EmptyPropertyOf<std::string>();
}

const PropertyValue::Data& PropertyValue::AsData() const
{
    const Data* value = std::get_if<Data>(&m_Value);
    return value != nullptr ? *value : EmptyPropertyOf<Data>();
}

const PropertyValue::Array& PropertyValue::AsArray() const
{
    const Array* value = std::get_if<Array>(&m_Value);
    return value != nullptr ? *value : EmptyPropertyOf<Array>();
}

const PropertyValue::Dictionary& PropertyValue::AsDictionary() const
{
    const Dictionary* value = std::get_if<Dictionary>(&m_Value);
    return value != nullptr ? *value : EmptyPropertyOf<Dictionary>();
}

const PropertyValue* PropertyValue::Find(const std::string& key) const
{
    const Dictionary* dictionary = std::get_if<Dictionary>(&m_Value);
    if (dictionary == nullptr)
        return nullptr;
    auto found = dictionary->find(key);
    // Points into the held map, so it is usable until that entry is erased or this value is
    // assigned anew.
    return found != dictionary->end() ? &found->second : nullptr;
}

PropertyValue& PropertyValue::operator[](const std::string& key)
{
    // A value of another kind is discarded here, not kept under some key.
    if (!IsDictionary())
        m_Value = Dictionary();
    // A missing key is inserted with a null value, so even reading through this operator adds it;
    // Find doesn't.
    return std::get<Dictionary>(m_Value)[key];
}
}
