/*
 * Fills a script-side collision from a physics record as one of its two sides sees it. The side
 * flag is read once and then picks the object pair, the signs and the collider order, so that
 * these agree with each other.
 */
#include "Runtime/Player/Services/ScriptCollision.h"
#include "Runtime/Core/ObjectModel/BaseClasses/Object.h"

namespace
{
int32_t ColliderInstanceID(const Object* collider)
{
    return collider != nullptr ? collider->GetInstanceID() : 0;
}

Vector3f NegatedVector(const Vector3f& value)
{
    return Vector3f(-value.x, -value.y, -value.z);
}
} // namespace

void CreateScriptCollision(const NativeCollision& record, ScriptCollision& collision)
{
    const bool side = record.side;
    Object* const* pair = record.pairs[side ? 0 : 1];
    collision.impulse = record.impulse;
    collision.relativeVelocity = side ? record.relativeVelocity : NegatedVector(record.relativeVelocity);
    collision.first = pair[0];
    collision.second = pair[1];

    // The count, not the list, sets the size: a negative count gives no contacts, surplus list
    // entries are dropped, and with a count of 3 but two entries the third element keeps its
    // initial value.
    const size_t count = record.contactCount > 0 ? static_cast<size_t>(record.contactCount) : 0;
    collision.contacts.clear();
    collision.contacts.resize_initialized(count, ScriptContactPoint{});
    size_t index = 0;
    for (const NativeContact& contact : record.contacts)
    {
        if (index == count)
            break;
        ScriptContactPoint& point = collision.contacts[index++];
        point.point = contact.point;
        point.normal = side ? NegatedVector(contact.normal) : contact.normal;
        point.thisColliderInstanceID = ColliderInstanceID(side ? contact.colliderB : contact.colliderA);
        point.otherColliderInstanceID = ColliderInstanceID(side ? contact.colliderA : contact.colliderB);
    }
}
