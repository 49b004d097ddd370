// Shader text through the scanner and parser: any bytes end in a result or a parse error, never in
// a crash, an exit or a leak.
#include <cstddef>
#include <cstdint>
#include "Runtime/Shaders/Core/Pipeform/ParserTypes.h"
#include "Runtime/Shaders/Core/Pipeform/PipeformParser.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderErrors.h"
#include "Runtime/Testing/Foundation/TestEnvironment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_EnvironmentReady = [] {
        EnsureFoundationTestEnvironment();
        return true;
    }();
    (void)s_EnvironmentReady;
    ShaderErrors errors;
    Pipeform::ParserShader* result = Pipeform::ParseText(reinterpret_cast<const char*>(data), size, 0, errors);
    delete result;
    return 0;
}
