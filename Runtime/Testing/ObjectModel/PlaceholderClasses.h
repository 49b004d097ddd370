#pragma once
#include "Runtime/Core/ObjectModel/BaseClasses/NamedObject.h"

// Classes that libraries above the object model define (the class table names their library), as
// the tests of the layers below meet them: the table's ID, name and base, no fields. The object
// model level of the test environment registers each one that no higher level registered first.
namespace placeholders
{
class AssetBundle : public NamedObject
{
    ORLEN_DECLARE_OBJECT_CLASS(AssetBundle, NamedObject, false)
public:
    using NamedObject::NamedObject;
};
} // namespace placeholders

// Registers the callbacks of every placeholder whose class has none yet; before the classes are
// initialised.
void RegisterMissingPlaceholderClasses();
