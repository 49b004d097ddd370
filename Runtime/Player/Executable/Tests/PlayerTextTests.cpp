/*
 * Starts the whole player on a sample bundle in a child process and follows one string from the
 * built-in font to a cached text mesh and out of the cache again. The child runs the start-up
 * steps in order, checks the font, requests a text generator, then runs the player loop until no
 * generator is left. Clean-up comes last, after which the text interface must be gone. The parent
 * judges the run by the child's exit code.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "Runtime/Core/Foundation/Registration/ITextRendering.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/Foundation/Registration/PlayerLoopHooks.h"
#include "Runtime/Core/Foundation/Strings/UTF16String.h"
#include "Runtime/Files/Resources/BuiltinResourceManager.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Player/Executable/PlayerComposition.h"
#include "Runtime/Testing/Player/ProgramTestSupport.h"
#include "Runtime/Player/Loop/PlayerLoop.h"
#include "Runtime/Player/Loop/PlayerStartup.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/FontFaces.h"
#include "Runtime/TextRendering/TextGeneratorCache.h"

// The player's start-up installs the text module and the system font service; the built-in font
// of the sample data draws with its embedded DejaVu Sans, and text laid out through the engine's
// text interface is cached until it goes unused.
TEST(PlayerTextDeathTest, TheBuiltinFontLaysOutTextThroughTheTextModule)
{
    // In this style the child runs the test binary again up to the death test, so the folder and
    // bundle are made in the child as well.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TemporaryFolder folder;
    WriteSampleBundleWithProgram(folder.Path());
    const std::string bundle = folder.Path();
    // Expectations that fail in the child are not recorded in the parent, so the block has to end
    // the process itself, with code 0 for success.
    EXPECT_EXIT(
        {
            setenv("ORLEN_BUNDLE_PATH", bundle.c_str(), 1);
            PlayerInitRuntime();
            ComposePlayer(PlayerSeamStage::kRuntime, PlayerCompositionContext{kPlayerStartBatchMode});
            if (PlayerInitEngineNoGraphics((bundle + "/Data").c_str(), bundle.c_str()) && PlayerInitEngineGraphics())
            {
                PlayerLoadFirstScene();
                ITextRendering* text = GetITextRendering();
                EXPECT_NE(text, nullptr);
                EXPECT_NE(GetPlayerLoopHooks()[kTextFrameStartHook], nullptr);
                // The cast gives null for a missing resource as well as for one of another type.
                Font* font = dynamic_cast<Font*>(GetBuiltinResourceManager().GetResource(Font::kClassID, "Arial.ttf"));
                EXPECT_NE(font, nullptr);
                // EXPECT_NE carries on after a failure, so this guard prevents a null dereference
                // and still lets the child reach PlayerCleanup.
                if (text != nullptr && font != nullptr)
                {
                    EXPECT_TRUE(font->IsDynamic());
                    EXPECT_EQ(font->GetFontNames().front(), "DejaVu Sans");
                    EXPECT_GT(font->GetAscent(), 0.0f);
                    // A failing ASSERT returns out of the block before PlayerCleanup, and the
                    // death test counts that return as a failure.
                    ASSERT_NE(font->GetTexture2D(), nullptr);
                    EXPECT_EQ(font->GetTexture2D()->GetDataWidth(), 256);
                    // An installed family through the shell's system fonts.
                    FT_Face serif = TextRenderingPrivate::FindFaceForCharacter(font->GetFaceMap(), {"DejaVu Serif"}, {}, 0, 'A');
                    EXPECT_NE(serif, nullptr);
                    CachedTextGenerator* label = text->GetTextGenerator(UTF16String("Hello, world"), nullptr, 0, 0, false, true,
                                                                        ColorRGBA32(255, 255, 255, 255), 0, 0.0f, 4.0f,
                                                                        1.0f, 1.0f, 0);
                    EXPECT_NE(label, nullptr);
                    if (label != nullptr)
                    {
                        // The request passed nullptr rather than this font, yet the label must
                        // carry the built-in font's ID.
                        EXPECT_EQ(label->font, font->GetInstanceID());
                        ASSERT_NE(label->mesh, nullptr);
                        EXPECT_EQ(label->mesh->GetVertexCount(), 13u * 4);
                        EXPECT_GT(label->textRect.width, 50.0f);
                    }
                    EXPECT_TRUE(font->HasCharacterInTexture('H', 0, 0));
                    // Nothing requests the text during these eight frames, so its generator must
                    // be dropped; label must not be used from here on.
                    for (int frame = 0; frame < 8; ++frame)
                        PlayerLoop(true, true);
                    EXPECT_EQ(GetTextGeneratorCount(), 0u);
                }
            }
            else
                ADD_FAILURE() << "the player did not start";
            PlayerCleanup(true);
            EXPECT_EQ(GetITextRendering(), nullptr);
            EndTestChild(bundle);
        },
        testing::ExitedWithCode(0), "");
}
