// The shader module's start-up and shutdown.
#include "Runtime/Core/Foundation/Utilities/InitCleanup.h"
#include "Runtime/Shaders/Core/Pipeform/ParserStateStack.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderKeywords.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderPropertyLookup.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderTags.h"

namespace
{
// Called through the registration below, at order 1; the argument is unused.
void InitializeShadersModule(void*)
{
    ShaderKeyword::InitBuiltins();
    InitShaderTags();
    Pipeform::CreateParserStateStack();
    Pipeform::InitDefaultTexEnvs();
}

// Undoes the start-up in nearly reverse order, though keywords go before tags. The global shader
// state has no step of its own in InitializeShadersModule, yet it is released here, before the
// parser state stack.
void CleanupShadersModule(void*)
{
    Pipeform::CleanupDefaultTexEnvs();
    Pipeform::CleanupGlobalShaderState();
    Pipeform::DestroyParserStateStack();
    ShaderKeyword::Cleanup();
    CleanupShaderTags();
}

// After the property-name registry (order 0), which the global sheet's names need.
const InitCleanupRegistration s_ShadersModuleRegistration(&InitializeShadersModule, &CleanupShadersModule, 1);
}
