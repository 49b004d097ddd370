#pragma once
#include <string>
#include <vector>

// The human traits' display names, built by the Animator's class start-up from the human name
// table: 92 muscles (the 52 body muscles, then each hand's 20 finger muscles, finger by finger)
// and 54 bones (the 24 body bones, then each hand's 15 phalanges).
void BuildHumanTraitNames();
void FreeHumanTraitNames();
const std::vector<std::string>& GetHumanTraitMuscleNames();
const std::vector<std::string>& GetHumanTraitBoneNames();
