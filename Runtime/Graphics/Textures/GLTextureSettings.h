#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"
#include "Runtime/Serialization/Transfer/TransferKinds.h"

enum TextureFilterMode : int32_t
{
    kTexFilterNearest = 0,
    kTexFilterBilinear = 1,
    kTexFilterTrilinear = 2,
};

enum TextureWrapMode : int32_t
{
    kTexWrapRepeat = 0,
    kTexWrapClamp = 1,
};

// How a texture is sampled. Stored as "GLTextureSettings": "m_FilterMode", "m_Aniso" (int),
// "m_MipBias" (float), "m_WrapMode" (int).
struct GLTextureSettings
{
    int32_t m_FilterMode = kTexFilterBilinear;
    int32_t m_Aniso = 1; // 0: never anisotropic
    float m_MipBias = 0.0f;
    int32_t m_WrapMode = kTexWrapRepeat;

    void Reset() { *this = GLTextureSettings(); }
    // Brings loaded values into range: filter 0..2, wrap 0..1.
    void CheckConsistency();
    // Sends the settings to the device, with the anisotropy the global limits allow.
    void Apply(TextureID texture, int dimension, bool hasMipMap, int colorSpace) const;
    // The anisotropy the device gets: 1 for point filtering or m_Aniso 0, else m_Aniso within
    // the global limits.
    int GetEffectiveAniso() const;

    static const char* GetTypeString() { return "GLTextureSettings"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_FilterMode);
        TRANSFER(m_Aniso);
        TRANSFER(m_MipBias);
        TRANSFER(m_WrapMode);
    }
};

template<>
struct SerializeTraits<GLTextureSettings> : SerializeTraitsForPlainRecord<GLTextureSettings, 16>
{
    static const char* GetTypeString() { return GLTextureSettings::GetTypeString(); }
    template<class Kind>
    static void Transfer(GLTextureSettings& data, Kind& transfer) { data.Transfer(transfer); }
};

// The global anisotropy policy (main thread). The limits each mode installs: 0 → (1, 1),
// 1 → (1, 16), 2 → (9, 16).
enum AnisotropicFilteringMode : int32_t
{
    kAnisoDisabled = 0,
    kAnisoPerTexture = 1,
    kAnisoForceOn = 2,
};

// Stores both limits; values out of range are logged, not changed.
void SetGlobalAnisoLimits(int minAniso, int maxAniso);
void GetGlobalAnisoLimits(int& minAniso, int& maxAniso);
void SetAnisotropicFilteringMode(int mode);
// With force, the limits are installed and every texture re-applies its settings even when the
// mode is the stored one.
void SetAnisotropicFilteringMode(int mode, bool force);
int GetAnisotropicFilteringMode();
