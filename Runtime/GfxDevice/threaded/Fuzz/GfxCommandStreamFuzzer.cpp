// Arbitrary sequences of device operations with arbitrary arguments (odd name lengths, texture
// binding counts, data blocks of any size) recorded by a device client into a display list and
// read back by its worker, against the same operations made on a device directly: the worker must
// carry out exactly the calls that were made, with the same arguments, whatever the fields'
// sizes and alignments.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/ThreadedDisplayList.h"
#include "Runtime/Testing/GfxDevice/RecordingGfxDevice.h"

namespace
{
int SwallowConsole(int, const char*, va_list) { return 0; }

GfxDevice* CreateRecordingDevice(int) { return ORLEN_NEW(RecordingGfxDevice, kMemGfxDevice)(kGfxRendererOpenGLES20); }

// Reads the fuzz bytes as operations and their arguments.
class OperationReader
{
public:
    OperationReader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    bool AtEnd() const { return m_Offset >= m_Size; }
    uint8_t Byte() { return m_Offset < m_Size ? m_Data[m_Offset++] : 0; }
    int32_t Int() { return int32_t(uint32_t(Byte()) | uint32_t(Byte()) << 8 | uint32_t(Byte()) << 16 | uint32_t(Byte()) << 24); }
    float Float() { return float(Int() % 1000) / 8.0f; }
    std::string Text()
    {
        std::string text;
        for (int length = Byte() % 24; length > 0; --length)
            text.push_back(char('a' + Byte() % 26));
        return text;
    }
    std::vector<uint8_t> Bytes(size_t limit)
    {
        std::vector<uint8_t> bytes(Byte() * 37u % (limit + 1));
        for (uint8_t& byte : bytes)
            byte = Byte();
        return bytes;
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Offset = 0;
};

// Operations the client records while serialising (it carries the others out at once).
void PlayOperations(GfxDevice& device, const uint8_t* data, size_t size)
{
    OperationReader in(data, size);
    while (!in.AtEnd())
    {
        switch (in.Byte() % 14)
        {
            case 0: device.SetViewport(RectInt(in.Int(), in.Int(), in.Int(), in.Int())); break;
            case 1: device.SetScissorRect(RectInt(in.Int(), in.Int(), in.Int(), in.Int())); break;
            case 2: device.Clear(uint32_t(in.Byte() & 7), ColorRGBAf(in.Float(), in.Float(), in.Float(), in.Float()), in.Float(), in.Int()); break;
            case 3: device.SetWireframe((in.Byte() & 1) != 0); break;
            case 4:
            {
                const std::string name = in.Text();
                device.SetTextureName(TextureID(in.Int()), name.c_str());
                break;
            }
            case 5:
            {
                std::vector<GfxTextureBinding> bindings(in.Byte() % 9);
                for (GfxTextureBinding& binding : bindings)
                    binding = GfxTextureBinding{in.Int(), in.Int(), TextureID(in.Int())};
                device.SetTextures(in.Byte() % 2, int(bindings.size()), bindings.data());
                break;
            }
            case 6:
            {
                Matrix4x4f matrix;
                for (int i = 0; i < 16; ++i)
                    matrix[i] = in.Float();
                device.SetWorldMatrix(matrix);
                break;
            }
            case 7: device.SetTextureParams(TextureID(in.Int()), in.Byte() % 5, in.Byte(), in.Byte(), in.Byte(), (in.Byte() & 1) != 0, in.Byte() % 2, in.Float()); break;
            case 8:
            {
                const std::vector<uint8_t> pixels = in.Bytes(4096);
                device.UploadTextureSubData2D(TextureID(in.Int()), pixels.data(), pixels.size(), in.Byte() % 4, in.Int(), in.Int(), in.Int(), in.Int(), in.Byte(), in.Byte() % 2);
                break;
            }
            case 9: device.SetGlobalDepthBias(in.Float(), in.Float()); break;
            case 10: device.ImmediateTexCoord(in.Byte() % 8, in.Float(), in.Float(), in.Float()); break;
            case 11: device.SetDeviceSetting(in.Int()); break;
            case 12: device.SetMirroredTransform((in.Byte() & 1) != 0); break;
            default: device.DrawNullGeometry(in.Byte() % 6, in.Int(), in.Int()); break;
        }
    }
}

bool IsLowerHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// The arguments with every pointer ("0x" and lower-case hex digits, or "null") replaced by "P".
std::string BlankPointers(const std::string& arguments)
{
    std::string blanked;
    blanked.reserve(arguments.size());
    for (size_t i = 0; i < arguments.size();)
    {
        if (arguments.compare(i, 2, "0x") == 0 && i + 2 < arguments.size() && IsLowerHexDigit(arguments[i + 2]))
        {
            for (i += 2; i < arguments.size() && IsLowerHexDigit(arguments[i]); ++i)
            {
            }
            blanked += 'P';
        }
        else if (arguments.compare(i, 4, "null") == 0)
        {
            i += 4;
            blanked += 'P';
        }
        else
            blanked += arguments[i++];
    }
    return blanked;
}

// The calls with every pointer argument blanked: arrays and data are read where they lie in the
// stream, so only their addresses differ.
std::vector<std::string> CallsOf(const RecordingGfxDevice& device)
{
    std::vector<std::string> calls;
    for (const RecordedGfxCall& call : device.Calls())
        calls.push_back(call.name + "(" + BlankPointers(call.arguments) + ")");
    return calls;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool initialised = [] {
        SetConsoleHook(&SwallowConsole);
        SetGLESDeviceCreator(&CreateRecordingDevice);
        return true;
    }();
    (void)initialised;

    RecordingGfxDevice direct(kGfxRendererOpenGLES20);
    PlayOperations(direct, data, size);

    GfxDeviceClient* client = static_cast<GfxDeviceClient*>(CreateClientGfxDevice(kGfxRendererOpenGLES20, 0));
    auto& real = *static_cast<RecordingGfxDevice*>(client->GetRealDevice());
    real.ClearCalls();
    client->BeginRecording();
    PlayOperations(*client, data, size);
    GfxDisplayList* list = nullptr;
    if (client->EndRecording(&list, nullptr))
        list->Release(kMemGfxDevice);
    const std::vector<std::string> replayed = CallsOf(real);
    ORLEN_DELETE(client, kMemGfxDevice);
    SetGfxThreadingMode(0);

    if (replayed != CallsOf(direct))
    {
        std::fprintf(stderr, "the replayed calls differ from the calls made\n");
        std::abort();
    }
    return 0;
}
