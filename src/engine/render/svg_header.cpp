/*
 * Finds an SVG's pixel size by scanning for the root start tag, so no XML parser has to run.
 * svgHeaderSizeOfFile reads the head of the file and passes it to svgHeaderSize, which cuts out
 * the root tag, looks up both attributes in it and turns each into a number. Any step that meets
 * something other than the simple case gives nullopt, and SvgImage::load then opens the document
 * in full. The helpers hand on views into the caller's text, so that text must outlive them.
 */
#include "engine/render/svg_header.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

namespace engine::render {
namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The start tag of the root element: the first "<svg" that is not inside a comment,
// a processing instruction or a declaration.
std::optional<std::string_view> rootTag(std::string_view text) {
    size_t at = 0;
    while ((at = text.find('<', at)) != std::string_view::npos) {
        std::string_view rest = text.substr(at);
        // Tested before "<!", since a comment may hold a '>' of its own and ends at "-->".
        if (rest.starts_with("<!--")) {
            size_t end = text.find("-->", at + 4);
            if (end == std::string_view::npos) return std::nullopt;
            at = end + 3;
        } else if (rest.starts_with("<?") || rest.starts_with("<!")) {
            size_t end = text.find('>', at);
            if (end == std::string_view::npos) return std::nullopt;
            at = end + 1;
        } else if (rest.starts_with("<svg") && rest.size() > 4 &&
                   (isSpace(rest[4]) || rest[4] == '>' || rest[4] == '/')) {
            size_t end = rest.find('>');
            if (end == std::string_view::npos) return std::nullopt;
            return rest.substr(4, end - 4);
        } else {
            return std::nullopt;  // another root element
        }
    }
    return std::nullopt;
}

std::optional<std::string_view> attribute(std::string_view tag, std::string_view name) {
    size_t at = 0;
    while ((at = tag.find(name, at)) != std::string_view::npos) {
        bool starts = at > 0 && isSpace(tag[at - 1]);
        size_t i = at + name.size();
        while (i < tag.size() && isSpace(tag[i])) ++i;
        // A match counts when white space stands before it and '=' after it. With stroke-width="2"
        // width="10" the first hit on "width" follows a '-', so the search moves on to the second.
        if (!starts || i >= tag.size() || tag[i] != '=') {
            at += name.size();
            continue;
        }
        ++i;
        while (i < tag.size() && isSpace(tag[i])) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return std::nullopt;
        char quote = tag[i];
        size_t end = tag.find(quote, i + 1);
        if (end == std::string_view::npos) return std::nullopt;
        return tag.substr(i + 1, end - i - 1);
    }
    return std::nullopt;
}

// A positive plain number, "px" allowed after it.
std::optional<float> pixels(std::string_view value) {
    while (!value.empty() && isSpace(value.front())) value.remove_prefix(1);
    while (!value.empty() && isSpace(value.back())) value.remove_suffix(1);
    if (value.ends_with("px")) value.remove_suffix(2);
    if (value.empty()) return std::nullopt;
    // A unit or a percent sign ends it here: "50%" or "2em" gives nullopt instead of a number with
    // its unit dropped.
    for (char c : value) {
        if (!((c >= '0' && c <= '9') || c == '.')) return std::nullopt;
    }
    float v = std::strtof(std::string(value).c_str(), nullptr);
    if (!(v > 0)) return std::nullopt;
    return v;
}

}  // namespace

std::optional<Vec2> svgHeaderSize(std::string_view text) {
    auto tag = rootTag(text);
    if (!tag) return std::nullopt;
    auto w = attribute(*tag, "width");
    auto h = attribute(*tag, "height");
    if (!w || !h) return std::nullopt;
    auto pw = pixels(*w);
    auto ph = pixels(*h);
    if (!pw || !ph) return std::nullopt;
    return Vec2{*pw, *ph};
}

std::optional<Vec2> svgHeaderSizeOfFile(const std::filesystem::path& file) {
    // The root element comes first; a comment or a declaration before it is short.
    constexpr size_t kHeaderBytes = 4096;
    std::ifstream in(file, std::ios::binary);
    std::string head(kHeaderBytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // gcount is what was really read: less for a short file, 0 for one that did not open. Without
    // the cut the zero padding would be scanned as text.
    head.resize(static_cast<size_t>(std::max<std::streamsize>(0, in.gcount())));
    return svgHeaderSize(head);
}

}  // namespace engine::render
