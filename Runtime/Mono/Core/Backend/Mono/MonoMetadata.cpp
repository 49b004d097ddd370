/*
 * Answers the engine's questions about managed classes, types, methods and fields: each opaque
 * handle becomes Mono's pointer, Mono's metadata is asked, and the result goes back as a handle,
 * number or string. Method searches by name end in one walk up the base classes, which filters
 * candidates by signature, generic state and caller's flags. Where Mono's embedding calls have no
 * direct answer, the code reads a reflection property of a managed object, or raw metadata rows
 * and attribute bytes. Nothing is cached here, so repeated searches repeat their cost, and the
 * reflection paths create managed objects in the calling thread's domain.
 */
#include "Runtime/Mono/Core/Backend/Mono/MonoBackend.h"
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Strings/Format.h"

using namespace MonoBackend;

namespace
{
// Whether the method's definition declares type parameters of its own (ECMA-335 GenericParam rows
// owned by its MethodDef). Cheap, and true for every generic method: definitions and instances.
bool MethodDefinitionHasGenericParameters(MonoMethod* method)
{
    const uint32_t token = mono_method_get_token(method);
    // A token holds its table in the high byte and a one-based row in the low three. A method
    // whose token names another table has no MethodDef row that could own type parameters.
    if (mono_metadata_token_table(token) != MONO_TABLE_METHOD)
        return false;
    // The row number in the token means something only in the image that defines the method, so
    // the table must come from the method's own class.
    MonoImage* image = mono_class_get_image(mono_method_get_class(method));
    const MonoTableInfo* table = mono_image_get_table_info(image, MONO_TABLE_GENERICPARAM);
    if (table == nullptr)
        return false;
    // TypeOrMethodDef coded index: one tag bit, 1 for MethodDef.
    const uint32_t owner = (mono_metadata_token_index(token) << 1) | 1;
    // Decoded rows count from zero, unlike the one-based index in the token. For token 0x06000005
    // the owner sought is (5 << 1) | 1 = 11; a type parameter of the class in TypeDef row 5 has
    // owner 10 and does not match, so plain methods of generic classes stay out.
    const int rows = mono_table_info_get_rows(table);
    for (int row = 0; row < rows; ++row)
        if (mono_metadata_decode_row_col(table, row, MONO_GENERICPARAM_OWNER) == owner)
            return true;
    return false;
}

// True for a definition such as Make<T>, which has no type arguments and so cannot be invoked, and
// false for Make<int>. The table scan comes first so that an ordinary method costs no reflection
// object.
bool IsOpenGenericMethod(MonoMethod* method)
{
    return MethodDefinitionHasGenericParameters(method) && !IsScriptingMethodInflated(FromMono(method));
}

// Each flag is a veto and they add up: with no flags every method passes, and refusing both static
// and instance methods leaves none.
bool PassesSearchFlags(MonoMethod* method, int parameterCount, int flags)
{
    const bool isStatic = !IsScriptingMethodInstance(FromMono(method));
    if ((flags & kScriptingMethodRefuseStatic) && isStatic)
        return false;
    if ((flags & kScriptingMethodRefuseInstance) && !isStatic)
        return false;
    if ((flags & kScriptingMethodRefuseParameters) && parameterCount > 0)
        return false;
    return true;
}
} // namespace

// --- Classes ----------------------------------------------------------------------------------

ScriptingClassPtr GetScriptingClassFromName(ScriptingImagePtr image, const char* nameSpace, const char* name)
{
    return FromMono(mono_class_from_name(ToMono(image), nameSpace, name));
}

// Class names and namespaces are the runtime's own strings and must not be freed, unlike the type
// names made by GetScriptingTypeName.
const char* GetScriptingClassName(ScriptingClassPtr klass) { return mono_class_get_name(ToMono(klass)); }
// Empty for a nested class: metadata keeps the namespace on the outermost class only, which is why
// GetScriptingMethodResolutionName walks outwards for it.
const char* GetScriptingClassNamespace(ScriptingClassPtr klass) { return mono_class_get_namespace(ToMono(klass)); }

