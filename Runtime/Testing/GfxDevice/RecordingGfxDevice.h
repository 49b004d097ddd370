#pragma once
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Testing/GfxDevice/NullGfxDevice.h"

// One call made on the recording device: the operation's name and its arguments as text, in the
// form "0, 0, 64, 64" (numbers, "true"/"false", "null" or a pointer, quoted strings, braced
// records).
struct RecordedGfxCall
{
    std::string name;
    std::string arguments;
};

namespace gfxrecording
{
inline void AppendFormattedArgument(std::string& out, const ColorRGBAf& c) { out += Format("(%g, %g, %g, %g)", c.r, c.g, c.b, c.a); }
inline void AppendFormattedArgument(std::string& out, const RectInt& r) { out += Format("(%d, %d, %d, %d)", r.x, r.y, r.width, r.height); }
inline void AppendFormattedArgument(std::string& out, const Matrix4x4f& m)
{
    out += "[";
    for (int i = 0; i < 16; ++i)
        out += Format(i == 0 ? "%g" : " %g", m[i]);
    out += "]";
}
inline void AppendFormattedArgument(std::string& out, const std::string& s) { out += "\"" + s + "\""; }
inline void AppendFormattedArgument(std::string& out, const char* s) { out += s != nullptr ? "\"" + std::string(s) + "\"" : "null"; }
inline void AppendFormattedArgument(std::string& out, char* s) { AppendFormattedArgument(out, static_cast<const char*>(s)); }
inline void AppendFormattedArgument(std::string& out, const RenderTargetSetup& setup)
{
    out += Format("{colors %d, mip %d, face %d}", setup.colorCount, setup.mipLevel, setup.cubeFace);
}

template<class T>
void AppendFormattedArgument(std::string& out, const T& value)
{
    using Plain = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<Plain, bool>)
        out += value ? "true" : "false";
    else if constexpr (std::is_floating_point_v<Plain>)
        out += Format("%g", static_cast<double>(value));
    else if constexpr (std::is_enum_v<Plain>)
        out += std::to_string(static_cast<long long>(value));
    else if constexpr (std::is_integral_v<Plain> && std::is_signed_v<Plain>)
        out += std::to_string(static_cast<long long>(value));
    else if constexpr (std::is_integral_v<Plain>)
        out += std::to_string(static_cast<unsigned long long>(value));
    else if constexpr (std::is_pointer_v<Plain> || std::is_member_pointer_v<Plain> || std::is_null_pointer_v<Plain>)
        out += value == nullptr ? "null" : Format("%p", reinterpret_cast<const void*>(value));
    else
        out += "{...}";
}

template<class... Arguments>
std::string FormatArguments(const Arguments&... arguments)
{
    std::string out;
    bool first = true;
    ((out += first ? "" : ", ", first = false, AppendFormattedArgument(out, arguments)), ...);
    return out;
}
}

// The null device that records every operation called on it, with its arguments, before doing what
// the null device does (so calls that the base makes on the device, such as SetWorldMatrix from
// SetWorldMatrixAndType, are recorded too, after the call that made them).
class RecordingGfxDevice : public NullGfxDevice
{
public:
    using NullGfxDevice::NullGfxDevice;

    const std::vector<RecordedGfxCall>& Calls() const { return m_Calls; }
    std::vector<std::string> CallNames() const;
    int Count(const std::string& name) const;
    void ClearCalls()
    {
        std::lock_guard<std::mutex> lock(m_CallsLock);
        m_Calls.clear();
    }
    // Recording is on from construction; while off, calls still act but leave no record.
    void SetRecording(bool recording) { m_RecordingCalls = recording; }

    // The dynamic buffer's chunks as released, with their bytes, indices and draws.
    const std::vector<RecordedDynamicChunk>& DynamicChunks() const { return m_ChunkLog.chunks; }
    void ClearDynamicChunks() { m_ChunkLog.chunks.clear(); }
    // The n-th chunk request from now on (1 = the next) is refused; 0 refuses none.
    void FailDynamicChunkRequest(int n)
    {
        m_ChunkLog.failRequest = n == 0 ? 0 : m_ChunkLog.requests + n;
    }

#define ORLEN_GFX_RECORD_OPERATION(kind, result, name, parameters, arguments) \
    result name parameters override                                            \
    {                                                                          \
        Record(#name, gfxrecording::FormatArguments arguments);                \
        return NullGfxDevice::name arguments;                                  \
    }
    ORLEN_GFX_DEVICE_OPERATIONS(ORLEN_GFX_RECORD_OPERATION)
#undef ORLEN_GFX_RECORD_OPERATION

protected:
    DynamicChunkLog* GetDynamicChunkLog() override { return &m_ChunkLog; }

private:
    // A threaded device client calls the device from its worker and, for a few queries, from the
    // main thread: the log takes both. Read it once the worker has caught up.
    mutable std::mutex m_CallsLock;
    std::vector<RecordedGfxCall> m_Calls;
    DynamicChunkLog m_ChunkLog;
    bool m_RecordingCalls = true;

    void Record(const char* name, std::string arguments)
    {
        if (!m_RecordingCalls)
            return;
        std::lock_guard<std::mutex> lock(m_CallsLock);
        m_Calls.push_back({name, std::move(arguments)});
    }
};
