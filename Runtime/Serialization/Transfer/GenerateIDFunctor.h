#pragma once
#include <cstdint>

// Visited by an IdRemap pass for every object reference: returns the instance ID to store back.
class GenerateIDFunctor
{
public:
    virtual int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) = 0;
    virtual ~GenerateIDFunctor() = default;
};
