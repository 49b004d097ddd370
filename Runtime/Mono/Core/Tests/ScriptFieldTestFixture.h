#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldCommand.h"
#include "Runtime/Mono/Core/Tests/ScriptingRuntimeFixture.h"

// Script-field serialisation over the test assembly: the common-class table comes from the
// engine stand-ins in OrlenTests.ScriptFields.Engine, the test assembly counts as the one loaded
// script assembly, and wrappers are bound to instance IDs through their m_InstanceID field and a
// table the test fills.
class ScriptFieldTest : public ScriptingBackendTest
{
protected:
    static constexpr int kMonoScriptInstanceID = 4242;

    void SetUp() override;
    void TearDown() override;

    // Classes of the namespace OrlenTests.ScriptFields (and its engine stand-ins).
    static ScriptingClassPtr ScriptClass(const char* name);
    static ScriptingClassPtr EngineClass(const char* name);
    // A new instance with its constructor run.
    static ScriptingObjectPtr NewScript(const char* name);
    // The result of a static method of a script class without arguments.
    static ScriptingObjectPtr CallScriptStatic(const char* className, const char* methodName);
    static std::string CallToString(ScriptingObjectPtr object, const char* methodName);

    // A wrapper of the engine class stand-in bound to instanceID, found by the read commands.
    static ScriptingObjectPtr MakeBoundWrapper(const char* engineClassName, int instanceID);

    template<class T>
    static T GetField(ScriptingObjectPtr object, const char* name)
    {
        T value{};
        std::memcpy(&value, FieldAddress(object, name), sizeof(T));
        return value;
    }
    template<class T>
    static void SetField(ScriptingObjectPtr object, const char* name, const T& value)
    {
        std::memcpy(FieldAddress(object, name), &value, sizeof(T));
    }
    static char* FieldAddress(ScriptingObjectPtr object, const char* name);

    static dynamic_array<uint8_t> WriteFields(ScriptingObjectPtr object, uint32_t options = 0);
    // Reads the bytes into the object; returns whether the read stayed inside the data.
    static bool ReadFields(ScriptingObjectPtr object, const dynamic_array<uint8_t>& bytes, uint32_t options = 0);
    static bool ReadFieldsSwapped(ScriptingObjectPtr object, const dynamic_array<uint8_t>& bytes, uint32_t options = 0);

    // One entry per command: field name ("before" / "after" for the callbacks), with "{n}" for
    // commands that own n following commands.
    static std::vector<std::string> DescribeCommands(const ScriptFieldCommandList& list);
};

// Builds an expected stream in either byte order: every value wider than one byte is reversed
// when `swapped`, raw bytes never are.
class StoredBytes
{
public:
    explicit StoredBytes(bool swapped = false) : m_Swapped(swapped) {}

    StoredBytes& U8(uint8_t value) { return Raw(&value, 1); }
    StoredBytes& I16(int16_t value) { return Value(value); }
    StoredBytes& U16(uint16_t value) { return Value(value); }
    StoredBytes& I32(int32_t value) { return Value(value); }
    StoredBytes& U32(uint32_t value) { return Value(value); }
    StoredBytes& I64(int64_t value) { return Value(value); }
    StoredBytes& F32(float value) { return Value(value); }
    StoredBytes& F64(double value) { return Value(value); }
    StoredBytes& Floats(std::initializer_list<float> values)
    {
        for (float value : values)
            F32(value);
        return *this;
    }
    StoredBytes& Align()
    {
        while (m_Bytes.size() % 4 != 0)
            m_Bytes.push_back(0);
        return *this;
    }
    StoredBytes& Str(const std::string& text)
    {
        I32(static_cast<int32_t>(text.size()));
        Raw(text.data(), text.size());
        return Align();
    }
    StoredBytes& Reference(int32_t fileID) { return I32(fileID).I64(0); }
    StoredBytes& Raw(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + size);
        return *this;
    }

    dynamic_array<uint8_t> ToArray() const
    {
        dynamic_array<uint8_t> array(kMemDefault);
        array.assign(m_Bytes.data(), m_Bytes.data() + m_Bytes.size());
        return array;
    }
    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }

private:
    template<class T>
    StoredBytes& Value(T value)
    {
        uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (size_t i = 0; i < sizeof(T); ++i)
            m_Bytes.push_back(m_Swapped ? bytes[sizeof(T) - 1 - i] : bytes[i]);
        return *this;
    }

    bool m_Swapped;
    std::vector<uint8_t> m_Bytes;
};

inline std::vector<uint8_t> ToVector(const dynamic_array<uint8_t>& bytes)
{
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

inline std::string HexBytes(const std::vector<uint8_t>& bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : bytes)
    {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
        text += ' ';
    }
    return text;
}
