#pragma once
#include <cmath>
#include <vector>
#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"

// Transforms without game objects, made through the class registry with the default pose: the
// pose and matrix arithmetic needs no scene. They start with no pending changes. Destroyed children first when the holder goes.
class StandaloneTransforms
{
public:
    StandaloneTransforms() = default;
    ~StandaloneTransforms()
    {
        for (size_t i = m_Transforms.size(); i-- > 0;)
            DestroyObject(m_Transforms[i]);
    }
    StandaloneTransforms(const StandaloneTransforms&) = delete;
    StandaloneTransforms& operator=(const StandaloneTransforms&) = delete;

    Transform& Make(Transform* father = nullptr)
    {
        Transform* transform = ObjectCast<Transform>(CreateObjectOfClass(Transform::kClassID, 0, kMemTransform, kCreateObjectDefault));
        transform->Reset();
        transform->SendPendingChanges(); // start without the creation-time pending changes
        if (father != nullptr)
            transform->SetParent(father, Transform::kKeepLocalValues);
        m_Transforms.push_back(transform);
        return *transform;
    }
    Transform& Make(Transform* father, const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
    {
        Transform& transform = Make(father);
        transform.SetLocalTRS(position, rotation, scale);
        return transform;
    }

    // A chain with varied local poses and scales near one; element 0 is the root.
    std::vector<Transform*> MakeVariedChain(int count)
    {
        std::vector<Transform*> chain;
        Transform* father = nullptr;
        for (int i = 0; i < count; ++i)
        {
            const float f = float(i);
            const Vector3f scale = i % 3 == 0 ? Vector3f(1.01f, 0.99f, 1.0f) : (i % 3 == 1 ? Vector3f::one : Vector3f(0.98f, 0.98f, 0.98f));
            father = &Make(father, {std::sin(f), 0.1f, std::cos(f)}, AxisAngleToQuaternion(Normalize(Vector3f(1.0f, f, 0.5f)), 0.05f * f), scale);
            chain.push_back(father);
        }
        return chain;
    }

private:
    std::vector<Transform*> m_Transforms;
};