const char* GetScriptingClassAssemblyName(ScriptingClassPtr klass)
{
    return mono_image_get_name(mono_class_get_image(ToMono(klass)));
}

ScriptingClassPtr GetScriptingClassParent(ScriptingClassPtr klass) { return FromMono(mono_class_get_parent(ToMono(klass))); }
ScriptingClassPtr GetScriptingClassDeclaringType(ScriptingClassPtr klass) { return FromMono(mono_class_get_nesting_type(ToMono(klass))); }
ScriptingImagePtr GetScriptingClassImage(ScriptingClassPtr klass) { return FromMono(mono_class_get_image(ToMono(klass))); }

// A class counts as a subclass of itself, and with interfaces checked the base may also be an
// interface the class implements.
bool IsScriptingClassSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr base)
{
    return mono_class_is_subclass_of(ToMono(klass), ToMono(base), /*check_interfaces*/ 1) != 0;
}

bool IsScriptingClassEnum(ScriptingClassPtr klass) { return mono_class_is_enum(ToMono(klass)) != 0; }
// Enums are value types too, so a caller that treats them differently has to ask
// IsScriptingClassEnum first.
bool IsScriptingClassValueType(ScriptingClassPtr klass) { return mono_class_is_valuetype(ToMono(klass)) != 0; }
bool IsScriptingClassAbstract(ScriptingClassPtr klass) { return (GetScriptingClassFlags(klass) & kScriptingClassAbstract) != 0; }
bool IsScriptingClassInterface(ScriptingClassPtr klass) { return (GetScriptingClassFlags(klass) & kScriptingClassInterface) != 0; }

// Asks System.Type.IsGenericType through the class's reflection object, so both the definition
// List<T> and an instance such as List<int> answer true.
bool IsScriptingClassGeneric(ScriptingClassPtr klass)
{
    MonoObject* type = ToMono(GetScriptingSystemTypeObject(klass));
    return ReadBooleanProperty(type, CorlibClass("System", "Type"), "IsGenericType");
}

int GetScriptingClassFlags(ScriptingClassPtr klass) { return static_cast<int>(mono_class_get_flags(ToMono(klass))); }
// Counts the object header as well, even for value types; the size of a value stored inline in an
// array comes from the element size below.
int GetScriptingClassInstanceSize(ScriptingClassPtr klass) { return mono_class_instance_size(ToMono(klass)); }
// Takes the element's class, while the next function takes the array's: Int32 here and Int32[]
// there both give 4.
int GetScriptingClassArrayElementSize(ScriptingClassPtr klass) { return mono_class_array_element_size(ToMono(klass)); }
int GetScriptingArrayClassElementSize(ScriptingClassPtr arrayClass) { return mono_array_element_size(ToMono(arrayClass)); }
ScriptingTypePtr GetScriptingClassType(ScriptingClassPtr klass) { return FromMono(mono_class_get_type(ToMono(klass))); }
ScriptingTypePtr GetScriptingEnumBaseType(ScriptingClassPtr enumClass) { return FromMono(mono_class_enum_basetype(ToMono(enumClass))); }

// HasAttribute frees the list it is given, so it must not be freed again here; the same holds for
// the method and field versions.
bool ScriptingClassHasAttribute(ScriptingClassPtr klass, ScriptingClassPtr attributeClass)
{
    return HasAttribute(mono_custom_attrs_from_class(ToMono(klass)), attributeClass);
}

// The name carries the number of type parameters after the backtick. Any assembly may define a
// List`1 of its own, so the image must also be the core library's. A class derived from List<T>
// has its own name and is not matched.
bool IsGenericListClass(ScriptingClassPtr klass)
{
    return std::strcmp(GetScriptingClassName(klass), "List`1") == 0 &&
           mono_class_get_image(ToMono(klass)) == mono_get_corlib();
}

