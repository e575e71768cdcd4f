/*
 * Turns script text into timed pointer events and writes events back as such text. The parser
 * takes comment-free numbered lines from the line splitter, then reads time, action, x and y from
 * each, checking each field before reading the next. The first mistake ends the parse with a
 * message naming the line and no events, so a caller never gets half a script.
 */
#include "engine/input/pointer_script.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/core/number_text.h"

namespace engine::input {
namespace {

// `word` keeps the number as written, for messages about it.
bool readNumber(std::istringstream& in, double& out, std::string& word) {
    if (!(in >> word)) return false;
    char* end = nullptr;
    // Infinite results are refused below, so "inf", "nan" and an overflowing "1e999" all fail. The
    // end pointer must reach the end of the word, so "1.5x" fails instead of reading as 1.5.
    out = std::strtod(word.c_str(), &end);
    return end == word.c_str() + word.size() && std::isfinite(out);
}

}  // namespace

std::vector<ScriptLine> scriptLines(std::string_view text) {
    std::vector<ScriptLine> lines;
    size_t start = 0;
    // The bound includes text.size(), so empty text gives one blank line and "a\n" gives two
    // lines, "a" and a blank one.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string line(text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start));
        // One past the size ends the loop after a last line that has no newline.
        start = end == std::string_view::npos ? text.size() + 1 : end + 1;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        lines.push_back({lines.size() + 1, std::move(line)});
    }
    return lines;
}

ScriptParse parsePointerScript(std::string_view text) {
    ScriptParse result;
    double lastTime = 0;
    for (const auto& [lineNumber, line] : scriptLines(text)) {
        std::istringstream in(line);
        std::string first;
        if (!(in >> first)) continue;  // blank
        // Rewinds so that the time is read again as a number. seekg also clears the end-of-file
        // flag that a one-word line has set, so "5" goes on to the missing action message.
        in.seekg(0);
        // Named in the capture: clang before 16 cannot capture a structured binding.
        auto fail = [&, lineNumber = lineNumber](const std::string& why) {
            result.error = "line " + std::to_string(lineNumber) + ": " + why;
            result.events.clear();
        };
        PointerEvent e;
        std::string action, timeText, xText, yText;
        if (!readNumber(in, e.time, timeText) || e.time < 0) {
            fail("expected a time in seconds (0 or more) first");
            return result;
        }
        if (e.time > kScriptMaxSeconds) {
            fail("the time " + timeText + " is past the last second a script may reach (" +
                 std::to_string(static_cast<int>(kScriptMaxSeconds)) + ")");
            return result;
        }
        // Equal times pass, so several events can share one moment, such as a down and an up both
        // at 2.
        if (e.time < lastTime) {
            fail("times must not go backwards");
            return result;
        }
        if (!(in >> action)) {
            fail("expected down, move or up after the time");
            return result;
        }
        if (action == "down") {
            e.action = PointerAction::Down;
        } else if (action == "move") {
            e.action = PointerAction::Move;
        } else if (action == "up") {
            e.action = PointerAction::Up;
        } else {
            fail("unknown action \"" + action + "\" (expected down, move or up)");
            return result;
        }
        // These doubles serve the range check only; the limits themselves pass, so 10000 is
        // accepted and 10000.5 is not.
        double x = 0, y = 0;
        if (!readNumber(in, x, xText) || !readNumber(in, y, yText)) {
            fail("expected two numbers x and y after the action");
            return result;
        }
        if (std::abs(x) > kScriptMaxCoordinate || std::abs(y) > kScriptMaxCoordinate) {
            // When both are out of range the message quotes x.
            const std::string& far = std::abs(x) > kScriptMaxCoordinate ? xText : yText;
            fail("the position " + far + " is out of range (x and y are at most " +
                 std::to_string(static_cast<int>(kScriptMaxCoordinate)) + " either way)");
            return result;
        }
        std::string extra;
        if (in >> extra) {
            fail("unexpected \"" + extra + "\" after the position");
            return result;
        }
        // Straight from the text to float: a recorded position reads back bit for bit.
        e.position = {std::strtof(xText.c_str(), nullptr), std::strtof(yText.c_str(), nullptr)};
        lastTime = e.time;
        result.events.push_back(e);
    }
    return result;
}

std::string formatPointerScript(const std::vector<PointerEvent>& events) {
    std::string out = "# seconds action x y\n";
    // Events are written in the order given and unchecked, so the text parses again only if times
    // never fall and all values keep within the script limits.
    for (const auto& e : events) {
        const char* action = e.action == PointerAction::Down ? " down "
                             : e.action == PointerAction::Up ? " up "
                                                             : " move ";
        appendShortest(out, e.time);
        out += action;
        appendShortest(out, e.position.x);
        out += ' ';
        appendShortest(out, e.position.y);
        out += '\n';
    }
    return out;
}

}  // namespace engine::input
