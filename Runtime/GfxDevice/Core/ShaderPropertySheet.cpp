/*
 * Turns shader property names into IDs through the installed registry, or through the built-in
 * tables when there is none.
 */
#include "Runtime/GfxDevice/Core/ShaderPropertySheet.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"
#include "Runtime/GfxDevice/Core/BuiltinShaderParams.h"

ORLEN_DEFINE_INTERFACE_SLOT(IShaderPropertyNames)

int GetBuiltinShaderPropertyNameID(const char* name)
{
    int id = 0;
    if (FindBuiltinVector(name, &id))
        return id | kBuiltinNameIDVectorBit;
    if (FindBuiltinMatrix(name, &id))
        return id | kBuiltinNameIDMatrixBit;
    if (FindBuiltinTexture(name, &id))
        return id | kBuiltinNameIDTextureBits;
    return -1;
}

int GetShaderPropertyNameID(const char* name)
{
    // An installed registry has the last word: its answer is returned as it is, with no second
    // search of the built-in names.
    if (IShaderPropertyNames* names = GetIShaderPropertyNames())
        return names->GetPropertyNameID(name);
    return GetBuiltinShaderPropertyNameID(name);
}