ScriptingFieldPtr GetGenericListItemsField(ScriptingClassPtr klass)
{
    if (!IsGenericListClass(klass))
        return nullptr;
    // The field is found by position, not by name: the iterator starts at null, the first call
    // steps over the first field, and the second call's field is returned. This relies on the
    // field order of the core library in use.
    void* iterator = nullptr;
    mono_class_get_fields(ToMono(klass), &iterator);
    return FromMono(mono_class_get_fields(ToMono(klass), &iterator));
}

// --- Types ------------------------------------------------------------------------------------

ScriptingClassPtr GetScriptingClassFromType(ScriptingTypePtr type) { return FromMono(mono_class_from_mono_type(ToMono(type))); }

// Unwraps one array level, for both vectors and multidimensional arrays: int[] gives Int32,
// int[][] gives int[], and any other type gives its own class.
ScriptingClassPtr GetScriptingTypeClassOrElementClass(ScriptingTypePtr type)
{
    MonoClass* klass = mono_class_from_mono_type(ToMono(type));
    const int kind = mono_type_get_type(ToMono(type));
    if (kind == MONO_TYPE_SZARRAY || kind == MONO_TYPE_ARRAY)
        return FromMono(mono_class_get_element_class(klass));
    return FromMono(klass);
}

int GetScriptingTypeKind(ScriptingTypePtr type) { return mono_type_get_type(ToMono(type)); }
// The runtime allocates this string for the caller, who must hand it to FreeScriptingTypeName;
// plain free or delete may not match Mono's allocator.
char* GetScriptingTypeName(ScriptingTypePtr type) { return mono_type_get_name(ToMono(type)); }
void FreeScriptingTypeName(char* name) { mono_free(name); }

ScriptingObjectPtr GetScriptingSystemTypeObject(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return nullptr;
    return FromMono(reinterpret_cast<MonoObject*>(mono_type_get_object(CurrentDomain(), mono_class_get_type(ToMono(klass)))));
}

ScriptingClassPtr GetScriptingClassFromSystemType(ScriptingObjectPtr systemType)
{
    if (systemType == nullptr)
        return nullptr;
    MonoType* type = mono_reflection_type_get_type(reinterpret_cast<MonoReflectionType*>(ToMono(systemType)));
    return type != nullptr ? FromMono(mono_class_from_mono_type(type)) : nullptr;
}

// --- Methods ----------------------------------------------------------------------------------

ScriptingMethod FindScriptingMethod(ScriptingClassPtr klass, const char* name, int parameterCount)
{
    return FindScriptingMethodWithFlags(klass, name, parameterCount, 0);
}

// Searches the class, then its bases, and returns the first method that passes every test, so a
// derived method hides a base one. A count of -1 accepts any number of parameters; among overloads
// that still fit, the first one the runtime lists wins. A candidate refused by a flag does not end
// the search: a base class may still supply one. An empty ScriptingMethod means nothing was found.
ScriptingMethod FindScriptingMethodWithFlags(ScriptingClassPtr klass, const char* name, int parameterCount, int flags)
{
    for (MonoClass* current = ToMono(klass); current != nullptr; current = mono_class_get_parent(current))
    {
        void* iterator = nullptr;
        while (MonoMethod* method = mono_class_get_methods(current, &iterator))
        {
            // The name is compared first because it is the cheapest test and drops nearly every
            // method before a signature is decoded or a reflection object made.
            if (std::strcmp(mono_method_get_name(method), name) != 0)
                continue;
            MonoMethodSignature* signature = mono_method_signature(method);
            if (signature == nullptr)
                continue; // a signature naming a type that does not load: never callable
            const int count = static_cast<int>(mono_signature_get_param_count(signature));
            if (parameterCount != -1 && parameterCount != count)
                continue;
            if (IsOpenGenericMethod(method))
                continue;
            if (!PassesSearchFlags(method, count, flags))
                continue;
            return MakeScriptingMethod(FromMono(method));
        }
        // Tested only after the whole class was listed, so the flag cuts off the base classes but
        // no overload of this one.
        if (flags & kScriptingMethodThisClassOnly)
            break;
    }
    return ScriptingMethod{};
}

ScriptingMethod FindScriptingMethodInHierarchy(ScriptingClassPtr klass, const char* name, int flags)
{
    return FindScriptingMethodWithFlags(klass, name, -1, flags);
}

