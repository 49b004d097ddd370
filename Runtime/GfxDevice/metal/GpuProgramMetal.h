#pragma once
#include <cstdint>
#include <string>
#include "Platform/Metal/Commands.h"
#include "Runtime/GfxDevice/Core/GpuProgram.h"

// A program compiled at run time from a "metal_vs" or "metal_fs" text: a Metal library whose entry
// point "xlatMtlMain" is kept. Failed when the text does not compile or has no entry point.
class GpuProgramMetal : public GpuProgram
{
public:
    enum Stage : int32_t { kStageVertex = 1, kStageFragment = 2 };

    // Never null; check IsSupported.
    static GpuProgramMetal* Create(const std::string& source);
    // Writes the stage's constants into the device's current constant block and binds its textures.
    void ApplyGpuProgram(const GpuProgramParameters& parameters, const uint8_t* values) override;

    Stage GetStage() const { return m_Stage; }
    const mtl::FunctionRef& GetFunction() const { return m_Function; }
    void SetFunction(mtl::FunctionRef function) { m_Function = std::move(function); }
    const std::string& GetLabel() const { return m_Label; }
    void SetLabel(std::string label) { m_Label = std::move(label); }
    void MarkFailed() { m_Failed = true; }

private:
    GpuProgramMetal() = default;
    std::string m_Label;
    mtl::FunctionRef m_Function;
    Stage m_Stage = kStageFragment;
};

// The source compiled by the Metal device; errors and warnings are printed with the source, line
// by line. The library may exist despite an error object (warnings).
mtl::LibraryRef NewMetalLibraryFromSource(const std::string& source);
// The library's function of that name becomes the program's; prints when there is none.
bool GetMetalFunction(GpuProgramMetal& program, const mtl::LibraryRef& library, const char* entryName);

// Every draw's constants come from a block in one of four shared 512 KiB buffers: a block holds the
// constants of every bound stage one after another, is fixed once drawn, and its copy becomes the
// next draw's block. A buffer slot is reused only after the frame that last took it has completed.
class ConstantBufferRing
{
public:
    static constexpr int kBufferCount = 4;
    static constexpr int32_t kBufferSize = 524288;
    static constexpr int kStageCount = 6;

    void NewFrame();
    void NextBuffer();
    // The current offset moves past the current block, which starts empty.
    void BeginBlocks();
    void SetBlockSize(int stage, int32_t size);
    void AlignBlocks();
    void Bind(int stage, mtl::RenderCommandEncoder& encoder) const;
    void CommitBlock();
    void Release();

    // The current block's bytes for a stage.
    uint8_t* GetStageData(int stage) const { return m_Contents + m_Offset + m_StageOffsets[stage]; }
    int32_t GetOffset() const { return m_Offset; }
    int32_t GetStageOffset(int stage) const { return m_StageOffsets[stage]; }
    int32_t GetBlockSize() const { return m_BlockSize; }
    int GetCurrentIndex() const { return m_CurrentIndex; }
    const mtl::BufferRef& GetBuffer(int index) const { return m_Buffers[index]; }
    // Tests place the block where its edge cases lie.
    void SetOffsetForTests(int32_t offset) { m_Offset = offset; }

private:
    int32_t m_Offset = 0;
    int32_t m_StageOffsets[kStageCount] = {};
    int32_t m_BlockSize = 0;
    mtl::BufferRef m_Buffers[kBufferCount];
    uint8_t* m_Contents = nullptr;
    int m_CurrentIndex = kBufferCount - 1; // the first NextBuffer takes slot 0
    uint32_t m_BufferFrames[kBufferCount] = {};
};
