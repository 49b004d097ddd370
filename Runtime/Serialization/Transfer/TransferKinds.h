#pragma once
// Every transfer kind a class routine is instantiated with.
#include "Runtime/Serialization/Transfer/IdRemap.h"
#include "Runtime/Serialization/Transfer/LinearRead.h"
#include "Runtime/Serialization/Transfer/LinearWrite.h"
#include "Runtime/Serialization/Transfer/MatchingRead/MatchingRead.h"
#include "Runtime/Serialization/Transfer/TreeBuild.h"

// Transfers a member under its own name: TRANSFER(m_Speed) is transfer.Transfer(m_Speed, "m_Speed").
#define TRANSFER(member) transfer.Transfer(member, #member)