// Appends the class's own methods without any filter: base classes are not visited, and open
// generic methods are included, which the searches above skip.
void CollectScriptingClassMethods(ScriptingClassPtr klass, std::vector<ScriptingMethod>& methods)
{
    void* iterator = nullptr;
    while (MonoMethod* method = mono_class_get_methods(ToMono(klass), &iterator))
        methods.push_back(MakeScriptingMethod(FromMono(method)));
}

const char* GetScriptingMethodName(ScriptingMethodHandle method) { return mono_method_get_name(ToMono(method)); }

// Counts declared parameters only; the instance itself is not among them. The signature must load,
// since it is not tested for null here.
int GetScriptingMethodParamCount(ScriptingMethodHandle method)
{
    return static_cast<int>(mono_signature_get_param_count(mono_method_signature(ToMono(method))));
}

ScriptingTypePtr GetScriptingMethodParamType(ScriptingMethodHandle method, int index)
{
    MonoMethodSignature* signature = mono_method_signature(ToMono(method));
    void* iterator = nullptr;
    MonoType* type = nullptr;
    // Parameters can only be reached by iterating from the first, so index 2 takes three steps. An
    // index past the end returns null, and a negative one never enters the loop and gives null as
    // well.
    for (int i = 0; i <= index; ++i)
        if ((type = mono_signature_get_params(signature, &iterator)) == nullptr)
            return nullptr;
    return FromMono(type);
}

ScriptingTypePtr GetScriptingMethodReturnType(ScriptingMethodHandle method)
{
    return FromMono(mono_signature_get_return_type(mono_method_signature(ToMono(method))));
}

ScriptingClassPtr GetScriptingMethodClass(ScriptingMethodHandle method) { return FromMono(mono_method_get_class(ToMono(method))); }

bool IsScriptingMethodInstance(ScriptingMethodHandle method)
{
    uint32_t implementationFlags = 0;
    // Mono returns the method attributes, where the static bit lives, and writes the
    // implementation attributes through the pointer; IsScriptingMethodInternalCall needs that
    // second set.
    return (mono_method_get_flags(ToMono(method), &implementationFlags) & MONO_METHOD_ATTR_STATIC) == 0;
}

// True for the definition Make<T> and for the instance Make<int>. The metadata check answers for
// ordinary methods before a reflection object is created.
bool IsScriptingMethodGeneric(ScriptingMethodHandle method)
{
    if (!MethodDefinitionHasGenericParameters(ToMono(method)))
        return false;
    MonoObject* info = reinterpret_cast<MonoObject*>(mono_method_get_object(CurrentDomain(), ToMono(method), nullptr));
    return ReadBooleanProperty(info, CorlibClass("System.Reflection", "MethodBase"), "IsGenericMethod");
}

// Only a method with its type arguments filled in: Make<T> is both generic and a generic
// definition, so it gives false, while Make<int> is generic but no definition, so it gives true.
bool IsScriptingMethodInflated(ScriptingMethodHandle method)
{
    if (!MethodDefinitionHasGenericParameters(ToMono(method)))
        return false;
    MonoObject* info = reinterpret_cast<MonoObject*>(mono_method_get_object(CurrentDomain(), ToMono(method), nullptr));
    MonoClass* methodBase = CorlibClass("System.Reflection", "MethodBase");
    return ReadBooleanProperty(info, methodBase, "IsGenericMethod") &&
           !ReadBooleanProperty(info, methodBase, "IsGenericMethodDefinition");
}

bool ScriptingMethodHasAttribute(ScriptingMethodHandle method, ScriptingClassPtr attributeClass)
{
    return HasAttribute(mono_custom_attrs_from_method(ToMono(method)), attributeClass);
}

bool IsScriptingMethodInternalCall(ScriptingMethodHandle method)
{
    uint32_t implementationFlags = 0;
    mono_method_get_flags(ToMono(method), &implementationFlags);
    return (implementationFlags & MONO_METHOD_IMPL_ATTR_INTERNAL_CALL) != 0;
}

