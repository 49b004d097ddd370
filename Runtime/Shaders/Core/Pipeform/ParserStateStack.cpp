/*
 * Keeps a stack of heap-allocated parser states, created on first use if that hasn't been done
 * explicitly. The stack owns its records: a reference from a push or from TopState stays valid
 * through later pushes and ends when its record is popped or the stack destroyed.
 */
#include "Runtime/Shaders/Core/Pipeform/ParserStateStack.h"
#include <deque>
#include "Runtime/Shaders/Core/Pipeform/ParserTypes.h"

namespace
{
std::deque<Pipeform::ParserState*>* s_ParserStates = nullptr;

std::deque<Pipeform::ParserState*>& ParserStates()
{
    if (s_ParserStates == nullptr)
        Pipeform::CreateParserStateStack();
    return *s_ParserStates;
}
}

namespace Pipeform
{
void CreateParserStateStack()
{
    if (s_ParserStates == nullptr)
        s_ParserStates = new std::deque<ParserState*>();
}

void DestroyParserStateStack()
{
    if (s_ParserStates == nullptr)
        return;
    for (ParserState* state : *s_ParserStates)
        delete state;
    delete s_ParserStates;
    s_ParserStates = nullptr;
}

ParserState& PushDefaultState()
{
    ParserStates().push_back(new ParserState());
    return *ParserStates().back();
}

ParserState& PushStateCopy()
{
    std::deque<ParserState*>& states = ParserStates();
    // An empty stack has nothing to copy, so the first record starts from the defaults.
    ParserState* copy = states.empty() ? new ParserState() : new ParserState(*states.back());
    states.push_back(copy);
    return *copy;
}

ParserState& TopState()
{
    std::deque<ParserState*>& states = ParserStates();
    // Puts a default record in place so that callers get a usable state; the count then goes from
    // 0 to 1.
    if (states.empty())
        states.push_back(new ParserState());
    return *states.back();
}

void PopState()
{
    std::deque<ParserState*>& states = ParserStates();
    if (states.empty())
        return;
    delete states.back();
    states.pop_back();
}

// Doesn't go through ParserStates, so asking for the count creates nothing.
size_t GetStateCount() { return s_ParserStates != nullptr ? s_ParserStates->size() : 0; }
}
