#pragma once
#include <tuple>
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/threaded/GfxCommandArguments.h"

// The worker's side of a command whose payload is its operation's arguments in order.
template<auto Operation>
void ReplayOperation(GfxDevice& device, ThreadedRingStream& stream)
{
    auto arguments = gfxstream::OperationTraits<decltype(Operation)>::Read(stream);
    std::apply([&device](auto&... values) { (device.*Operation)(values...); }, arguments);
}
