/*
 * Builds two native sprites that differ in how they are packed, passes their managed wrappers to a
 * C# case, and expects a report without failures. The native setup and the values the script
 * checks belong together, so a change to one needs a change to the other.
 */
#include <string>
#include <gtest/gtest.h>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

TEST(SpriteBindings, ScriptsReadTheSpriteAndATightSpriteHasNoTextureRectangle)
{
    ASSERT_TRUE(IsScriptingRuntimeRunning() && GetTestScriptImage() != nullptr);
    Sprite* tight = static_cast<Sprite*>(CreateObjectOfClass(kClassSprite, 0, kMemBaseObject, kCreateObjectDefault));
    Sprite* packed = static_cast<Sprite*>(CreateObjectOfClass(kClassSprite, 0, kMemBaseObject, kCreateObjectDefault));
    // Packed without the rectangle flag is what makes this sprite the tight one; the other sprite
    // gets both flags.
    tight->GetWritableRenderData().settingsRaw = kSpritePacked;
    packed->GetWritableRenderData().settingsRaw = kSpritePacked | kSpriteRectanglePacked;
    packed->SetRect(Rectf(1, 2, 30, 40));
    packed->SetPixelsToUnits(16);
    packed->SetBorder(Vector4f(1, 2, 3, 4));
    // Differs from the sprite's own rectangle in every number, so reading one in place of the
    // other would show.
    packed->GetWritableRenderData().textureRect = Rectf(5, 6, 7, 8);

    ScriptingClassPtr klass = GetScriptingClassFromName(GetTestScriptImage(), "OrlenTests.Sprites", "SpriteCases");
    ASSERT_NE(klass, nullptr);
    ScriptingMethod read = FindScriptingMethod(klass, "Read", 2);
    ASSERT_FALSE(read.IsNull());
    ScriptingArguments arguments;
    // The order counts: the tight sprite is the first argument, the rectangle-packed one the
    // second.
    arguments.AddObject(GetOrCreateScriptingWrapper(tight));
    arguments.AddObject(GetOrCreateScriptingWrapper(packed));
    ScriptingExceptionPtr thrown = nullptr;
    ScriptingObjectPtr report = InvokeScriptingMethodNoConvert(read, nullptr, arguments, &thrown);
    EXPECT_EQ(thrown, nullptr) << GetScriptingExceptionMessage(thrown);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(report)), "");
    // Destroyed only after the script has run, since it reads the sprites through their wrappers.
    DestroyObject(tight);
    DestroyObject(packed);
}
