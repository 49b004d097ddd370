#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class ApiLayerGLES;

// One GL uniform buffer per distinct block (name identifier and size) with its CPU copy: values
// are written into the copy, and before a draw every changed copy is uploaded once and every
// block bound at the index its program reported.
class UniformBufferPoolGLES
{
public:
    struct Entry
    {
        uint8_t* data = nullptr;
        uint32_t buffer = 0;
        int16_t bindingIndex = -1;
        bool dirty = false;
    };

    UniformBufferPoolGLES() = default;
    ~UniformBufferPoolGLES() = default; // Clear runs with the device, while GL is still there
    UniformBufferPoolGLES(const UniformBufferPoolGLES&) = delete;
    UniformBufferPoolGLES& operator=(const UniformBufferPoolGLES&) = delete;

    static uint32_t MakeKey(int nameID, int size) { return static_cast<uint32_t>(nameID & 0xFFFF) | (static_cast<uint32_t>(size) << 16); }
    void AddBuffer(ApiLayerGLES& api, int nameID, int size);
    // -1 when unknown; a binding index >= 0 is stored in the entry.
    int FindBuffer(int nameID, int bindingIndex, int size);
    void SetData(int entry, int offset, const void* source, int byteCount);
    void UploadAndBind(ApiLayerGLES& api);
    void Clear(ApiLayerGLES& api);
    // After a context loss: the old names belong to nobody now (deleting them could delete what the
    // new context gave the same names), so each block gets a new buffer and uploads in full.
    void ForgetNamesAfterContextLoss(ApiLayerGLES& api);

    size_t GetCount() const { return m_Keys.size(); }
    const Entry& GetEntry(int index) const { return m_Entries[static_cast<size_t>(index)]; }

private:
    std::vector<uint32_t> m_Keys;
    std::vector<Entry> m_Entries;
    uint32_t m_Reserved[16] = {};
};
