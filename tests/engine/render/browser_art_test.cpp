// Our art as the browser build's SVG reader sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "files_under.h"

// The browser build draws our art with a much smaller SVG reader than the desktop's. Whatever
// it leaves out, or draws in its own way, must not be in a shipped picture, or the two builds
// show different art. browserGaps names each such construct with its line.
namespace art {

using Attrs = std::map<std::string, std::string>;

// One tag as it stands in the text, not a whole element: an element with contents gives two of
// these, an opening and a closing one. line is where its '<' stands, even when the attributes run
// over several lines.
struct Tag {
    std::string name;
    Attrs attrs;
    bool closing = false;
    bool selfClosing = false;
    int line = 1;
};

// Enough of XML for our own art: tags, attributes in either quote, comments and declarations.
std::vector<Tag> tags(const std::string& text) {
    std::vector<Tag> out;
    int line = 1;
    size_t i = 0;
    // Moves i just past the next end marker and counts the newlines it jumps over, so later tags
    // keep their right line. Without a marker it goes to the end of the text, which also ends the
    // main loop.
    auto skipTo = [&](const char* end) {
        size_t stop = text.find(end, i);
        stop = stop == std::string::npos ? text.size() : stop + std::string(end).size();
        line += static_cast<int>(std::count(text.begin() + i, text.begin() + stop, '\n'));
        i = stop;
    };
    while (i < text.size()) {
        if (text[i] == '\n') ++line;
        if (text[i] != '<') {
            ++i;
            continue;
        }
        // This has to come before the "<!" test, which a comment would match too. That branch
        // stops at the first '>', so in "<!-- <pattern> in a comment -->" it would end inside the
        // comment and read the rest as content.
        if (text.compare(i, 4, "<!--") == 0) {
            skipTo("-->");
            continue;
        }
        if (text.compare(i, 2, "<?") == 0 || text.compare(i, 2, "<!") == 0) {
            skipTo(">");
            continue;
        }
        Tag tag;
        tag.line = line;
        ++i;
        if (i < text.size() && text[i] == '/') {
            tag.closing = true;
            ++i;
        }
        // Checks the bound itself, so callers may pass an index at or past the end. The cast
        // matters because std::isalnum is undefined for negative char values, which bytes outside
        // ASCII can be.
        auto isName = [&](size_t k) {
            return k < text.size() && (std::isalnum(static_cast<unsigned char>(text[k])) ||
                                       text[k] == ':' || text[k] == '-' || text[k] == '_');
        };
        while (isName(i)) tag.name += text[i++];
        // Every pass consumes at least one character or a whole attribute name, so the loop ends
        // even on malformed text.
        while (i < text.size() && text[i] != '>') {
            if (text[i] == '\n') ++line;
            // Only a slash outside quotes gets here; those inside a value, as in an address, are
            // swallowed with the value below.
            if (text[i] == '/') {
                tag.selfClosing = true;
                ++i;
                continue;
            }
            if (!isName(i)) {
                ++i;
                continue;
            }
            std::string key;
            while (isName(i)) key += text[i++];
            while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
            // A name without '=' is dropped, not stored with an empty value. The name is already
            // consumed, so continuing cannot loop on the same spot.
            if (i >= text.size() || text[i] != '=') continue;
            ++i;
            while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
            if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) continue;
            char quote = text[i++];
            size_t end = text.find(quote, i);
            // An unclosed quote takes the rest of the text as its value. i then ends up one past
            // the size, which the loop conditions, all comparing with <, still handle.
            if (end == std::string::npos) end = text.size();
            std::string value = text.substr(i, end - i);
            line += static_cast<int>(std::count(value.begin(), value.end(), '\n'));
            tag.attrs[key] = value;
            i = end + 1;
        }
        ++i;
        out.push_back(tag);
    }
    return out;
}

