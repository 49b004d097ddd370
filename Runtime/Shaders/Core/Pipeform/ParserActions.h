#pragma once
// What the generated parser's actions call; included by the generated parser only.
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Shaders/Core/Pipeform/ParseContext.h"
#include "Runtime/Shaders/Core/Pipeform/ParserStateStack.h"
#include "Runtime/Shaders/Core/Pipeform/ParserTypes.h"

namespace Pipeform
{
struct ParserVector4
{
    float v[4];
};

namespace Grammar
{
// Copies a token string and gives it back to the string stack.
std::string TakeString(char* string);
// The property ID of a bracket name (token string released).
int32_t TakePropertyName(char* string);
ColorVal ColorOfProperty(char* bracketName);

void AddProperty(std::vector<ParserProperty>* list, std::vector<std::string>* attributes, char* name, char* description,
                 int32_t type, const float value[4]);
void AddTextureProperty(std::vector<ParserProperty>* list, std::vector<std::string>* attributes, char* name, char* description,
                        int32_t dimension, char* defaultTexture);
// Validated binding of a source name to a target channel.
void BindValidated(ChannelBindings& bindings, char* sourceName, int32_t target);
void MergeBindings(ParserState& state, const ChannelBindings& bindings);
void AddTag(ShaderTagMap& tags, char* key, char* value);
// Adds every tag whose ID the target does not have yet.
void AddMissingTags(ShaderTagMap& target, const ShaderTagMap& tags);
void StoreProgram(char* kind, ParserProgram* program);
void ClearProgramSlots();
void MoveProgramSlots(ParserPass& pass);
ParserPass* BuildPass(std::vector<ParserTextureStage>* stages);
ParserSubShader* BuildSubShader(std::vector<ParserBasePass*>* passes);
void DeletePassList(std::vector<ParserBasePass*>* passes);
uint32_t CombinerWord(int scale, int first, int operation, int second);
void Warn(const char* message);
void WarnTextureMatrix(const char* name);

// Sub-programs: the skip flag of the renderer filter, and the items.
void FilterSubProgram(const char* rendererName);
ParserSubProgram* BeginSubProgram();
void EndSubProgram(ParserProgram* program, ParserSubProgram* subProgram);
void AddValueParameter(ParserSubProgram* subProgram, int type, float index, char* name, int rowCount);
void AddMatrixParameter(ParserSubProgram* subProgram, int type, float index, char* name, int rowCount);
void AddTextureParameter(ParserSubProgram* subProgram, int index, char* name, int dimension, int samplerIndex);
void AddBufferParameter(ParserSubProgram* subProgram, float index, char* name);
void AddConstantBuffer(ParserSubProgram* subProgram, char* name, float size);
void AddConstantBufferBinding(ParserSubProgram* subProgram, char* name, float bindIndex);
void SetSubProgramKeywords(ParserSubProgram* subProgram, std::vector<std::string>* keywords);
}
}
