/*
 * Builds the single tuning object on first call and keeps it.
 */
#include "Runtime/Physics2D/Box2DTuning.h"

Box2DTuning& GetBox2DTuning()
{
    static Box2DTuning s_Tuning;
    return s_Tuning;
}
