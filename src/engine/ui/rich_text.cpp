/*
 * Parses text in three passes: cut it into literals and well-formed tags, mark the tags that have
 * a partner, then walk the tokens with a stack of colours and a stack of sizes to build the runs.
 * Tokens are views into the caller's text, which must outlive the parse; the runs own their
 * strings. Pairing comes before the walk because an opening tag may change the style only if its
 * closing tag is known to follow.
 */
#include "engine/ui/rich_text.h"

#include <cctype>
#include <optional>

namespace engine::ui {

namespace {

enum class Kind { Literal, Open, Close, OpenSize, CloseSize };

struct Token {
    Kind kind;
    // For a tag this is the whole of it with its brackets, so an unmatched one can be put back as
    // written.
    std::string_view text;
    Color color;
    bool matched = false;
    float size = 0;
};

// "36" and the like: a positive size, nothing else.
std::optional<float> readSize(std::string_view value) {
    // Four digits at most keep n within 9999, so the sum below cannot overflow.
    if (value.empty() || value.size() > 4) return std::nullopt;
    int n = 0;
    for (char c : value) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n <= 0) return std::nullopt;
    return static_cast<float>(n);
}

// Lowers only the first argument, so the second must already be in lower case.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    }
    return true;
}

// Reads the tag at the start of `rest` ("<...>"); nothing when it is not a colour tag.
std::optional<Token> readTag(std::string_view rest) {
    size_t end = rest.find('>');
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view tag = rest.substr(0, end + 1);
    std::string_view inner = tag.substr(1, tag.size() - 2);
    if (equalsIgnoringCase(inner, "/color")) return Token{Kind::Close, tag, {}};
    if (equalsIgnoringCase(inner, "/size")) return Token{Kind::CloseSize, tag, {}};
    constexpr std::string_view kSize = "size=";
    // The strict comparison ensures that at least one character follows the equals sign; the
    // colour branch depends on the same rule when it looks at value.front().
    if (inner.size() > kSize.size() && equalsIgnoringCase(inner.substr(0, kSize.size()), kSize)) {
        auto size = readSize(inner.substr(kSize.size()));
        if (!size) return std::nullopt;
        return Token{Kind::OpenSize, tag, {}, false, *size};
    }
    constexpr std::string_view kOpen = "color=";
    if (inner.size() <= kOpen.size() || !equalsIgnoringCase(inner.substr(0, kOpen.size()), kOpen)) {
        return std::nullopt;
    }
    std::string_view value = inner.substr(kOpen.size());
    if (value.front() != '#') return std::nullopt;
    auto color = Color::fromHex(value);
    if (!color) return std::nullopt;
    return Token{Kind::Open, tag, *color};
}

// Literals are gathered lazily: literalStart marks the first character not yet in a token, and
// text is flushed only when a valid tag or the end is reached.
std::vector<Token> tokenize(std::string_view text) {
    std::vector<Token> tokens;
    size_t literalStart = 0;
    size_t i = 0;
    auto flushLiteral = [&](size_t upTo) {
        if (upTo > literalStart) {
            tokens.push_back({Kind::Literal, text.substr(literalStart, upTo - literalStart), {}});
        }
    };
    while (i < text.size()) {
        if (text[i] == '<') {
            if (auto tag = readTag(text.substr(i))) {
                flushLiteral(i);
                tokens.push_back(*tag);
                i += tag->text.size();
                literalStart = i;
                continue;
            }
        }
        // A '<' that starts no valid tag is passed over alone, so in "<<size=36>" the second one
        // is still tried and found.
        ++i;
    }
    flushLiteral(text.size());
    return tokens;
}

// Colour and size tags pair among their own kind.
void pairTags(std::vector<Token>& tokens, Kind openKind, Kind closeKind) {
    // Indexes of tags still open, the latest last, so a closing tag takes the nearest one before
    // it. Whatever remains here at the end stays unmatched.
    std::vector<size_t> open;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == openKind) {
            open.push_back(i);
        } else if (tokens[i].kind == closeKind && !open.empty()) {
            tokens[open.back()].matched = true;
            tokens[i].matched = true;
            open.pop_back();
        }
    }
}

}  // namespace

std::vector<TextRun> parseRichText(std::string_view text, Color base) {
    std::vector<Token> tokens = tokenize(text);
    // Separate passes let the two kinds overlap: in <color=#FF0000><size=40>a</color>b</size> the
    // "a" is red at 40 and the "b" has the base colour at 40.
    pairTags(tokens, Kind::Open, Kind::Close);
    pairTags(tokens, Kind::OpenSize, Kind::CloseSize);

    std::vector<TextRun> runs;
    // The bottom entries are the text's own style. They are never popped, since each matched
    // closing tag has a matched opening tag before it.
    std::vector<Color> colors{base};
    std::vector<float> sizes{0};
    auto append = [&](std::string_view piece) {
        if (piece.empty()) return;
        if (!runs.empty() && runs.back().color == colors.back() &&
            runs.back().size == sizes.back()) {
            runs.back().text += piece;
        } else {
            runs.push_back({std::string(piece), colors.back(), sizes.back()});
        }
    };
    for (const Token& t : tokens) {
        if (t.kind == Kind::Literal || !t.matched) {
            append(t.text);
        } else if (t.kind == Kind::Open) {
            // Only the base alpha is multiplied in, not that of an enclosing tag: a tag alpha of
            // 0.5 under a base of 0.5 gives 0.25 at any depth.
            colors.push_back(t.color.withAlpha(t.color.a * base.a));
        } else if (t.kind == Kind::Close) {
            colors.pop_back();
        } else if (t.kind == Kind::OpenSize) {
            sizes.push_back(t.size);
        } else {
            sizes.pop_back();
        }
    }
    return runs;
}

std::string plainText(const std::vector<TextRun>& runs) {
    std::string out;
    for (const auto& r : runs) out += r.text;
    return out;
}

}  // namespace engine::ui
