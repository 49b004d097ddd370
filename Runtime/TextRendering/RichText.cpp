/*
 * Finds the markup tags in a UTF-16 text and lists them as format changes, leaving the text itself
 * untouched. ParseRichText walks the text and at each "<" lets a RichTextScanner match a tag name
 * and read its value or quad attributes, with one position handed from step to step. TagsNest then
 * checks the finished list; if opening and closing tags do not pair up, the whole list is emptied.
 */
#include "Runtime/TextRendering/RichText.h"
#include <cstdio>
#include <string>
#include "Runtime/Core/Foundation/Color/HTMLColor.h"
#include "Runtime/Core/Foundation/Strings/StringUtilities.h"

namespace
{
// The values index kTagNames and kTagFlags, so all three must keep the same order. Entries up to
// kTagQuad are tags in their own right; those after it have meaning only as quad attributes, and
// ParseRichText relies on that split.
enum RichTextTag
{
    kTagBold,
    kTagItalic,
    kTagColor,
    kTagSize,
    kTagMaterial,
    kTagQuad,
    kTagX,
    kTagY,
    kTagWidth,
    kTagHeight,
    kTagCount,
    kNoTag = -1,
};
constexpr const char* kTagNames[kTagCount] = {"b", "i", "color", "size", "material", "quad", "x", "y", "width", "height"};
constexpr int32_t kTagFlags[kTagCount] = {TextFormatChange::kBold, TextFormatChange::kItalic, TextFormatChange::kColor,
                                          TextFormatChange::kSize, TextFormatChange::kMaterial, TextFormatChange::kQuad,
                                          0, 0, 0, 0};

// Reads a borrowed text, which must outlive the scanner. Positions count UTF-16 units and are
// moved by the methods as they consume input.
class RichTextScanner
{
public:
    RichTextScanner(const uint16_t* text, int32_t length) : m_Text(text), m_Length(length) {}

    // Gives 0 past the end, which a real zero unit in the text gives too, so callers that must
    // tell them apart also ask IsEnd.
    uint16_t At(int32_t position) const { return position < m_Length ? m_Text[position] : 0; }
    bool IsEnd(int32_t position) const { return position >= m_Length; }

    // Whether the name stands at the position, ASCII letters in either case. Whole code units are
    // compared, so a character outside ASCII never reads as a letter of a tag name.
    bool NameAt(int32_t position, const char* name) const
    {
        for (; *name != 0; ++name, ++position)
        {
            if (IsEnd(position))
                return false;
            uint16_t unit = m_Text[position];
            if (unit >= 'A' && unit <= 'Z')
                unit = static_cast<uint16_t>(unit + ('a' - 'A'));
            if (unit != static_cast<uint8_t>(*name))
                return false;
        }
        return true;
    }

    // The tag whose name starts at the position and is accepted by the character after it; the
    // position then points there.
    RichTextTag MatchTag(int32_t& position, bool closing) const
    {
        for (int tag = 0; tag < kTagCount; ++tag)
        {
            if (!NameAt(position, kTagNames[tag]))
                continue;
            const int32_t after = position + static_cast<int32_t>(std::char_traits<char>::length(kTagNames[tag]));
            const uint16_t next = At(after);
            if (IsEnd(after))
                continue;
            // The following character decides, so a name that is merely the start of a word fails:
            // "<big>" matches "b" but is followed by "i". Values are accepted on opening tags
            // only, and a space only after "quad".
            if ((next == '=' && !closing) || (next == ' ' && tag == kTagQuad) || next == '>')
            {
                position = after;
                return static_cast<RichTextTag>(tag);
            }
        }
        return kNoTag;
    }

