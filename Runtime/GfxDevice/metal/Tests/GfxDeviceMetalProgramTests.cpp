/*
 * Covers program creation and destruction, the placement of blocks in the constant ring, and the
 * conversion of packed floats into typed constants. SetShadersThreadable lays out a ring block for
 * the bound stages and fills it from the values passed with them; the tests read the bytes back
 * through GetStageData. Tests that bind programs run between BeginFrame and EndFrame and destroy
 * the programs themselves, since ProgramPair holds raw pointers.
 */
#include <cstring>
#include "Runtime/Core/Foundation/Color/HalfFloat.h"
#include "Runtime/GfxDevice/metal/Tests/MetalDeviceTestContext.h"

TEST_F(MetalDeviceTest, ProgramsTakeTheirStageFromThePrefixAndReportCompileErrorsWithTheSource)
{
    CreateGpuProgramOutput output;
    GpuProgram* vertex = m_Device->CreateGpuProgram("metal_vs\nvertex float4 xlatMtlMain() { return 0; }\n", output);
    ASSERT_NE(vertex, nullptr);
    EXPECT_TRUE(vertex->IsSupported());
    EXPECT_EQ(static_cast<GpuProgramMetal*>(vertex)->GetStage(), GpuProgramMetal::kStageVertex);
    EXPECT_EQ(vertex->GetProgramType(), 1);

    LogCapture log;
    GpuProgram* broken = m_Device->CreateGpuProgram("metal_fs\nfragment half4 xlatMtlMain() {\n#error no such type\n}\n", output);
    ASSERT_NE(broken, nullptr) << "never null";
    EXPECT_FALSE(broken->IsSupported());
    EXPECT_EQ(static_cast<GpuProgramMetal*>(broken)->GetStage(), GpuProgramMetal::kStageFragment);
    EXPECT_EQ(log.Console(), "Compilation failed: \nprogram_source:2: error: #error no such type\n\n\n"
                             "fragment half4 xlatMtlMain() {\n#error no such type\n}\n");

    log.Clear();
    // This source compiles, so the log holds just the entry point message. The program object
    // still exists and must be destroyed like the others.
    GpuProgram* noEntry = m_Device->CreateGpuProgram("metal_fs\nfragment half4 other() { return 1; }\n", output);
    EXPECT_FALSE(noEntry->IsSupported());
    EXPECT_EQ(log.Console(), "Metal: Failed to get shader entry point 'xlatMtlMain'\n");

    // Any other prefix is a fragment program; the first nine characters are always skipped.
    GpuProgram* other = GpuProgramMetal::Create("metal_xx\nfragment half4 xlatMtlMain() { return 1; }\n");
    EXPECT_TRUE(other->IsSupported());
    EXPECT_EQ(static_cast<GpuProgramMetal*>(other)->GetStage(), GpuProgramMetal::kStageFragment);
    for (GpuProgram* program : {vertex, broken, noEntry, other})
        m_Device->DestroyGpuProgram(program);
}

TEST_F(MetalDeviceTest, DestroyingABoundProgramClearsItsStage)
{
    BeginFrame();
    std::unique_ptr<ProgramPair> programs = MakePrograms();
    ShaderStagePrograms stages = programs->Stages();
    m_Device->SetShadersThreadable(stages, nullptr);
    EXPECT_TRUE(m_Device->IsShaderActive(kShaderVertex));
    // Destroying has to unbind the program, or the stage would keep a pointer to a dead object.
    // Both programs are destroyed by hand here, so DestroyPrograms must not follow.
    m_Device->DestroyGpuProgram(programs->vertex);
    EXPECT_FALSE(m_Device->IsShaderActive(kShaderVertex));
    EXPECT_TRUE(m_Device->IsShaderActive(kShaderFragment));
    m_Device->DestroyGpuProgram(programs->fragment);
    m_Device->DestroyGpuProgram(nullptr);
    EndFrame();
}

TEST_F(MetalDeviceTest, StagesShareOneBlockOfTheConstantRing)
{
    BeginFrame();
    std::unique_ptr<ProgramPair> programs = MakePrograms(100, 60);
    ShaderStagePrograms stages = programs->Stages();
    m_Device->SetShadersThreadable(stages, nullptr);
    ConstantBufferRing& ring = m_Device->GetConstantBuffers();
    // The stages lie end to end, vertex in bytes 0 to 99 and fragment in 100 to 159. The total of
    // 160 is then padded to 192.
    EXPECT_EQ(ring.GetStageOffset(kShaderVertex), 0);
    EXPECT_EQ(ring.GetStageOffset(kShaderFragment), 100);
    EXPECT_EQ(ring.GetBlockSize(), 192);

    // A block that ends exactly at the end of the buffer moves to the next buffer's start.
    const int first = ring.GetCurrentIndex();
    // A buffer holds 524288 bytes, and 524096 + 192 lands exactly on that end. The fill spans both
    // stages, and byte 191 shows that the padding moves with the data.
    ring.SetOffsetForTests(524096);
    std::memset(ring.GetStageData(kShaderVertex), 0x5A, 192);
    ring.CommitBlock();
    EXPECT_EQ(ring.GetCurrentIndex(), (first + 1) % 4);
    EXPECT_EQ(ring.GetOffset(), 0);
    EXPECT_EQ(ring.GetStageData(kShaderVertex)[191], 0x5A);
    // One that leaves room for another is copied behind itself.
    ring.SetOffsetForTests(523904);
    // 523904 + 192 = 524096, and one more block of 192 still fits from there, so the offset
    // advances instead of returning to 0.
    ring.CommitBlock();
    EXPECT_EQ(ring.GetOffset(), 524096);
    DestroyPrograms(*programs);
    EndFrame();
}

