/*
 * Parses the text of a play script into a list of commands, or into one error that names the line.
 * parsePlayScript splits each line into words and hands them to readCommand, which picks the verb,
 * checks the number of arguments and reads them through the smaller readers. A reader returns the
 * reason for a failure, and the first reason ends the parse and drops the commands already read,
 * so a script is taken whole or not at all.
 */
#include "app/play_script.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "engine/input/pointer_script.h"

namespace app {
namespace {

using engine::input::kScriptMaxCoordinate;
using engine::input::kScriptMaxSeconds;

// The failure of one line, or nothing when it reads.
using Why = std::optional<std::string>;

// Prints a limit without the six decimals that to_string adds to a double.
std::string whole(double v) {
    return std::to_string(static_cast<long>(v));
}

bool readDouble(const std::string& word, double& out) {
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    // Empty text needs its own test: strtod would leave `end` at the start, which is also the end,
    // and it would pass as 0. The last test refuses "inf", "nan" and overflow such as 1e999.
    return !word.empty() && end == word.c_str() + word.size() && std::isfinite(out);
}

Why readSeconds(const std::string& word, double& out) {
    if (!readDouble(word, out)) return "\"" + word + "\" is not a number of seconds";
    if (!(out > 0) || out > kScriptMaxSeconds)
        return "the time " + word + " is out of range (above 0 and at most " +
               whole(kScriptMaxSeconds) + " seconds)";
    return std::nullopt;
}

Why readPosition(const std::string& word, float& out) {
    double v = 0;
    if (!readDouble(word, v)) return "\"" + word + "\" is not a position";
    // Compared as a double, before the value is narrowed to float.
    if (std::abs(v) > kScriptMaxCoordinate)
        return "the position " + word + " is out of range (x and y are at most " +
               whole(kScriptMaxCoordinate) + " either way)";
    out = static_cast<float>(v);
    return std::nullopt;
}

Why readPoints(const std::vector<std::string>& words, size_t from, std::vector<engine::Vec2>& out) {
    // Reads whole pairs and would pass over a lone last word without a complaint, so callers check
    // for an even count first.
    for (size_t i = from; i + 1 < words.size(); i += 2) {
        engine::Vec2 p;
        if (Why bad = readPosition(words[i], p.x)) return bad;
        if (Why bad = readPosition(words[i + 1], p.y)) return bad;
        out.push_back(p);
    }
    return std::nullopt;
}

// `words` is the command and its arguments, already split.
Why readCommand(const std::vector<std::string>& words, PlayCommand& c) {
    const std::string& verb = words[0];
    size_t args = words.size() - 1;
    auto count = [&](size_t least, size_t most, const char* form) -> Why {
        if (args >= least && args <= most) return std::nullopt;
        return verb + " takes " + form + ", not " + std::to_string(args) + " argument(s)";
    };
    if (verb == "wait") {
        c.verb = PlayVerb::Wait;
        if (Why bad = count(1, 1, "a number of seconds")) return bad;
        return readSeconds(words[1], c.seconds);
    }
    if (verb == "until") {
        if (args == 0) return std::string("until needs scene, level, panel or result");
        const std::string& what = words[1];
        // The default goes in first; readSeconds below replaces it only when the line gives a
        // limit.
        c.seconds = kUntilDefaultSeconds;
        bool named = what == "scene" || what == "panel";
        if (what == "scene") {
            c.verb = PlayVerb::UntilScene;
        } else if (what == "panel") {
            c.verb = PlayVerb::UntilPanel;
        } else if (what == "level") {
            c.verb = PlayVerb::UntilLevel;
        } else if (what == "result") {
            c.verb = PlayVerb::UntilResult;
        } else {
            return "until takes scene, level, panel or result, not \"" + what + "\"";
        }
        // Words that must follow "until": the kind, plus a name for scene and panel. "until scene
        // Sandbox 5" has 3 arguments against 2 fixed ones, so the last is the limit; "until level"
        // has just its 1 and keeps the default.
        size_t fixed = named ? 2 : 1;
        if (args < fixed || args > fixed + 1) {
            return "until " + what + " takes " + (named ? "a name and " : "") +
                   "at most a limit in seconds, not " + std::to_string(args - 1) + " argument(s)";
        }
        if (named) c.name = words[2];
        if (args == fixed + 1) return readSeconds(words.back(), c.seconds);
        return std::nullopt;
    }
    if (verb == "tap") {
        c.verb = PlayVerb::Tap;
        if (Why bad = count(2, 2, "x and y")) return bad;
        return readPoints(words, 1, c.points);
    }
    if (verb == "press" || verb == "press?") {
        c.verb = verb == "press" ? PlayVerb::Press : PlayVerb::PressIfShown;
        if (Why bad = count(1, 1, "an object path")) return bad;
        c.name = words[1];
        return std::nullopt;
    }
    if (verb == "stroke") {
        c.verb = PlayVerb::Stroke;
        // Four numbers make the two points a stroke needs at least; an odd count would leave an x
        // without its y.
        if (args < 4 || args % 2 != 0) {
            return "stroke takes two or more points as x y pairs, not " + std::to_string(args) +
                   " number(s)";
        }
        return readPoints(words, 1, c.points);
    }
    if (verb == "draw-hint" || verb == "back") {
        c.verb = verb == "back" ? PlayVerb::Back : PlayVerb::DrawHint;
        return count(0, 0, "no arguments");
    }
    return "unknown command \"" + verb +
           "\" (expected wait, until, tap, press, press?, stroke, draw-hint or back)";
}

}  // namespace

PlayScriptParse parsePlayScript(std::string_view text) {
    PlayScriptParse result;
    for (const auto& [number, line] : engine::input::scriptLines(text)) {
        const int lineNumber = static_cast<int>(number);
        std::istringstream in(line);
        std::vector<std::string> words;
        // Splits at any run of white space, so a name or object path cannot contain a space.
        for (std::string w; in >> w;) words.push_back(w);
        // readCommand reads words[0], so an empty list must not reach it.
        if (words.empty()) continue;
        PlayCommand command;
        command.line = lineNumber;
        if (Why bad = readCommand(words, command)) {
            result.error = "line " + std::to_string(lineNumber) + ": " + *bad;
            result.commands.clear();
            return result;
        }
        result.commands.push_back(std::move(command));
    }
    return result;
}

}  // namespace app
