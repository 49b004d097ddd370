// The dataset description: a small XML reader for the one shape of file the kit writes. It reads
// elements, attributes, comments, the XML declaration and the five predefined entities; anything
// else is an error, so a file that is not ours is refused rather than half-read.
#include "Platform/ARTracking/Dataset.h"
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>
#include <unordered_set>

namespace ark
{
namespace
{
// A running total for the whole process of attribute comparisons and duplicate checks. Nothing
// here resets it, so a measurement is the difference of two readings. An element with name and
// size in that order costs five steps: two while it is read, one to look up name and two to look
// up size.
std::atomic<uint64_t> g_AttributeSteps{0};

// Relaxed order is enough because the counter guards no other data; the addition stays atomic when
// several threads parse at once.
void CountAttributeSteps(uint64_t steps)
{
    g_AttributeSteps.fetch_add(steps, std::memory_order_relaxed);
}

struct XmlElement
{
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<XmlElement> children;

    // The reader asks for a few known attributes of each element; a scan for each is linear.
    const std::string* Attribute(std::string_view key) const
    {
        // The result points into this element, so it holds only while the element lives and its
        // attributes do not change. Null means the attribute is absent, which is not the same as
        // an empty value.
        for (const auto& [k, v] : attributes)
        {
            CountAttributeSteps(1);
            if (k == key)
                return &v;
        }
        return nullptr;
    }
};

// ReadElement calls itself for each child, so this bounds the stack a file can use. The root is
// read at depth 0: sixteen levels are accepted and a seventeenth is refused.
constexpr int kMaxDepth = 16;

// A recursive-descent reader around one cursor, m_Pos, which only moves forward. A reading method
// that returns false has left its reason in m_Error, and its callers pass the false up without
// reading on. The text is held as a view, so it must outlive the reader.
class XmlReader
{
public:
    explicit XmlReader(std::string_view text) : m_Text(text) {}