// Builds a name such as "Game.Outer/Inner::Run(System.Int32,System.String)". Parameter types are
// part of it, so overloads get different names; the return type is not.
std::string GetScriptingMethodResolutionName(ScriptingMethodHandle method)
{
    MonoClass* klass = mono_method_get_class(ToMono(method));
    std::string className = mono_class_get_name(klass);
    MonoClass* outermost = klass;
    // Each enclosing class is put in front, so Inner becomes Outer/Inner, and the last one reached
    // supplies the namespace.
    for (MonoClass* outer = mono_class_get_nesting_type(klass); outer != nullptr; outer = mono_class_get_nesting_type(outer))
    {
        className = std::string(mono_class_get_name(outer)) + "/" + className;
        outermost = outer;
    }
    std::string name = mono_class_get_namespace(outermost);
    if (!name.empty())
        name += ".";
    name += className;
    name += "::";
    name += mono_method_get_name(ToMono(method));
    name += "(";
    MonoMethodSignature* signature = mono_method_signature(ToMono(method));
    void* iterator = nullptr;
    bool first = true;
    // A signature that does not load ends the loop at once and leaves an empty parameter list.
    while (MonoType* type = signature != nullptr ? mono_signature_get_params(signature, &iterator) : nullptr)
    {
        if (!first)
            name += ",";
        first = false;
        // The reflection form: "System.Int32&" for a by-reference parameter, "System.Int32[]" for an array.
        char* typeName = mono_type_get_name(type);
        name += typeName;
        mono_free(typeName);
    }
    name += ")";
    return name;
}

// Picks the override that the object's actual class would run for this method; a method that is
// not virtual comes back unchanged.
ScriptingMethod GetScriptingVirtualMethod(ScriptingObjectPtr object, ScriptingMethodHandle method)
{
    return MakeScriptingMethod(FromMono(mono_object_get_virtual_method(ToMono(object), ToMono(method))));
}

// --- Fields -----------------------------------------------------------------------------------

void CollectScriptingClassFields(ScriptingClassPtr klass, std::vector<ScriptingFieldPtr>& fields)
{
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(ToMono(klass), &iterator))
        fields.push_back(FromMono(field));
}

// Goes from the derived class to its bases, so a field that hides a base field of the same name is
// the one found.
ScriptingFieldPtr GetScriptingFieldFromName(ScriptingClassPtr klass, const char* name)
{
    for (MonoClass* current = ToMono(klass); current != nullptr; current = mono_class_get_parent(current))
        if (MonoClassField* field = mono_class_get_field_from_name(current, name))
            return FromMono(field);
    return nullptr;
}

const char* GetScriptingFieldName(ScriptingFieldPtr field) { return mono_field_get_name(ToMono(field)); }
ScriptingTypePtr GetScriptingFieldType(ScriptingFieldPtr field) { return FromMono(mono_field_get_type(ToMono(field))); }
int GetScriptingFieldFlags(ScriptingFieldPtr field) { return static_cast<int>(mono_field_get_flags(ToMono(field))); }
ScriptingClassPtr GetScriptingFieldParent(ScriptingFieldPtr field) { return FromMono(mono_field_get_parent(ToMono(field))); }
// For a field of a value type the offset still includes the object header, as if the value were
// boxed; subtract the header's size to address a value stored inline.
int GetScriptingFieldOffset(ScriptingFieldPtr field) { return static_cast<int>(mono_field_get_offset(ToMono(field))); }

// For a reference field `value` is the object pointer itself, for a value type the address of the
// value. GetScriptingFieldValue differs: it always takes the address of storage to fill, for a
// reference the address of a pointer.
void SetScriptingFieldValue(ScriptingObjectPtr object, ScriptingFieldPtr field, const void* value)
{
    mono_field_set_value(ToMono(object), ToMono(field), const_cast<void*>(value));
}

