#include "Runtime/Core/Foundation/Containers/StaticObjectHolder.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Log/LogMessagesOnceSet.h"

namespace
{
// Created by the start-up list and destroyed by the clean-up list; before start-up (static
// constructors) there is no set and every message is logged.
StaticObjectHolder<LogMessagesOnceSet> s_LogMessages("LogMessages", "Log", kMemUtility, 16,
                                                     kStaticObjectCreateAtInitialization, 0);
}

void LogMessageOnce(const std::string& message, uint32_t mode, int instanceID)
{
    if (LogMessagesOnceSet* logged = s_LogMessages.Get())
    {
        LogMessageOnceKey key;
        key.message.assign(message.data(), message.size());
        key.mode = mode;
        key.instanceID = instanceID;
        if (!logged->insert(std::move(key)).second)
            return;
    }
    LogMessageSink(message.c_str(), 0, "", 0, mode, instanceID, 0, 0);
}

void ClearLogMessagesOnce()
{
    if (LogMessagesOnceSet* logged = s_LogMessages.Get())
        logged->clear();
}
