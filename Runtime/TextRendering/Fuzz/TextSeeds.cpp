// The seeds of the text target: plain, wrapped and marked-up texts in each font and setting: the
// DejaVu font, its file read afresh, the sample stored font and its stored form as given.
#include <cstdint>
#include <fstream>
#include <string>

namespace
{
bool WriteSeed(const std::string& path, uint8_t way, uint8_t settings, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out.put(char(way));
    out.put(char(settings));
    out.put(char(text.size() & 0xFF));
    out.put(char(text.size() >> 8));
    for (char c : text)
    {
        out.put(c);
        out.put(0);
    }
    return bool(out);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const std::string folder = argv[1];
    const std::string texts[] = {
        "Hello, world",
        "A line that is long enough to wrap over several lines\tafter a tab\nand a new line",
        "<b>bold</b> <i>italic</i> <color=#ff8000>orange</color> <size=30>big</size> <material=2>m</material>",
        "<quad material=1 size=20 x=0.1 y=0.2 width=0.5 height=0.5> image <color=red>named</color> <b><i>both</i></b>",
        "AV To kerning AVAVAV",
    };
    const uint8_t settings[] = {0x00, 0x01, 0x03, 0x05, 0x0B, 0x27, 0x43};
    int written = 0;
    bool ok = true;
    // Ways: the DejaVu font (0), DejaVu read afresh (9), the sample stored font read linearly (10)
    // and through its type tree (26).
    for (uint8_t way : {0, 9, 10, 26})
        for (size_t t = 0; t < std::size(texts); ++t)
            for (uint8_t setting : settings)
                ok = WriteSeed(folder + "/seed" + std::to_string(written++), way, setting, texts[t]) && ok;
    return ok ? 0 : 1;
}
