/*
 * Supplies the six instantiations that the header declares extern; a transfer kind added there
 * needs its line here.
 */
#include "Runtime/IMGUI/Core/GUIStyle.h"

template void GUIStyle::Transfer(TreeBuild&);
template void GUIStyle::Transfer(LinearWrite&);
template void GUIStyle::Transfer(LinearRead&);
template void GUIStyle::Transfer(LinearReadSwapped&);
template void GUIStyle::Transfer(MatchingRead&);
template void GUIStyle::Transfer(IdRemap&);
