/*
 * Routes each transfer kind's slot to the one Transfer template, so every kind visits the fields
 * in the same order. The read slots note their kind first, for tests to check which path a load
 * took.
 */
#include "Runtime/Testing/Persistence/StoredSample.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"

void (*StoredSample::s_DuringLinearRead)(StoredSample& object) = nullptr;

void StoredSample::RedirectTransferLinearWrite(LinearWrite& transfer)
{
    Transfer(transfer);
}

void StoredSample::RedirectTransferLinearRead(LinearRead& transfer)
{
    lastReadKind = SampleReadKind::kLinear;
    // Runs before any field is read: the hook sees the values from before this load, and what it
    // writes to them the Transfer below may replace.
    if (s_DuringLinearRead != nullptr)
        s_DuringLinearRead(*this);
    Transfer(transfer);
}

void StoredSample::RedirectTransferLinearReadSwapped(LinearReadSwapped& transfer)
{
    lastReadKind = SampleReadKind::kLinearSwapped;
    Transfer(transfer);
}

void StoredSample::RedirectTransferIdRemap(IdRemap& transfer)
{
    Transfer(transfer);
}

void StoredSample::RedirectTransferTreeBuild(TreeBuild& transfer)
{
    transfer.BeginField("Base", kClassName, this, 0);
    Transfer(transfer);
    transfer.EndField();
}

void StoredSample::RedirectTransferMatchingRead(MatchingRead& transfer)
{
    lastReadKind = SampleReadKind::kMatching;
    // Zero means no such root: the fields keep their values, though lastReadKind already says
    // kMatching.
    if (transfer.BeginField("Base", kClassName, nullptr, kMatchingIgnoreTypeName) == 0)
        return;
    Transfer(transfer);
    transfer.EndField();
}

void StoredSample::FillWithSampleValues(int32_t seed)
{
    // The bytes differ from one another, so a wrong byte order shows: 0x01020304 would come back
    // as 0x04030201.
    m_Number = 0x01020304 + seed;
    m_Ratio = 0.75f + static_cast<float>(seed);
    m_Wide = 0x0102030405060708 + seed;
    m_Label = "sample";
    m_Values.clear();
    for (int32_t i = 0; i < 3; ++i)
        m_Values.push_back(0x10203040 + i + seed);
    m_Flag = 0x5A;
}

void RegisterStoredSampleClass()
{
    if (IsClassRegistered(StoredSample::kClassID))
        return;
    RegisterObjectClass<StoredSample>();
    InitializeAllClasses();
}
