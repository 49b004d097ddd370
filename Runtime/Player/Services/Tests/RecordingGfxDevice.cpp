/*
 * Logs a requested read-back and, unless told to fail, fills the destination with tightly packed
 * RGBA rows from the test's paint function.
 */
#include "Runtime/Player/Services/Tests/RecordingGfxDevice.h"

bool RecordingGfxDevice::ReadPixelsRGBA32(int x, int y, int width, int height, uint8_t* destination)
{
    m_Log.push_back("read " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) + "x" +
                    std::to_string(height));
    // Counted before the failure check, so a failed read uses up an index too.
    const int readIndex = m_ReadCount++;
    if (m_ReadFails)
        return false;
    for (int row = 0; row < height; ++row)
    {
        for (int column = 0; column < width; ++column)
        {
            // The top byte is red: 0x0D07027F is stored as 13, 7, 2, 127.
            const uint32_t rgba = m_Frame != nullptr ? m_Frame(column, row, readIndex) : 0;
            uint8_t* pixel = destination + 4 * (static_cast<size_t>(row) * static_cast<size_t>(width) + column);
            pixel[0] = static_cast<uint8_t>(rgba >> 24);
            pixel[1] = static_cast<uint8_t>(rgba >> 16);
            pixel[2] = static_cast<uint8_t>(rgba >> 8);
            pixel[3] = static_cast<uint8_t>(rgba);
        }
    }
    return true;
}