// When s is empty or all blanks, b is npos and must be tested before substr, which throws for a
// start beyond the end.
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    size_t e = s.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// Declarations in a style attribute count as attributes of their own.
Attrs withStyle(Attrs attrs) {
    // Works on its own copy, leaving the tag as read. A declaration replaces an attribute of the
    // same name, as CSS ranks them: fill='red' with style='fill:#fff' ends as #fff. The style
    // entry itself stays in the map.
    auto style = attrs.find("style");
    if (style == attrs.end()) return attrs;
    std::stringstream decls(style->second);
    std::string decl;
    while (std::getline(decls, decl, ';')) {
        size_t colon = decl.find(':');
        // Skips pieces without a colon, such as the blank left after a last semicolon and space.
        if (colon != std::string::npos)
            attrs[trim(decl.substr(0, colon))] = trim(decl.substr(colon + 1));
    }
    return attrs;
}

// The paint state a shape inherits from its groups.
struct Paint {
    std::string fill;  // empty: never set, which means black
    std::string stroke = "none";
    std::string fillOpacity = "1";
    std::string strokeOpacity = "1";
};

// rfind with position 0 can match only at the start, so this is a prefix test that does not search
// the whole string.
bool isUrl(const std::string& paint) {
    return paint.rfind("url(", 0) == 0;
}
bool paints(const std::string& paint) {
    return !paint.empty() && paint != "none";
}
// An empty value counts as fully opaque. std::stod throws when the text does not begin with a
// number, so a keyword here would end the calling test with an exception.
bool isOne(const std::string& v) {
    return v.empty() || std::stod(v) >= 1.0;
}

// Tells "1" from "50%" and from a number with a unit: "2px" ends in a letter and is not plain.
bool plainNumber(const std::string& v) {
    return !v.empty() && v.find('%') == std::string::npos &&
           std::isalpha(static_cast<unsigned char>(v.back())) == 0;
}