bool SetScriptingFieldValueByName(ScriptingObjectPtr object, const char* name, const void* value)
{
    ScriptingFieldPtr field = GetScriptingFieldFromName(GetScriptingObjectClass(object), name);
    if (field == nullptr)
        return false;
    SetScriptingFieldValue(object, field, value);
    return true;
}

void GetScriptingFieldValue(ScriptingObjectPtr object, ScriptingFieldPtr field, void* value)
{
    mono_field_get_value(ToMono(object), ToMono(field), value);
}

bool ScriptingFieldHasAttribute(ScriptingFieldPtr field, ScriptingClassPtr attributeClass)
{
    return HasAttribute(mono_custom_attrs_from_field(mono_field_get_parent(ToMono(field)), ToMono(field)), attributeClass);
}

namespace
{
// A custom attribute's data: the prolog 0x0001, then the fixed arguments; a string is a
// compressed length (0xFF for null) and that many UTF-8 bytes. False when the data holds none.
bool ReadFirstStringArgument(const uint8_t* data, uint32_t size, std::string& text)
{
    // Three bytes are the least that can hold a string argument: the prolog and a one-byte length.
    // The bytes do not tell the argument's type, so the attribute must be one whose constructor
    // takes a string first.
    if (size < 3 || data[0] != 0x01 || data[1] != 0x00 || data[2] == 0xFF)
        return false;
    uint32_t length = 0;
    uint32_t position = 2;
    const uint8_t first = data[position];
    if ((first & 0x80) == 0)
    {
        // Top bit clear: the byte is the length itself, up to 127.
        length = first;
        position += 1;
    }
    else if ((first & 0xC0) == 0x80 && size >= position + 2)
    {
        // Top bits 10 mark a two-byte length, high bits first: 0x81 0x2C gives (1 << 8) | 0x2C =
        // 300.
        length = (static_cast<uint32_t>(first & 0x3F) << 8) | data[position + 1];
        position += 2;
    }
    else if ((first & 0xE0) == 0xC0 && size >= position + 4)
    {
        // Top bits 110 mark a four-byte length: 0xC0 0x00 0x40 0x00 gives 16384.
        length = (static_cast<uint32_t>(first & 0x1F) << 24) | (static_cast<uint32_t>(data[position + 1]) << 16) |
                 (static_cast<uint32_t>(data[position + 2]) << 8) | data[position + 3];
        position += 4;
    }
    else
        return false;
    // The branches above leave `position` at most `size`, so the subtraction cannot wrap, whereas
    // adding a huge length to `position` could.
    if (length > size - position)
        return false;
    text.assign(reinterpret_cast<const char*>(data + position), length);
    return true;
}
} // namespace

void GetScriptingFieldAttributeStrings(ScriptingFieldPtr field, ScriptingClassPtr attributeClass, std::vector<std::string>& strings)
{
    MonoCustomAttrInfo* attributes = mono_custom_attrs_from_field(mono_field_get_parent(ToMono(field)), ToMono(field));
    if (attributes == nullptr)
        return;
    // Only entries of exactly this class count, not of classes derived from it. An attribute
    // applied several times adds one string for each use, and entries without a readable string
    // add nothing.
    for (int i = 0; i < attributes->num_attrs; ++i)
    {
        const MonoCustomAttrEntry& entry = attributes->attrs[i];
        std::string text;
        if (entry.ctor != nullptr && mono_method_get_class(entry.ctor) == ToMono(attributeClass) &&
            ReadFirstStringArgument(entry.data, entry.data_size, text))
            strings.push_back(std::move(text));
    }
    // The entries' data belongs to this list, so it is freed only after the texts have been copied
    // out.
    mono_custom_attrs_free(attributes);
}

std::string FormatUnsupportedEnumFieldMessage(ScriptingFieldPtr field)
{
    char* typeName = GetScriptingTypeName(GetScriptingFieldType(field));
    std::string message = Format("Unsupported enum type '%s' used for field '%s' in class '%s'", typeName,
                                 GetScriptingFieldName(field), GetScriptingClassName(GetScriptingFieldParent(field)));
    // Freed only after Format has copied the name into the message.
    FreeScriptingTypeName(typeName);
    return message;
}
