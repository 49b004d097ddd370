/*
 * Decides for each pair of shapes the kit hands over whether they interact and what is reported,
 * reading the layers, report bits, collider pointers and collision modes packed into their filter
 * words.
 */
#include "Runtime/Physics/CollisionFiltering.h"
#include "Runtime/Physics/Colliders/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"

const Collider* ColliderOfFilterData(const physx::PxFilterData& data)
{
    // Word 1 holds the low half of the address and word 3 the high half: 0x34567890 and 0x7F12
    // give 0x7F1234567890. Widening comes before the shift, as shifting a 32-bit value by 32 is
    // undefined.
    return reinterpret_cast<const Collider*>(static_cast<uintptr_t>(data.word1) | (static_cast<uintptr_t>(data.word3) << 32));
}

bool IsCollisionIgnoredBetween(const physx::PxFilterData& first, const physx::PxFilterData& second)
{
    const Collider* a = ColliderOfFilterData(first);
    const Collider* b = ColliderOfFilterData(second);
    return a != nullptr && b != nullptr && a->IgnoresCollisionWith(*b);
}

physx::PxFilterFlags PhysicsFilterShader(physx::PxFilterObjectAttributes attributes0, physx::PxFilterData filterData0,
                                         physx::PxFilterObjectAttributes attributes1, physx::PxFilterData filterData1,
                                         physx::PxPairFlags& pairFlags, const void*, uint32_t)
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    const int layer0 = static_cast<int>(filterData0.word0 & kFilterLayerMask);
    const int layer1 = static_cast<int>(filterData1.word0 & kFilterLayerMask);
    // A suppressed pair, unlike a killed one, is filtered again when its filter data changes, so
    // lifting an ignore can take effect while the shapes still overlap.
    if ((manager != nullptr && manager->GetIgnoreLayerCollision(layer0, layer1)) || IsCollisionIgnoredBetween(filterData0, filterData1) ||
        ((filterData0.word2 | filterData1.word2) & kFilterCollisionsOff))
        return physx::PxFilterFlag::eSUPPRESS;
    // The report wishes are pair flags shifted up by 8; the two sides' wishes join.
    uint32_t flags = (filterData0.word0 | filterData1.word0) >> 8;
    if ((attributes0 | attributes1) & physx::PxFilterObjectFlag::eTRIGGER)
        flags |= physx::PxPairFlag::eNOTIFY_TOUCH_FOUND | physx::PxPairFlag::eNOTIFY_TOUCH_LOST;
    else
        flags |= physx::PxPairFlag::eSOLVE_CONTACT | physx::PxPairFlag::eDETECT_DISCRETE_CONTACT;
    // One side's bit must meet the other side's bit two places higher. Words 0x1 and 0x4 match,
    // two words of 0x1 do not. The mask drops results in bits 2 and 3, so 0x4 against 0x10 gives
    // nothing.
    const uint32_t continuous = ((filterData0.word2 & (filterData1.word2 >> 2)) | (filterData1.word2 & (filterData0.word2 >> 2))) & 0x3FF3;
    if (continuous != 0)
        flags |= physx::PxPairFlag::eSOLVE_CONTACT | physx::PxPairFlag::eDETECT_CCD_CONTACT;
    pairFlags = static_cast<physx::PxPairFlags>(flags);
    return 0;
}