TEST_F(MetalDeviceTest, ARingSlotWhoseFrameHasNotCompletedIsReplacedByANewBuffer)
{
    ConstantBufferRing& ring = m_Device->GetConstantBuffers();
    MetalContext& context = GetMetalContext();
    // Frames 1 to 4 take the slots in turn (construction took slot 0 in frame 0); none completes.
    context.completedFrame = 0;
    for (uint32_t frame = 1; frame <= 4; ++frame)
    {
        context.frameCounter = frame;
        ring.NextBuffer();
    }
    EXPECT_EQ(ring.GetCurrentIndex(), 0);
    const mtl::Buffer* before = ring.GetBuffer(1).get();
    context.frameCounter = 5;
    // The fifth step returns to slot 1, taken in frame 1, while the last completed frame is 0.
    // Writing into that buffer could change constants the GPU has yet to read.
    ring.NextBuffer();
    EXPECT_EQ(ring.GetCurrentIndex(), 1);
    EXPECT_NE(ring.GetBuffer(1).get(), before) << "frame 1 may still be reading it";
    EXPECT_EQ(ring.GetBuffer(1)->GetLength(), 524288u);
    EXPECT_EQ(ring.GetBuffer(1)->GetLabel(), "ConstBuffer_5");
    // Once the frames have completed the slot is reused.
    context.completedFrame = 5;
    const mtl::Buffer* reused = ring.GetBuffer(1).get();
    // Four steps from slot 1 pass 2, 3 and 0 and end on 1 again; no slot was taken later than
    // completed frame 5.
    for (int i = 0; i < 4; ++i)
        ring.NextBuffer();
    EXPECT_EQ(ring.GetBuffer(1).get(), reused);
}

TEST_F(MetalDeviceTest, ConstantsAreWrittenInTheirDataTypes)
{
    BeginFrame();
    std::unique_ptr<ProgramPair> programs = MakePrograms(0, 64);
    GpuProgramParameters& parameters = programs->fragmentParameters;
    parameters.AddVectorParam(0, 2, 4, "_Bools", 0, nullptr);
    parameters.AddVectorParam(16, 3, 2, "_Halves", 0, nullptr);
    parameters.AddVectorParam(32, 1, 2, "_Ints", 0, nullptr);
    parameters.Finalize();
    // The packed values: three vectors of four floats, no textures.
    const float values[12] = {1.5f, 0.0f, -2.0f, 0.0f, 1.0f, -0.5f, 0.0f, 0.0f, 2.9f, -3.7f, 0.0f, 0.0f};
    const uint8_t* stageValues[kShaderStageCount] = {};
    // The finalised order is by name ID; the packed values follow it.
    std::vector<float> ordered;
    for (const GpuProgramParameters::ValueParameter& value : parameters.GetConstantBuffers()[0].values)
    {
        // The vectors are 16 bytes apart, so gpuIndex 32 gives source 2, the four floats starting
        // at values[8].
        const int source = value.gpuIndex / 16;
        ordered.insert(ordered.end(), values + 4 * source, values + 4 * source + 4);
    }
    stageValues[kShaderFragment] = reinterpret_cast<const uint8_t*>(ordered.data());
    ShaderStagePrograms stages = programs->Stages();
    m_Device->SetShadersThreadable(stages, stageValues);
    const uint8_t* block = m_Device->GetConstantBuffers().GetStageData(kShaderFragment);
    // Bools take one byte per component, and a nonzero float becomes 1: 1.5 and -2.0 both do.
    EXPECT_EQ(block[0], 1);
    EXPECT_EQ(block[1], 0);
    EXPECT_EQ(block[2], 1);
    EXPECT_EQ(block[3], 0);
    uint16_t halves[2];
    std::memcpy(halves, block + 16, 4);
    EXPECT_EQ(halves[0], 0x3C00);
    EXPECT_EQ(halves[1], 0xB800);
    int32_t ints[2];
    std::memcpy(ints, block + 32, 8);
    // Conversion truncates towards zero; rounding would have given 3 and -4.
    EXPECT_EQ(ints[0], 2);
    EXPECT_EQ(ints[1], -3);
    DestroyPrograms(*programs);
    EndFrame();
}