// Walks the tags once in document order, keeping two stacks: the names of the open elements and
// the paint each hands to its children. A tag is checked against its own attributes and, if it is
// a shape, against the paint it ends up with. One tag can add several gaps, and an empty result
// means none of the listed constructs was found.
std::vector<std::string> browserGaps(const std::string& text) {
    // Elements the browser's reader skips, children and all (or, for a and a nested svg, draws
    // without their own attributes).
    static const std::set<std::string> skipped = {
        "pattern",  "clipPath", "mask",   "filter",        "use",    "symbol", "text", "tspan",
        "textPath", "image",    "marker", "foreignObject", "switch", "a",      "style"};
    // Attributes it ignores; class works only for one plain class rule declared before it.
    static const std::set<std::string> ignored = {
        "clip-path",  "mask",           "filter",    "marker-start", "marker-mid",
        "marker-end", "class",          "href",      "xlink:href",   "paint-order",
        "visibility", "mix-blend-mode", "isolation", "vector-effect"};
    static const std::set<std::string> shapes = {"path",    "rect",     "circle", "ellipse",
                                                 "polygon", "polyline", "line"};

    std::vector<std::string> gaps;
    // The bottom entry holds the paint in force outside every element and is never popped, so
    // paint.back() below is always valid. paint is therefore one longer than open while the tags
    // are balanced.
    std::vector<Paint> paint{Paint{}};
    std::vector<std::string> open;
    auto gap = [&](const Tag& tag, const std::string& what) {
        gaps.push_back(what + " (line " + std::to_string(tag.line) + ")");
    };
    for (const Tag& tag : tags(text)) {
        // Pops without comparing names, so the stacks are right only for well-nested input. The
        // size checks keep a surplus closing tag from popping an empty stack or the bottom paint.
        if (tag.closing) {
            if (!open.empty()) open.pop_back();
            if (paint.size() > 1) paint.pop_back();
            continue;
        }
        const Attrs attrs = withStyle(tag.attrs);
        // The "fe" prefix covers the filter primitives, such as feGaussianBlur, without listing
        // them.
        if (skipped.count(tag.name) || tag.name.rfind("fe", 0) == 0)
            gap(tag, "<" + tag.name + "> element");
        // The outermost svg comes when nothing is open; any later one inside an element is nested.
        if (tag.name == "svg" && !open.empty()) gap(tag, "nested <svg> element");
        for (const auto& [key, value] : attrs)
            if (ignored.count(key)) gap(tag, key + " on <" + tag.name + ">");

        bool gradient = tag.name == "radialGradient" || tag.name == "linearGradient";
        auto units = attrs.find("gradientUnits");
        // A missing gradientUnits counts as bounding-box units, the default in SVG, so a gradient
        // has to state userSpaceOnUse to pass.
        bool userSpace = units != attrs.end() && units->second == "userSpaceOnUse";
        if (tag.name == "radialGradient" && !userSpace)
            gap(tag,
                "radialGradient in bounding-box units (kept round on a box not square, plain "
                "numbers read as pixels)");
        // Only coordinates that are written out are looked at: x2='1' is a gap, x2='100%' is not,
        // and an absent x2 is not reported.
        if (tag.name == "linearGradient" && !userSpace)
            for (const char* c : {"x1", "y1", "x2", "y2"})
                if (attrs.count(c) && plainNumber(attrs.at(c)))
                    gap(tag, std::string("linearGradient ") + c +
                                 " as a plain number in "
                                 "bounding-box units (read as pixels)");
        if (gradient && (attrs.count("fx") || attrs.count("fy")))
            gap(tag, tag.name + " focus fx/fy");

        // Starts from a copy of the parent's paint, and the tag's own attributes then replace
        // single fields, so siblings do not affect each other. opacity is kept out of Paint
        // because it is not inherited in SVG: it fades the element it stands on.
        Paint p = paint.back();
        if (attrs.count("fill")) p.fill = attrs.at("fill");
        if (attrs.count("stroke")) p.stroke = attrs.at("stroke");
        if (attrs.count("fill-opacity")) p.fillOpacity = attrs.at("fill-opacity");
        if (attrs.count("stroke-opacity")) p.strokeOpacity = attrs.at("stroke-opacity");
        bool faded = attrs.count("opacity") && !isOne(attrs.at("opacity"));
        if (faded && (tag.name == "g" || tag.name == "svg"))
            gap(tag, "opacity on <" + tag.name + "> (each child is faded alone)");
        // The paint is judged at the shape, where inherited and own values meet. For a group with
        // fill-opacity 0.5 around a rect filled with url(#r), the gap is named on the rect's line,
        // not the group's.
        if (shapes.count(tag.name)) {
            if (isUrl(p.fill) && !isOne(p.fillOpacity)) gap(tag, "fill-opacity on a gradient fill");
            if (isUrl(p.stroke) && !isOne(p.strokeOpacity))
                gap(tag, "stroke-opacity on a gradient stroke");
            // A line is left out because it has no inside to fill, whatever fill it inherits.
            if (faded && tag.name != "line" && paints(p.fill) && paints(p.stroke))
                gap(tag, "opacity on <" + tag.name + "> that is both filled and stroked");
        }
        // A self-closing tag has no closing tag to pop it. Pushing it would leave its name and
        // paint in force for everything after it.
        if (!tag.selfClosing) {
            open.push_back(tag.name);
            paint.push_back(p);
        }
    }
    return gaps;
}

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : "; ") + item;
    return out;
}

