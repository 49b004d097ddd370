#pragma once
#include <cstddef>

namespace Pipeform
{
struct ParserState;

// The render-state records of the blocks open at the current point of a parse: every block pushes
// a copy of the state in force and pops it at its end. Lives from module start-up to shutdown.
void CreateParserStateStack();
void DestroyParserStateStack();
// Pushes a new record (the default state); the bottom of every parse.
ParserState& PushDefaultState();
ParserState& PushStateCopy();
ParserState& TopState();
void PopState();
size_t GetStateCount();
}
