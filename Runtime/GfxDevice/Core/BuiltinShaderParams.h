#pragma once
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Vector4.h"
#include "Runtime/GfxDevice/Core/TexEnv.h"

// The engine-provided shader values: each has a fixed name and an ID within its kind.

inline constexpr int kBuiltinPerDrawMatrixCount = 6; // computed per draw, never stored in the block
inline constexpr int kBuiltinMatrixCount = 17;
inline constexpr int kBuiltinVectorCount = 116;
inline constexpr int kBuiltinTextureCount = 24;

enum BuiltinPerDrawMatrixID
{
    kShaderMatMVP = 0,
    kShaderMatMV = 1,
    kShaderMatObject2World = 2,
    kShaderMatWorld2Object = 3,
    kShaderMatTransMV = 4,
    kShaderMatInvTransMV = 5,
};

// The matrices and vectors the devices and this base write themselves.
enum BuiltinMatrixID
{
    kShaderMatView = 0,
    kShaderMatProj = 1,       // the projection in device form
    kShaderMatViewProj = 2,
};

enum BuiltinVectorID
{
    kShaderVecLightPosition0 = 8,
    kShaderVecProjectionParams = 38,
    kShaderVecLODFade = 60,
};

// Bits of a shader-property name ID that mark a built-in value; the low 30 bits are then its ID.
inline constexpr int kBuiltinNameIDVectorBit = 1 << 30;
inline constexpr int kBuiltinNameIDMatrixBit = static_cast<int>(1u << 31);
inline constexpr int kBuiltinNameIDTextureBits = kBuiltinNameIDVectorBit | kBuiltinNameIDMatrixBit;
inline constexpr int kBuiltinNameIDIndexMask = (1 << 30) - 1;

// The built-in values every device keeps.
struct BuiltinParamBlock
{
    BuiltinParamBlock();

    Vector4f vectors[kBuiltinVectorCount];
    Matrix4x4f matrices[kBuiltinMatrixCount];
    Pipeform::TexEnv textures[kBuiltinTextureCount];

    Vector4f& GetVector(int id) { return vectors[id]; }
    const Vector4f& GetVector(int id) const { return vectors[id]; }
    Matrix4x4f& GetMatrix(int id) { return matrices[id]; }
    const Matrix4x4f& GetMatrix(int id) const { return matrices[id]; }
};

// The name lists: built once, freed at shutdown (each call does nothing when already done). The
// Find functions build the lists when they do not exist yet.
void InitializeBuiltinShaderParamNames();
void CleanupBuiltinShaderParamNames();

// Exact, case-sensitive lookup of a name, aliases included; on a match the ID is written (when the
// pointer is not null) and true answered, otherwise the out value is left untouched.
bool FindBuiltinPerDrawMatrix(const char* name, int* outID);
bool FindBuiltinVector(const char* name, int* outID);
// The built-in vector's ID, or -1 for a name that is none.
int GetBuiltinVectorID(const char* name);
bool FindBuiltinMatrix(const char* name, int* outID);
bool FindBuiltinTexture(const char* name, int* outID);

// The primary name (never an alias) of an ID within the kind's range.
const char* GetBuiltinPerDrawMatrixName(int id);
const char* GetBuiltinMatrixName(int id);
const char* GetBuiltinVectorName(int id);
const char* GetBuiltinTextureName(int id);
