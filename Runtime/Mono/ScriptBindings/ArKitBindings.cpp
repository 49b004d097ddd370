/*
 * Passes script calls on to the AR plugin's C functions, converting strings and managed arrays on
 * the way. Array lengths are checked here before the plugin or the copy loop writes through raw
 * element pointers.
 */
#include "Runtime/Mono/ScriptBindings/ArKitBindings.h"
#include <algorithm>
#include <vector>
#include "Platform/ARTracking/PluginLayer.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"

namespace
{
template <typename T>
T* ArrayData(ScriptingArrayPtr array)
{
    // Null and empty arrays both give null, so element 0 is never asked for when there is none. T
    // has to match the managed element type, as its size is passed as the element size.
    return array != nullptr && GetScriptingArrayLength(array) > 0 ? static_cast<T*>(GetScriptingArrayElementPtr(array, 0, sizeof(T))) : nullptr;
}
int ArrayLength(ScriptingArrayPtr array) { return array != nullptr ? GetScriptingArrayLength(array) : 0; }
} // namespace

int32_t ArKitPluginLayer_ConfigureFeed(ScriptingStringArg spec)
{
    return spec.IsNull() ? 0 : arConfigureFeed(spec.ToUtf8().c_str());
}

ScriptingStringPtr ArKitPluginLayer_GetLastError() { return NewScriptingString(arGetLastError()); }

int32_t ArKitPluginLayer_LoadDataSet(ScriptingStringArg descriptionPath)
{
    return descriptionPath.IsNull() ? AR_INIT_ERROR_DATASET_MISSING : arLoadDataSet(descriptionPath.ToUtf8().c_str());
}

ScriptingStringPtr ArKitPluginLayer_GetTargetName(int32_t targetId)
{
    if (targetId < 0 || targetId >= arGetTargetCount())
        return nullptr;
    // The first call, without a buffer, asks for the length; the extra char leaves room for the
    // terminator. A reported length of 3 gives a buffer of 4.
    std::vector<char> name(size_t(arGetTargetName(targetId, nullptr, 0)) + 1);
    arGetTargetName(targetId, name.data(), int(name.size()));
    return NewScriptingString(name.data());
}

bool ArKitPluginLayer_GetTargetSize(int32_t targetId, ScriptingArrayPtr widthAndHeight)
{
    if (ArrayLength(widthAndHeight) < 2)
        return false;
    return arGetTargetSize(targetId, ArrayData<float>(widthAndHeight)) != 0;
}

int32_t ArKitPluginLayer_UpdateQueryState(int32_t frame, ScriptingArrayPtr ids, ScriptingArrayPtr statuses, ScriptingArrayPtr poses)
{
    // A pose takes 12 floats, so lengths of 8, 8 and 60 leave room for min(8, 8, 5) = 5 targets. A
    // null array counts as 0.
    const int capacity = std::min({ArrayLength(ids), ArrayLength(statuses), ArrayLength(poses) / 12});
    std::vector<ArTargetState> states(size_t(std::max(capacity, 0)));
    const int count = arUpdateQueryState(frame, states.data(), capacity);
    int32_t* idOut = ArrayData<int32_t>(ids);
    int32_t* statusOut = ArrayData<int32_t>(statuses);
    float* poseOut = ArrayData<float>(poses);
    // Bounded by both numbers, so the loop stays within the arrays even if the plugin reports more
    // than fits. Target 2 writes its pose to floats 24 to 35.
    for (int i = 0; i < std::min(count, capacity); ++i)
    {
        idOut[i] = states[size_t(i)].targetId;
        statusOut[i] = states[size_t(i)].status;
        std::copy(states[size_t(i)].pose, states[size_t(i)].pose + 12, poseOut + i * 12);
    }
    return count;
}

void ArKitPluginLayer_GetProjectionMatrix(float nearPlane, float farPlane, ScriptingArrayPtr matrix)
{
    // A null array or one with fewer than 16 floats is left untouched.
    if (ArrayLength(matrix) >= 16)
        arGetProjectionMatrix(nearPlane, farPlane, ArrayData<float>(matrix));
}
