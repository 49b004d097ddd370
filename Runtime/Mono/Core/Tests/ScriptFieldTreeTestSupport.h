#pragma once
#include <map>
#include <string>
#include <vector>
#include "Runtime/Mono/Core/Serialization/ScriptFieldIdRemap.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldTransfer.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldTreeBuild.h"
#include "Runtime/Testing/Transfer/TypeTreeDescription.h"

// The tree of a script object's fields below a root node, as a MonoBehaviour's transfer builds it.
inline TypeTree BuildScriptFieldTree(ScriptingObjectPtr instance, ScriptingClassPtr klass)
{
    TypeTree tree;
    TreeBuild transfer(tree, 0);
    transfer.BeginField("Base", "MonoBehaviour", nullptr, 0);
    TransferScriptFields(transfer, instance, klass, nullptr);
    transfer.EndField();
    return tree;
}

// The description lines of the depth-1 node `field` and everything below it.
inline std::vector<std::string> DescribeFieldNodes(const std::vector<std::string>& lines, const std::string& field)
{
    std::vector<std::string> block;
    const std::string head = "1 " + field + " ";
    for (const std::string& line : lines)
    {
        if (!block.empty() && line.rfind("1 ", 0) == 0)
            break;
        if (!block.empty() || line.rfind(head, 0) == 0)
            block.push_back(line);
    }
    return block;
}

// Answers from a table (unlisted IDs keep their value) and records every call.
class ScriptFieldRemapRecorder : public GenerateIDFunctor
{
public:
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override
    {
        seenIDs.push_back(instanceID);
        seenFlags.push_back(metaFlags);
        const auto found = answers.find(instanceID);
        return found != answers.end() ? found->second : instanceID;
    }

    std::map<int32_t, int32_t> answers;
    std::vector<int32_t> seenIDs;
    std::vector<uint32_t> seenFlags;
};

inline void RemapScriptFields(ScriptingObjectPtr object, GenerateIDFunctor& functor, bool writeBack, uint32_t baseMetaFlags = 0)
{
    IdRemap transfer(0, writeBack);
    transfer.SetGenerateIDFunctor(&functor);
    if (baseMetaFlags != 0)
        transfer.PushMetaFlags(baseMetaFlags);
    TransferScriptFields(transfer, object, GetScriptingObjectClass(object), nullptr);
    if (baseMetaFlags != 0)
        transfer.PopMetaFlags();
}
