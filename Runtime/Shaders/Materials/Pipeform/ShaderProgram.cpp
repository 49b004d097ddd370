/*
 * Picks, for a wanted set of shader keywords, the variant of a program that suits it best,
 * compiles it on first use and remembers the answer. A Program keeps its sub-programs and their
 * keyword sets in two arrays with matching indices. GetMatchingSubProgram tries the last answer,
 * then the hash cache, and only then scores the sets that are not excluded. A variant the device
 * cannot use is excluded and reported as kMatchFailed, so that the caller asks again. Changes to
 * variants or exclusions raise one counter shared by all programs, which tells holders of an
 * earlier choice that it may be out of date.
 */
#include "Runtime/Shaders/Materials/Pipeform/ShaderProgram.h"
#include <atomic>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GpuProgram.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderKeywords.h"

namespace
{
// The keywords of the shadow variants.
constexpr int kShadowKeywordIndices[] = {ShaderKeyword::kShadowsDepth, ShaderKeyword::kShadowsScreen, ShaderKeyword::kShadowsCube};
std::atomic<uint32_t> s_VariantChoiceGeneration{1};

// Relaxed order keeps the count exact across threads but orders no other memory: a thread that
// sees the new value cannot conclude that it also sees the changed variants.
void ChangeVariantChoices() { s_VariantChoiceGeneration.fetch_add(1, std::memory_order_relaxed); }

ShaderKeywordSet CacheEmptyKey()
{
    // dense_hash_map marks its free buckets with this key, so a wanted set must never equal it:
    // every bit of the first word on, the second word zero.
    ShaderKeywordSet key;
    key.words[0] = ~uint64_t(0);
    key.words[1] = 0;
    return key;
}

bool IsRunningOnNullDevice()
{
    // No device counts as the null renderer. The callers then keep variants that report themselves
    // unusable instead of excluding them.
    GfxDevice* device = GetGfxDeviceUnchecked();
    return device == nullptr || device->GetRenderer() == kGfxRendererNull;
}

int CountCommonKeywords(const ShaderKeywordSet& a, const ShaderKeywordSet& b)
{
    return __builtin_popcountll(a.words[0] & b.words[0]) + __builtin_popcountll(a.words[1] & b.words[1]);
}

int CountKeywordsMissingFrom(const ShaderKeywordSet& set, const ShaderKeywordSet& wanted)
{
    // Counts the keywords that are on in the set but off in the wanted one.
    return __builtin_popcountll(set.words[0] & ~wanted.words[0]) + __builtin_popcountll(set.words[1] & ~wanted.words[1]);
}
}

namespace Pipeform
{
bool HasShadowKeywords(const ShaderKeywordSet& set)
{
    for (int index : kShadowKeywordIndices)
        if (set.IsEnabled(index))
            return true;
    return false;
}

bool ContainsKeywordSet(const dynamic_array<ShaderKeywordSet>& sets, const ShaderKeywordSet& set)
{
    for (const ShaderKeywordSet& listed : sets)
        if (listed == set)
            return true;
    return false;
}

void AddKeywordSetOnce(dynamic_array<ShaderKeywordSet>& sets, const ShaderKeywordSet& set)
{
    if (!ContainsKeywordSet(sets, set))
        sets.push_back(set);
}

SubProgram::SubProgram(const std::string& source, const std::string& shaderName)
    : m_Parameters(ORLEN_NEW(GpuProgramParameters, kMemShader)()), m_Source(source), m_ShaderName(shaderName)
{
}

SubProgram::~SubProgram()
{
    delete m_GpuProgram;
    ORLEN_DELETE(m_Parameters, kMemShader);
}

void SubProgram::Free() { ORLEN_DELETE(this, kMemShader); }

void DestroySubProgram(SubProgram* subProgram)
{
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->DestroySubProgram(subProgram);
    else if (subProgram != nullptr)
        subProgram->Free();
}

void SubProgram::Compile()
{
    // After a failed creation the program is still null and the text still held, so the next call
    // tries again.
    if (m_GpuProgram != nullptr)
        return;
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr)
        return;
    CreateGpuProgramOutput output;
    output.name = m_ShaderName.c_str();
    m_GpuProgram = device->CreateGpuProgram(m_Source, output);
    if (m_GpuProgram != nullptr)
        device->SetGpuProgramName(m_GpuProgram, m_ShaderName.c_str());
    if (output.parameters != nullptr)
    {
        // The parameters made in the constructor are owned here and go before the device's take
        // their place. A reference taken from GetParameters before the first compile is dead
        // afterwards.
        ORLEN_DELETE(m_Parameters, kMemShader);
        m_Parameters = output.ReleaseParameters();
    }
    if (output.channels != nullptr)
        m_Channels = *output.channels;
    // The swap gives the text's buffer back, which clear() need not do.
    if (m_GpuProgram != nullptr)
        std::string().swap(m_Source);
}

