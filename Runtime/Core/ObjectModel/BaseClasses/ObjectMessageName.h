#pragma once
#include <cstdint>
#include <string>

class Object;

// How a message names the object it reports on, for a person to find it: the object's name in
// quotes ("'Hero'"). A nameless one — a read cut short loses the name first — is named by the file
// it was loaded from and its path ID there ("at path ID 7 of 'level0'"), or, when it comes from no
// file, by its instance ID ("with instance ID -12"). It follows the class name in a message:
// "Avatar %s has corrupt stored data (...)". Asks the persistent manager, which loads nothing:
// any thread, during a read too.
std::string ObjectNameForMessage(const Object& object);

// A global manager's name is its class name: the file it was loaded from says more ("of
// 'mainData'"); one from no file is named as ObjectNameForMessage names it.
std::string ManagerNameForMessage(const Object& manager);

// The file the object was loaded from and its path ID there; false when it comes from no file.
bool StoredPlaceOfObject(const Object& object, std::string& path, int64_t& pathID);
