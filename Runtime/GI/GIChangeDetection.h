#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Core/Foundation/Hashes/Hash128.h"

class Light;
class Matrix4x4f;
struct Vector3f;
namespace Orlen { class Material; }

// The realtime GI's inputs reduced to 128-bit hashes (SpookyHash V2 chained piece after piece),
// so that only what changed is sent to the kit. Floats are quantised to thousandths first.

int32_t QuantiseGIValue(float value);
Hash128 HashQuantisedMatrix(const Matrix4x4f& matrix);
Hash128 HashQuantisedVector3(const Vector3f& vector);
// Zero for no material; independent of the order the material stores its properties in.
Hash128 ComputeMaterialHash(const Orlen::Material* material);
Hash128 ComputeSkyboxHash(const Orlen::Material* skybox);
// Zero when no environment lights the realtime GI.
Hash128 ComputeEnvironmentHash();
Hash128 ComputeLightHash(const Light& light);
// The active lights the realtime GI takes: not persistent, enabled, on an active game object, with
// a lightmapping value whose bits all lie in the mask.
std::vector<Light*> CollectRealtimeGILights(int32_t mask);