bool SubProgram::IsGpuProgramUnusable() const
{
    // A variant that was never compiled counts as unusable too, so callers compile it or test
    // GetGpuProgram first.
    return m_GpuProgram == nullptr || m_MarkedUnusable || !m_GpuProgram->IsSupported();
}

size_t KeywordSetCacheHash::operator()(const ShaderKeywordSet& set) const
{
    // Sets that differ only in the second word get the same hash; the map still tells them apart
    // by comparing whole keys.
    uint64_t x = set.words[0];
    x = x + (x << 12) + 0x7ED55D16u;
    x = x ^ (x >> 19) ^ 0xC761C23Cu;
    x = x * 33 + 0x165667B1u;
    return static_cast<size_t>(x);
}

Program::Program(int stage)
    : m_SubPrograms(kMemDynamicArray), m_KeywordSets(kMemShader), m_Stage(stage), m_ExcludedKeywordSets(kMemShader)
{
    m_Cache.set_empty_key(CacheEmptyKey());
}

Program::~Program()
{
    for (SubProgram* subProgram : m_SubPrograms)
        DestroySubProgram(subProgram);
}

uint32_t GetVariantChoiceGeneration() { return s_VariantChoiceGeneration.load(std::memory_order_relaxed); }

void Program::ExcludeKeywordSet(const ShaderKeywordSet& set)
{
    AddKeywordSetOnce(m_ExcludedKeywordSets, set);
    m_NeedsPruning = true;
    ChangeVariantChoices();
}

void Program::AddSubProgram(SubProgram* subProgram)
{
    m_NeedsPruning = true;
    ChangeVariantChoices();
    // A variant without a device program is kept, as it may simply not be compiled yet. Only one
    // that has a program and is unusable goes, and the caller's pointer is dead after that.
    if (subProgram->GetGpuProgram() != nullptr && subProgram->IsGpuProgramUnusable() && !IsRunningOnNullDevice())
    {
        m_ExcludedKeywordSets.push_back(subProgram->GetKeywords());
        DestroySubProgram(subProgram);
        return;
    }
    // Both arrays grow together: index i must name the same variant in each.
    m_SubPrograms.push_back(subProgram);
    m_KeywordSets.push_back(subProgram->GetKeywords());
    if (HasShadowKeywords(subProgram->GetKeywords()))
        m_HasShadowVariants = true;
}

