#pragma once
#include <cstdint>
#include <string>
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferSlots.h"
#include "Runtime/Core/ObjectModel/TextAssets/TextAsset.h"

class ChannelBindingMap;

// The hide flags of the engine's own built-in objects (the default and error materials, the
// built-in shaders the script mapper prefers).
inline constexpr uint32_t kHiddenEngineObjectFlags = 61;
namespace Pipeform
{
class ParsedShader;
class Pass;
class PropertySheet;
}

// A shader asset: its source text and, once parsed, its runtime form. A shader whose text cannot
// run here uses the error shader's runtime form, which no shader owns.
class Shader : public TextAsset
{
    ORLEN_DECLARE_OBJECT_CLASS(Shader, TextAsset, false)
public:
    Shader(MemoryLabel label, ObjectCreationMode mode);
    ~Shader() override;

    // After the text asset's fields: "m_Dependencies" (PPtr<Shader> list), "m_ShaderIsBaked".
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    void CleanupBeforeDestroy() override;
    void AwakeAfterLoad(int awakeMode) override;
    void AwakeAfterLoadThreaded() override;
    // The name the text declares.
    const char* GetName() const override { return m_ParsedName.c_str(); }
    bool SetTextAndParse(const std::string& text) override;
    const LabelledString& GetDeclaredName() const override { return m_ParsedName; }

    void Parse(const char* text, size_t length);
    void PostLoadSetup();

    Pipeform::ParsedShader* GetParsedShader() const { return m_ParsedShader; }
    bool IsSupported() const;
    int GetActiveSubShaderIndex() const;
    int FindSubShaderWithTag(int32_t tagName, int32_t tagValue) const;
    // Null when the sub-shader casts no shadows; else its own shadow caster, or the shader's.
    Pipeform::Pass* GetShadowCasterPass(int subShaderIndex, int& passIndex) const;
    Pipeform::Pass* GetShadowCasterPass() const { return m_ShadowCasterPass; }
    bool IsBatchingDisabled(float lodFade) const;
    // A copy of the default properties; the caller owns its one reference.
    Pipeform::PropertySheet* MakeProperties(MemoryLabel label) const;
    bool IsParsePending() const { return m_ParsePending; }
    dynamic_array<int>& GetDependencies() { return m_Dependencies; }
    bool IsBaked() const { return m_ShaderIsBaked; }
    void SetBaked(bool baked) { m_ShaderIsBaked = baked; }

    // The built-in error shader ("Internal-ErrorShader.shader"), loaded on first request; null when
    // the resource is missing, which is then not looked up again until the shader state is released.
    static Shader* GetErrorShader();
    // Makes a shader loaded elsewhere the error shader (graphics start-up, tests).
    static void SetErrorShader(Shader* shader);
    static Pipeform::ParsedShader* GetSharedErrorParsedShader();
    // Grows with every shader destroyed: a pointer resolved while it had a value stays valid
    // as long as it keeps it.
    static uint32_t GetDestroyedShaderCount();
    // The built-in clear shader ("Internal-Clear.shader"), loaded on first request; null when missing
    // (looked up once, as the error shader is).
    static Shader* GetClearShader();
    // Makes a shader loaded elsewhere the clear shader (tests).
    static void SetClearShader(Shader* shader);
    static int GetGlobalMaximumLOD();
    static void SetGlobalMaximumLOD(int lod);
    static void QueueForErrorShader(Shader* shader);
    static void QueueForSubShaderPruning(Shader* shader);
    // The frame's repairs: prunes queued shaders, switches those left without sub-shaders (and the
    // ones queued for it) to the error shader.
    static void FinalizePendingShaders();
    static void UnloadAllParsedShaders();
    static void ReparseAllShaders();
    static void ReloadAllShaders();
    // After a lost device context (the reload skips it): the error shader's text is parsed again
    // into a new shared error form, which every shader using the old one takes; the old one goes.
    // Nothing changes when the text no longer parses.
    static void RebuildErrorShader();
    // At shutdown: frees the shared error form.
    static void DeleteErrorShaderData();

private:
    void SwitchToErrorShader();
    void DestroyOwnParsedShader();
    void ResetShadowCasterData();

    Pipeform::ParsedShader* m_ParsedShader = nullptr;
    Pipeform::Pass* m_ShadowCasterPass = nullptr;
    int m_ShadowCasterPassIndex = 0;
    LabelledString m_ParsedName;
    dynamic_array<int> m_Dependencies{kMemShader};
    bool m_ShaderIsBaked = false;
    bool m_ParsePending = false;
};

// The scripting layer's record of the last script SetPass: the material and the pass data it
// points into, cleared when that data goes away.
struct LastScriptSetPass
{
    int materialInstanceID = 0;
    const Pipeform::Pass* pass = nullptr;
    // What the applied pass reads of the vertices: scripts' immediate mesh draws use it.
    const ChannelBindingMap* channels = nullptr;
};
LastScriptSetPass& GetLastScriptSetPass();

// Old built-in shader names and their current ones (78 pairs, exact comparison); null when the
// name is not an old one.
const char* FindLegacyShaderName(const std::string& oldName);
int GetLegacyShaderNameCount();

void RegisterClassCallbacks_Shader();
