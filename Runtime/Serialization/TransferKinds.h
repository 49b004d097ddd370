#pragma once
// Every transfer kind a class routine is instantiated with.
#include "Runtime/Serialization/IdRemap.h"
#include "Runtime/Serialization/LinearRead.h"
#include "Runtime/Serialization/LinearWrite.h"
#include "Runtime/Serialization/MatchingRead/MatchingRead.h"
#include "Runtime/Serialization/TreeBuild.h"

// Transfers a member under its own name: TRANSFER(m_Speed) is transfer.Transfer(m_Speed, "m_Speed").
#define TRANSFER(member) transfer.Transfer(member, #member)