int Program::FindBestSubProgram(const ShaderKeywordSet& wanted, const dynamic_array<ShaderKeywordSet>& sets,
                                const dynamic_array<ShaderKeywordSet>& excluded)
{
    int best = -1;
    int bestScore = 0;
    for (size_t i = 0; i < sets.size(); ++i)
    {
        if (ContainsKeywordSet(excluded, sets[i]))
            continue;
        // One keyword too many costs 16, one in common earns 1. With A and B wanted, a variant
        // with A scores 1, one with none 0, and one with A, B and C 2 - 16 = -14.
        const int score = CountCommonKeywords(sets[i], wanted) - 16 * CountKeywordsMissingFrom(sets[i], wanted);
        // The first candidate is taken whatever its score, so a negative one can still win when
        // nothing better exists. On a tie the earlier index stays.
        if (best == -1 || score > bestScore)
        {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    return best;
}

SubProgram* Program::GetMatchingSubProgram(const ShaderKeywordSet& wanted, ShaderKeywordSet& matched, int& status)
{
    status = kMatchOK;
    matched = wanted;
    // With no variants and the builder value still -1, null is returned without being cached.
    if (m_BuilderValue == -1 && m_SubPrograms.empty())
        return nullptr;
    if (m_HasLastAnswer && m_LastWanted == wanted)
    {
        if (m_LastFound != nullptr)
            matched = m_LastFound->GetKeywords();
        return m_LastFound;
    }
    auto cached = m_Cache.find(wanted);
    if (cached != m_Cache.end())
    {
        RememberLastAnswer(wanted, cached->second);
        if (cached->second != nullptr)
            matched = cached->second->GetKeywords();
        return cached->second;
    }
    const int index = FindBestSubProgram(wanted, m_KeywordSets, m_ExcludedKeywordSets);
    SubProgram* found = index >= 0 ? m_SubPrograms[static_cast<size_t>(index)] : nullptr;
    if (found != nullptr)
    {
        matched = found->GetKeywords();
        found->Compile();
        if (found->IsGpuProgramUnusable() && !IsRunningOnNullDevice())
        {
            // The failed answer is not cached, so the next request for the same set scores the
            // variants that remain.
            AddKeywordSetOnce(m_ExcludedKeywordSets, wanted);
            AddKeywordSetOnce(m_ExcludedKeywordSets, matched);
            status = kMatchFailed;
            m_NeedsPruning = true;
            ChangeVariantChoices();
            return found;
        }
    }
    // Null is cached as well: a set that no variant can serve is not scored again until the cache
    // is reset.
    m_Cache[wanted] = found;
    RememberLastAnswer(wanted, found);
    return found;
}

void Program::RemoveSubPrograms(const dynamic_array<ShaderKeywordSet>& sets)
{
    // The cache and the last answer hold plain pointers to sub-programs, so they are emptied
    // before any of those is destroyed.
    ResetCache();
    for (size_t i = 0; i < m_SubPrograms.size();)
    {
        if (!ContainsKeywordSet(sets, m_KeywordSets[i]))
        {
            ++i;
            continue;
        }
        DestroySubProgram(m_SubPrograms[i]);
        // The last entry fills the gap in both arrays and i stays put, so that the moved entry is
        // tested next. The order of variants, which decides ties in scoring, can change here.
        m_SubPrograms[i] = m_SubPrograms.back();
        m_KeywordSets[i] = m_KeywordSets.back();
        m_SubPrograms.pop_back();
        m_KeywordSets.pop_back();
    }
    UpdateShadowVariantFlag();
}

void Program::UpdateShadowVariantFlag()
{
    // Recomputed from nothing, since removal may have taken the last shadow variant; AddSubProgram
    // only ever sets the flag.
    m_HasShadowVariants = false;
    for (const ShaderKeywordSet& set : m_KeywordSets)
        if (HasShadowKeywords(set))
            m_HasShadowVariants = true;
}

void Program::RememberLastAnswer(const ShaderKeywordSet& wanted, SubProgram* found)
{
    m_LastWanted = wanted;
    m_LastFound = found;
    m_HasLastAnswer = true;
}

void Program::ResetCache()
{
    ChangeVariantChoices();
    // Clearing keeps the empty key set in the constructor. No deleted key is set, so single
    // entries cannot be erased from this map.
    m_Cache.clear();
    m_HasLastAnswer = false;
    m_LastFound = nullptr;
}

void ReleaseProgram(Program* program)
{
    if (program != nullptr)
        program->Release(kMemShader);
}
}
