#pragma once
#include <string>
#include <vector>

class GameObject;

// The links of a loaded hierarchy as text, so that one assertion checks them all. One line per
// game object, the root first, then depth first in sibling order:
//   "<name> <active|inactive>: <component classes> | father <name or -> | children <names>"
// A component is written "<class>" when its game-object link comes back to this object, else
// "<class>(of <other name or null>)"; a null entry is "null". A child is written by its game
// object's name, with "(father <name or null>)" added when its father link does not come back; a
// null child is "null". The father is followed by "(not listing)" when it does not list this
// object. A game object without a transform at entry 0 has "| no transform" instead of the links.
std::vector<std::string> DescribeHierarchy(const GameObject& root);
