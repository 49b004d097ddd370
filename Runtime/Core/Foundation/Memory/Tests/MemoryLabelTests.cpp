/*
 * Checks the printed name of memory labels, for a selection from the name table and for numbers
 * beyond its end.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Memory/MemoryLabel.h"
#include <string>

TEST(MemoryLabel, NamedLabelsPrintTheirTableName)
{
    struct Row { MemoryLabel label; const char* name; };
    const Row rows[] = {
        {kMemDefault, "Default"}, {kMemNewDelete, "NewDelete"}, {kMemManager, "Manager"},
        {kMemTexture, "Texture"}, {kMemBaseObject, "BaseObject"}, {kMemString, "String"},
        {kMemTempAlloc, "TempAlloc"}, {kMemTempJobAlloc, "TempJobAlloc"}, {kMemTempOverflow, "TempOverflow"},
        {kMemSketchUp, "SketchUp"},
    };
    for (const Row& row : rows)
        EXPECT_STREQ(row.name, GetMemoryLabelName(row.label)) << row.label;
    // Pins the number of the table's last label, which makes 115 in the next test the first number
    // past the end.
    EXPECT_EQ(114u, kMemSketchUp);
}

TEST(MemoryLabel, EveryNumberPastTheTablePrintsCustom)
{
    for (MemoryLabel label : {115u, 116u, 600u, 0xFFFFFFFFu})
        EXPECT_STREQ("Custom", GetMemoryLabelName(label)) << label;
}