struct GapCase {
    const char* name;
    const char* body;  // inside <svg>
    const char* gap;   // a part of the one gap named, or nullptr for none
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of GapCase.
// Without it a failing parameter would be printed as raw bytes.
void PrintTo(const GapCase& c, std::ostream* os) {
    *os << c.name;
}

class BrowserArt : public ::testing::TestWithParam<GapCase> {};

TEST_P(BrowserArt, NamesWhatTheBrowserReaderWouldDropOrDrawOtherwise) {
    const GapCase& c = GetParam();
    std::string text = std::string(
                           "<svg xmlns='http://www.w3.org/2000/svg' width='10' "
                           "height='10'>\n<!-- <pattern> in a comment is fine -->\n") +
                       c.body + "\n</svg>\n";
    auto gaps = browserGaps(text);
    if (!c.gap) {
        EXPECT_TRUE(gaps.empty()) << joined(gaps);
        return;
    }
    // Searches for a gap containing the expected words, so further gaps in the same body do not
    // fail the case.
    auto named = std::find_if(gaps.begin(), gaps.end(), [&](const std::string& g) {
        return g.find(c.gap) != std::string::npos;
    });
    // Has to be an ASSERT: the next line dereferences named, which must not happen at the end of
    // the list.
    ASSERT_NE(named, gaps.end()) << joined(gaps);
    EXPECT_NE(named->find("(line 3)"), std::string::npos) << *named;
}

// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores. A new construct in browserGaps needs a case here, with nullptr as the gap for a
// form that should pass.
INSTANTIATE_TEST_SUITE_P(
    Constructs, BrowserArt,
    ::testing::Values(
        GapCase{"plain_shapes",
                "<g fill='#fff' stroke='#000'><path d='M0 0H9'/><circle cx='5' cy='5' r='2' "
                "fill-opacity='0.5'/></g><line x1='0' y1='0' x2='9' y2='9' stroke='#000' "
                "opacity='0.5'/>",
                nullptr},
        GapCase{"user_space_radial",
                "<defs><radialGradient id='r' gradientUnits='userSpaceOnUse' cx='5' cy='5' "
                "r='5'><stop offset='0' stop-color='#fff'/></radialGradient></defs>",
                nullptr},
        GapCase{"faded_shape_with_one_paint",
                "<rect width='9' height='9' fill='#fff' opacity='0.5'/>", nullptr},
        GapCase{"pattern", "<defs><pattern id='p' width='2' height='2'/></defs>", "<pattern>"},
        GapCase{"clip_path_element", "<clipPath id='c'>\n<circle r='1'/></clipPath>", "<clipPath>"},
        GapCase{"clip_path_use", "<g clip-path='url(#c)'/>", "clip-path on <g>"},
        GapCase{"clip_path_in_style", "<path style='fill:#fff; clip-path: url(#c)' d='M0 0'/>",
                "clip-path"},
        GapCase{"mask", "<mask id='m'/>", "<mask>"},
        GapCase{"filter", "<filter id='f'/>", "<filter>"},
        GapCase{"filter_primitive", "<feGaussianBlur stdDeviation='2'/>", "<feGaussianBlur>"},
        GapCase{"use", "<use href='#a'/>", "<use>"},
        GapCase{"symbol", "<symbol id='s'/>", "<symbol>"},
        GapCase{"text", "<text x='1' y='1'/>", "<text>"},
        GapCase{"image", "<image width='1' height='1'/>", "<image>"},
        GapCase{"marker", "<marker id='k'/>", "<marker>"},
        GapCase{"style_element", "<style/>", "<style>"},
        GapCase{"class", "<rect class='wood' width='1' height='1'/>", "class on <rect>"},
        GapCase{"nested_svg", "<svg width='1' height='1'/>", "nested <svg>"},
        GapCase{"group_opacity", "<g fill='#fff' opacity='0.5'/>", "opacity on <g>"},
        GapCase{"bounding_box_radial", "<radialGradient id='r' cx='50%' cy='50%' r='50%'/>",
                "radialGradient in bounding-box units"},
        GapCase{"bounding_box_linear_number", "<linearGradient id='l' x2='1'/>",
                "linearGradient x2 as a plain number"},
        GapCase{"focus", "<radialGradient id='r' gradientUnits='userSpaceOnUse' r='4' fx='1'/>",
                "focus"},
        GapCase{"gradient_href",
                "<radialGradient id='r' gradientUnits='userSpaceOnUse' xlink:href='#q'/>",
                "xlink:href"},
        GapCase{"fill_opacity_on_gradient",
                "<g fill-opacity='0.5'><rect fill='url(#r)' width='1' height='1'/></g>",
                "fill-opacity on a gradient fill"},
        GapCase{"opacity_on_filled_and_stroked",
                "<g stroke='#000'><rect fill='#fff' width='1' height='1' opacity='0.5'/></g>",
                "both filled and stroked"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace art

TEST(BrowserArt, NoShippedPictureUsesWhatTheBrowserReaderDrawsOtherwise) {
    int checked = 0;
    // EXPECT, not ASSERT, inside the loop, so one run reports every picture with gaps and not just
    // the first.
    for (const auto& file : testing_support::filesUnder(INKFLOW_ASSETS_DIR, {".svg"})) {
        ++checked;
        auto gaps = art::browserGaps(testing_support::readText(file));
        EXPECT_TRUE(gaps.empty()) << file.string() << ": " << art::joined(gaps);
    }
    // Without this a wrong or empty folder would pass, since the loop would have nothing to check.
    EXPECT_GT(checked, 0);
}
