#pragma once
#include <cstdint>
#include <string>
#include <sparsehash/dense_hash_map>
#include "Runtime/Core/Foundation/Containers/ThreadSharedObject.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/Core/ChannelBindingMap.h"
#include "Runtime/GfxDevice/Core/GpuProgramParameters.h"
#include "Runtime/GfxDevice/Core/SubProgram.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderKeywords.h"

class GpuProgram;
class Shader;

namespace Pipeform
{
class Pass;

// Hands the sub-program to the current device, which destroys its program and frees it; without a
// device it is freed here.
void DestroySubProgram(SubProgram* subProgram);

// Keyword sets whose variants are known to keep the shadow flag of a program.
bool HasShadowKeywords(const ShaderKeywordSet& set);
bool ContainsKeywordSet(const dynamic_array<ShaderKeywordSet>& sets, const ShaderKeywordSet& set);
// Appends the set unless it is listed already.
void AddKeywordSetOnce(dynamic_array<ShaderKeywordSet>& sets, const ShaderKeywordSet& set);

// One compiled variant of a program: its text until compiled, then the device's program. The
// device destroys it (DestroySubProgram below), with its program, where the device runs.
class SubProgram : public ::SubProgram
{
public:
    SubProgram(const std::string& source, const std::string& shaderName);
    // Deletes a program still held: only a record no device destroyed holds one.
    ~SubProgram() override;
    void Free() override;

    // Creates the device program on first use; the text is dropped once it exists.
    void Compile();
    // Missing, or reported unusable by the device.
    bool IsGpuProgramUnusable() const;
    void MarkGpuProgramUnusable() { m_MarkedUnusable = true; }

    GpuProgramParameters& GetParameters() { return *m_Parameters; }
    const GpuProgramParameters& GetParameters() const { return *m_Parameters; }
    ChannelBindingMap& GetChannels() { return m_Channels; }
    const ChannelBindingMap& GetChannels() const { return m_Channels; }
    const ShaderKeywordSet& GetKeywords() const { return m_Keywords; }
    void SetKeywords(const ShaderKeywordSet& keywords) { m_Keywords = keywords; }
    const std::string& GetSource() const { return m_Source; }
    const std::string& GetShaderName() const { return m_ShaderName; }

private:
    GpuProgramParameters* m_Parameters;
    ChannelBindingMap m_Channels;
    ShaderKeywordSet m_Keywords;
    std::string m_Source;
    std::string m_ShaderName;
    bool m_MarkedUnusable = false;
};

// The hash of a wanted keyword set in the variant cache: the first word only.
struct KeywordSetCacheHash
{
    size_t operator()(const ShaderKeywordSet& set) const;
};

// The variants of one stage of a pass, chosen per wanted keyword set and cached.
class Program : public ThreadSharedObject
{
public:
    enum MatchStatus
    {
        kMatchOK = 0,
        kMatchFailed = 2, // the chosen variant cannot run here: excluded, choose again
    };

    explicit Program(int stage);
    ~Program() override;

    // Takes ownership; an unusable compiled variant is dropped at once (excluded by its set).
    void AddSubProgram(SubProgram* subProgram);
    static int FindBestSubProgram(const ShaderKeywordSet& wanted, const dynamic_array<ShaderKeywordSet>& sets,
                                  const dynamic_array<ShaderKeywordSet>& excluded);
    SubProgram* GetMatchingSubProgram(const ShaderKeywordSet& wanted, ShaderKeywordSet& matched, int& status);
    void RemoveSubPrograms(const dynamic_array<ShaderKeywordSet>& sets);
    void UpdateShadowVariantFlag();
    // Stops offering the variant of the set (a stage of the same pass failed with it).
    void ExcludeKeywordSet(const ShaderKeywordSet& set);

    bool IsUsable() const { return m_NeedsPruning && !m_SubPrograms.empty(); }
    int GetStage() const { return m_Stage; }
    int GetBuilderValue() const { return m_BuilderValue; }
    void SetBuilderValue(int value) { m_BuilderValue = value; }
    bool HasShadowVariants() const { return m_HasShadowVariants; }
    size_t GetSubProgramCount() const { return m_SubPrograms.size(); }
    SubProgram* GetSubProgram(size_t index) const { return m_SubPrograms[index]; }
    const dynamic_array<ShaderKeywordSet>& GetKeywordSets() const { return m_KeywordSets; }
    const dynamic_array<ShaderKeywordSet>& GetExcludedKeywordSets() const { return m_ExcludedKeywordSets; }

private:
    void RememberLastAnswer(const ShaderKeywordSet& wanted, SubProgram* found);
    void ResetCache();

    dynamic_array<SubProgram*> m_SubPrograms;
    dynamic_array<ShaderKeywordSet> m_KeywordSets;
    google::dense_hash_map<ShaderKeywordSet, SubProgram*, KeywordSetCacheHash> m_Cache;
    // The last answer of the cache: draws of one material ask the same set again and again.
    ShaderKeywordSet m_LastWanted;
    SubProgram* m_LastFound = nullptr;
    bool m_HasLastAnswer = false;
    int m_BuilderValue = -1;
    int m_Stage;
    dynamic_array<ShaderKeywordSet> m_ExcludedKeywordSets;
    bool m_NeedsPruning = false;
    bool m_HasShadowVariants = false;
};

// Grows whenever a program's variants or exclusions change: a pass's remembered choice is good
// while it keeps the value the choice was made at.
uint32_t GetVariantChoiceGeneration();

// Programs are shared between passes; the last reference destroys them.
void ReleaseProgram(Program* program);
}
