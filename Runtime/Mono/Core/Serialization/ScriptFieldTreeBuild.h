#pragma once
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldCommandBuilder.h"
#include "Runtime/Serialization/Transfer/TreeBuild.h"

// The TreeBuild commands: every serialised field becomes a type-tree node (name, type name, meta
// flags, byte size, version, alignment marks) below the current node, so that the tree of a class
// describes node for node the bytes LinearWrite writes for it. The handlers never read managed
// values: the tree is the same with or without an instance, and an array always has one "data"
// node whatever its length.
template<>
const ScriptFieldKindTable& GetScriptFieldKindTable<TreeBuild>();

// "PPtr<$" + the managed class name + ">", the type of a script object-reference node. Built at
// its full length: class names of any length keep their own type name.
TempString MakeScriptPPtrTypeName(ScriptingClassPtr klass);