    bool ReadDocument(XmlElement& root, std::string& error)
    {
        SkipMisc();
        // SkipMisc cannot return a failure. An unterminated comment leaves the cursor on its '<',
        // so ReadElement fails at the name after it, and the earlier reason is the one reported.
        if (!ReadElement(root, 0))
        {
            error = m_Error;
            return false;
        }
        SkipMisc();
        // An unterminated comment after the root also ends here, because the cursor stays in front
        // of it.
        if (m_Pos != m_Text.size())
        {
            error = "text after the root element";
            return false;
        }
        return true;
    }

private:
    bool Fail(const std::string& message)
    {
        // The first failure is the one nearest the cause, so later ones do not replace it. The
        // constant false lets a caller record the reason and fail in one return statement.
        if (m_Error.empty())
            m_Error = message + " at byte " + std::to_string(m_Pos);
        return false;
    }
    // Near the end substr gives a shorter view, which compares unequal instead of reading beyond
    // the text. It throws for a start past the end, so m_Pos must never exceed the text's size.
    bool StartsWith(std::string_view s) const { return m_Text.substr(m_Pos, s.size()) == s; }
    void SkipSpace()
    {
        while (m_Pos < m_Text.size() && (m_Text[m_Pos] == ' ' || m_Text[m_Pos] == '\t' || m_Text[m_Pos] == '\n' || m_Text[m_Pos] == '\r'))
            ++m_Pos;
    }
    bool SkipPast(std::string_view end)
    {
        size_t found = m_Text.find(end, m_Pos);
        if (found == std::string_view::npos)
            return Fail("unterminated markup");
        m_Pos = found + end.size();
        return true;
    }
    // Space, comments and the declaration between elements.
    void SkipMisc()
    {
        for (;;)
        {
            SkipSpace();
            if (StartsWith("<!--"))
            {
                if (!SkipPast("-->"))
                    return;
            }
            else if (StartsWith("<?"))
            {
                if (!SkipPast("?>"))
                    return;
            }
            else
                return;
        }
    }
    static bool IsNameChar(char c)
    {
        // Plain range tests keep the program's locale out of it; a byte outside ASCII ends the
        // name.
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' || c == ':';
    }
    bool ReadName(std::string& name)
    {
        size_t start = m_Pos;
        while (m_Pos < m_Text.size() && IsNameChar(m_Text[m_Pos]))
            ++m_Pos;
        if (m_Pos == start)
            return Fail("a name expected");
        name.assign(m_Text.substr(start, m_Pos - start));
        return true;
    }
    // Works in one pass and never looks at its output again, so "&amp;lt;" becomes "&lt;" and not
    // "<". The cursor still stands at the start of the value, so that is the byte an error names.
    bool Decode(std::string_view raw, std::string& out)
    {
        static const std::pair<std::string_view, char> kEntities[] = {
            {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
        out.clear();
        for (size_t i = 0; i < raw.size();)
        {
            if (raw[i] == '<')
                return Fail("'<' inside a value");
            if (raw[i] != '&')
            {
                out += raw[i++];
                continue;
            }
            bool known = false;
            for (const auto& [entity, c] : kEntities)
                if (raw.substr(i, entity.size()) == entity)
                {
                    out += c;
                    i += entity.size();
                    known = true;
                    break;
                }
            if (!known)
                return Fail("an unknown entity");
        }
        return true;
    }
    bool ReadElement(XmlElement& element, int depth)
    {
        if (depth >= kMaxDepth)
            return Fail("elements nested too deeply");
        if (!StartsWith("<"))
            return Fail("an element expected");
        ++m_Pos;
        if (!ReadName(element.name))
            return false;
        // The names given so far, as views of the text: a name given twice is found in one step
        // however many the element has.
        std::unordered_set<std::string_view> given;
        for (;;)
        {
            SkipSpace();
            if (StartsWith("/>"))
            {
                m_Pos += 2;
                return true;
            }
            if (StartsWith(">"))
            {
                ++m_Pos;
                break;
            }
            std::string key;
            const size_t keyStart = m_Pos;
            if (!ReadName(key))
                return false;
            // The view is taken from m_Text and not from key: key is moved into the element below,
            // which would leave a view of it dangling in the set.
            const std::string_view keyText = m_Text.substr(keyStart, key.size());
            SkipSpace();
            if (!StartsWith("="))
                return Fail("'=' expected after an attribute name");
            ++m_Pos;
            SkipSpace();
            if (m_Pos >= m_Text.size() || (m_Text[m_Pos] != '"' && m_Text[m_Pos] != '\''))
                return Fail("a quoted value expected");
            char quote = m_Text[m_Pos++];
            // Only the kind of quote that opened the value closes it, so the other kind may stand
            // inside it unescaped.
            size_t end = m_Text.find(quote, m_Pos);
            if (end == std::string_view::npos)
                return Fail("an unterminated value");
            std::string value;
            if (!Decode(m_Text.substr(m_Pos, end - m_Pos), value))
                return false;
            m_Pos = end + 1;
            CountAttributeSteps(1);
            if (!given.insert(keyText).second)
                return Fail("attribute '" + key + "' given twice");
            element.attributes.emplace_back(std::move(key), std::move(value));
        }
        // Content: child elements, comments and space; the format carries no text.
        for (;;)
        {
            // SkipMisc reports an unterminated comment only through m_Error, hence the test after
            // it.
            SkipMisc();
            if (!m_Error.empty())
                return false;
            if (m_Pos >= m_Text.size())
                return Fail("element '" + element.name + "' is not closed");
            // This has to come before the test for '<', which a closing tag would pass as well.
            if (StartsWith("</"))
            {
                m_Pos += 2;
                std::string closing;
                if (!ReadName(closing))
                    return false;
                if (closing != element.name)
                    return Fail("'" + element.name + "' closed by '" + closing + "'");
                SkipSpace();
                if (!StartsWith(">"))
                    return Fail("'>' expected");
                ++m_Pos;
                return true;
            }
            if (!StartsWith("<"))
                return Fail("text inside '" + element.name + "'");
            // The child is filled in place. The reference stays valid because the call adds only
            // to the child's own children; this vector grows again only after the call has
            // returned.
            element.children.emplace_back();
            if (!ReadElement(element.children.back(), depth + 1))
                return false;
        }
    }

    std::string_view m_Text;
    size_t m_Pos = 0;
    std::string m_Error;
};

// The outputs are written only when both numbers have passed every test.
bool ParseSize(const std::string& text, float& width, float& height)
{
    // strtof reads the C locale's decimal point only when the program never set another; read the
    // two numbers by hand through the classic locale instead.
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double w = 0, h = 0;
    if (!(in >> w >> h))
        return false;
    in >> std::ws;
    // Skipping the trailing space must reach the end of the text: "0.2 0.1 " is accepted, "0.2 0.1
    // m" stops at the letter and is refused.
    if (!in.eof())
        return false;
    // The upper bound is tested on the doubles, before the casts below, because converting a
    // double beyond a float's range is undefined.
    if (!std::isfinite(w) || !std::isfinite(h) || w <= 0 || h <= 0 || w > 1e6 || h > 1e6)
        return false;
    // The sizes are kept as floats: one that a float holds only as a denormal or as zero
    // (1e-46) is no size.
    if (!std::isnormal(float(w)) || !std::isnormal(float(h)))
        return false;
    width = float(w);
    height = float(h);
    return true;
}

// The apostrophe needs no escape because WriteDatasetDescription puts values in double quotes.
// Decode turns the four entities back.
std::string Escape(std::string_view text)
{
    std::string out;
    for (char c : text)
        switch (c)
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    return out;
}
} // namespace

uint64_t GetDatasetDescriptionStepCount()
{
    return g_AttributeSteps.load(std::memory_order_relaxed);
}

bool ParseDatasetDescription(std::string_view xml, std::vector<TargetDescription>& targets, std::string& error)
{
    // Cleared first and filled only by the move at the end, so after a failure the caller has an
    // empty list, never a partial one.
    targets.clear();
    XmlElement root;
    XmlReader reader(xml);
    if (!reader.ReadDocument(root, error))
    {
        error = "dataset description: " + error;
        return false;
    }
    if (root.name != "ArDataset")
    {
        error = "dataset description: the root element is '" + root.name + "', not 'ArDataset'";
        return false;
    }
    const std::string* version = root.Attribute("version");
    if (!version || *version != "1")
    {
        error = "dataset description: version 1 expected";
        return false;
    }
    // Both live across all the Tracking sections, so a name repeated in another section is still a
    // duplicate and the limit holds for the whole file.
    std::vector<TargetDescription> read;
    std::set<std::string> names;
    for (const XmlElement& tracking : root.children)
    {
        if (tracking.name != "Tracking")
            continue; // room for later sections
        for (const XmlElement& target : tracking.children)
        {
            if (target.name != "ImageTarget")
            {
                error = "dataset description: unknown trackable '" + target.name + "'";
                return false;
            }
            const std::string* name = target.Attribute("name");
            const std::string* size = target.Attribute("size");
            TargetDescription description;
            // The length is that of the decoded name: "A&amp;B" counts as 3 bytes. This test must
            // stay ahead of the ones below, whose messages dereference name.
            if (!name || name->empty() || name->size() > kMaxTargetNameLength)
            {
                error = "dataset description: an image target needs a name of 1 to 64 bytes";
                return false;
            }
            if (!size || !ParseSize(*size, description.width, description.height))
            {
                error = "dataset description: target '" + *name + "' needs a size of two positive numbers";
                return false;
            }
            if (!names.insert(*name).second)
            {
                error = "dataset description: target '" + *name + "' appears twice";
                return false;
            }
            // Tested before the target is added, so a file with exactly kMaxDatasetTargets passes
            // and the next target fails.
            if (read.size() == kMaxDatasetTargets)
            {
                error = "dataset description: more than 64 targets";
                return false;
            }
            description.name = *name;
            read.push_back(std::move(description));
        }
    }
    targets = std::move(read);
    return true;
}

// Nothing is checked here: the result reads back only if the targets keep the rules of
// ParseDatasetDescription.
std::string WriteDatasetDescription(const std::vector<TargetDescription>& targets)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // Nine significant digits tell any two floats apart: 0.1f is written as 0.100000001 and reads
    // back as the same float. The classic locale keeps the decimal point and adds no digit
    // grouping.
    out.precision(9);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ArDataset version=\"1\">\n  <Tracking>\n";
    for (const TargetDescription& target : targets)
        out << "    <ImageTarget name=\"" << Escape(target.name) << "\" size=\"" << target.width << ' ' << target.height << "\"/>\n";
    out << "  </Tracking>\n</ArDataset>\n";
    return out.str();
}
} // namespace ark