    // A value after "=" up to ">", the end or (for quad attributes) a space; quotes around it go.
    std::string ReadValue(int32_t& position, bool spaceEnds) const
    {
        std::string value;
        // A tag without a value, such as "<color>", gives an empty string and leaves the position
        // where it was.
        if (At(position) != '=' || IsEnd(position))
            return value;
        ++position;
        for (; !IsEnd(position); ++position)
        {
            const uint16_t unit = m_Text[position];
            // Stops on the terminator without consuming it, so the caller still finds the ">"
            // there. Quotes do not protect a ">" inside them.
            if (unit == '>' || (spaceEnds && unit == ' '))
                break;
            // One byte per unit; units above 0xFF cannot be part of a valid value and become "?".
            value.push_back(unit <= 0xFF ? static_cast<char>(unit) : '?');
        }
        // At least one character must stand between the quotes, so a bare pair of quotes is kept
        // as it is.
        if (value.size() >= 3 && (value.front() == '\'' || value.front() == '"') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value;
    }

    // Reads name=value pairs until ">" or the end of the text. Flags of the attributes found are
    // added to the quad's own.
    void ReadQuadAttributes(int32_t& position, TextFormatChange& change) const
    {
        while (!IsEnd(position) && m_Text[position] != '>')
        {
            RichTextTag attribute = kNoTag;
            int32_t after = position;
            for (int tag = 0; tag < kTagCount && attribute == kNoTag; ++tag)
            {
                const int32_t end = position + static_cast<int32_t>(std::char_traits<char>::length(kTagNames[tag]));
                // The "=" must follow directly, so "size =20" is not taken as an attribute.
                if (NameAt(position, kTagNames[tag]) && At(end) == '=' && !IsEnd(end))
                {
                    attribute = static_cast<RichTextTag>(tag);
                    after = end;
                }
            }
            if (attribute == kNoTag)
            {
                // Spaces and unknown characters are stepped over singly. In " size=20 x=0.1" the
                // first space is skipped, "20" ends at the second space, and the loop goes on from
                // there.
                ++position;
                continue;
            }
            position = after;
            const std::string value = ReadValue(position, true);
            switch (attribute)
            {
                case kTagColor:
                    change.flags |= TextFormatChange::kColor;
                    if (!ParseHTMLColor(value, change.color))
                        change.color = ColorRGBA32(255, 255, 255, 255);
                    break;
                case kTagSize:
                    change.flags |= TextFormatChange::kSize;
                    change.size = static_cast<int32_t>(StringToInt(value.c_str()));
                    break;
                case kTagMaterial:
                    change.flags |= TextFormatChange::kMaterial;
                    change.material = static_cast<int32_t>(StringToInt(value.c_str()));
                    break;
                // When the value is not a number, sscanf writes nothing and the field keeps its
                // default.
                case kTagX: std::sscanf(value.c_str(), "%f", &change.x); break;
                case kTagY: std::sscanf(value.c_str(), "%f", &change.y); break;
                case kTagWidth: std::sscanf(value.c_str(), "%f", &change.width); break;
                case kTagHeight: std::sscanf(value.c_str(), "%f", &change.height); break;
                default: break; // "b", "i" and "quad" are accepted and ignored
            }
        }
    }

private:
    const uint16_t* m_Text;
    int32_t m_Length;
};

// Every opening record is closed by a record of the same kind, innermost first.
bool TagsNest(const std::vector<TextFormatChange>& changes)
{
    // Holds the flags of the tags still open, innermost last. For "<b><i></b></i>" it holds bold
    // and italic when the closing bold arrives, which does not match italic, so the check fails.
    std::vector<int32_t> open;
    for (const TextFormatChange& change : changes)
    {
        if ((change.flags & TextFormatChange::kClosing) == 0)
        {
            open.push_back(change.flags);
            continue;
        }
        if (open.empty() || open.back() != (change.flags & ~TextFormatChange::kClosing))
            return false;
        open.pop_back();
    }
    // A tag left open fails the check as well; a text without tags passes.
    return open.empty();
}
} // namespace

// Replaces the contents of changes with records in text order. "<b>hi</b>" gives a bold record at
// 0 with length 3 and a closing one at 5 with length 4.
void ParseRichText(const uint16_t* text, int32_t length, std::vector<TextFormatChange>& changes)
{
    changes.clear();
    const RichTextScanner scanner(text, length);
    for (int32_t p = 0; p < length;)
    {
        // A "<" as the last unit cannot start a tag, and the check keeps the read of text[p + 1]
        // inside the text.
        if (text[p] != '<' || p + 1 == length)
        {
            ++p;
            continue;
        }
        const bool closing = text[p + 1] == '/';
        int32_t position = p + (closing ? 2 : 1);
        const RichTextTag tag = scanner.MatchTag(position, closing);
        // A "<" that starts no known tag stays ordinary text, and scanning resumes right behind
        // it.
        if (tag == kNoTag)
        {
            ++p;
            continue;
        }
        TextFormatChange change;
        // Kept by a lone attribute name such as "<width>": a closing record without a kind, which
        // matches no open tag and so makes TagsNest reject the list.
        change.flags = TextFormatChange::kClosing;
        if (tag <= kTagQuad)
        {
            change.flags = closing ? (kTagFlags[tag] | TextFormatChange::kClosing) : kTagFlags[tag];
            if (!closing)
            {
                if (tag == kTagColor)
                {
                    // A colour that cannot be parsed becomes opaque white; the tag still counts
                    // and still needs its closing partner.
                    if (!ParseHTMLColor(scanner.ReadValue(position, false), change.color))
                        change.color = ColorRGBA32(255, 255, 255, 255);
                }
                else if (tag == kTagSize)
                    change.size = static_cast<int32_t>(StringToInt(scanner.ReadValue(position, false).c_str()));
                else if (tag == kTagMaterial)
                    change.material = static_cast<int32_t>(StringToInt(scanner.ReadValue(position, false).c_str()));
                else if (tag == kTagQuad)
                    scanner.ReadQuadAttributes(position, change);
            }
        }
        change.startIndex = p;
        // Covers the tag including its ">": "<size=30>" starting at 5 has its ">" at 13, which
        // gives 13 - 5 + 1 = 9.
        change.length = position - p + 1;
        changes.push_back(change);
        if (tag == kTagQuad && !closing)
        {
            // A quad has no content and is closed at once by an empty record. Copying the record
            // after its attributes were read carries over the added flags, which TagsNest compares
            // in full. A written "</quad>" finds nothing left to close and voids the markup.
            TextFormatChange end = change;
            end.length = 0;
            end.flags |= TextFormatChange::kClosing;
            changes.push_back(end);
        }
        p = position + 1;
    }
    // All or nothing: a single unpaired tag leaves the caller with no changes at all, not with the
    // valid part.
    if (!TagsNest(changes))
        changes.clear();
}
