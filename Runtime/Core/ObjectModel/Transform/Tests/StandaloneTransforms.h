#pragma once
#include <vector>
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

private:
    std::vector<Transform*> m_Transforms;
};
