#pragma once

class IdRemap;
class LinearRead;
class LinearReadSwapped;
class LinearWrite;
class MatchingRead;
class TreeBuild;

// The transfer slots of an engine class. Put ORLEN_DECLARE_TRANSFER_SLOTS in the class body
// beside a member `template<class Kind> void Transfer(Kind& transfer)` (base fields first, then
// the class's own in declaration order), and ORLEN_IMPLEMENT_TRANSFER_SLOTS(Class) in the .cpp
// that defines the routine (ObjectSerialization.h). Class headers include only this file, so the
// code that merely uses a class does not compile the transfer kinds.
#define ORLEN_DECLARE_TRANSFER_SLOTS                                              \
    void RedirectTransferLinearWrite(LinearWrite& transfer) override;             \
    void RedirectTransferLinearRead(LinearRead& transfer) override;               \
    void RedirectTransferIdRemap(IdRemap& transfer) override;                     \
    void RedirectTransferTreeBuild(TreeBuild& transfer) override;                 \
    void RedirectTransferLinearReadSwapped(LinearReadSwapped& transfer) override; \
    void RedirectTransferMatchingRead(MatchingRead& transfer) override
