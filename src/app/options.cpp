/*
 * Turns the words of the command line into an Options value or one error message. parseOptions
 * reads the words from left to right and stops at the first it cannot take; only when that pass
 * leaves no error does it check which options may stand together. Options are stored as they are
 * read, so they can be partly filled when an error is set, and a caller must look at the error
 * first. The limits and defaults in the usage text are written by hand and have to be kept in step
 * with the code.
 */
#include "app/options.h"

#include <charconv>
#include <cstdlib>

#include "engine/input/pointer_script.h"

namespace app {
namespace {

// Accepts the text only when the whole of it is one number in the range of T. from_chars skips no
// spaces and takes no plus sign, and the comparison of `end` turns away leftovers such as the x in
// "12x". Empty or overflowing text comes back as an error code.
template <typename T>
bool parseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    // A repeated option is not an error: the later value replaces the earlier one.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next word as the option's value and moves i onto it, so the loop does not read
        // it again as an option. The word is taken whatever it looks like: "--save --headless"
        // names a file called --headless. When no word is left it sets the error itself, so
        // callers only have to break off.
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                result.error = arg + " needs " + what;
                return std::nullopt;
            }
            return args[++i];
        };
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--frames") {
            auto v = value("a number of frames");
            // These branches are an if chain, not a switch, so break leaves the whole argument
            // loop with the error already set.
            if (!v) break;
            long n = 0;
            // Zero passes and is stored as a value, which differs from frames being left unset;
            // "-1" and "1e3" are refused.
            if (!parseNumber(*v, n) || n < 0) {
                result.error = "--frames needs a whole number of frames, not \"" + *v + "\"";
                break;
            }
            o.frames = n;
        } else if (arg == "--save") {
            auto v = value("a file path");
            if (!v) break;
            o.savePath = *v;
        } else if (arg == "--assets") {
            auto v = value("a folder");
            if (!v) break;
            o.assetsDir = *v;
        } else if (arg == "--lang") {
            auto v = value("zh or en");
            if (!v) break;
            // Checked before it is stored, so o.language never holds anything but these two codes.
            if (*v != "zh" && *v != "en") {
                result.error = "--lang takes zh or en, not \"" + *v + "\"";
                break;
            }
            o.language = *v;
        } else if (arg == "--scene") {
            auto v = value("a scene name");
            if (!v) break;
            o.scene = *v;
        } else if (arg == "--screenshot") {
            auto v = value("a PNG file path");
            if (!v) break;
            o.screenshot = *v;
        } else if (arg == "--level") {
            auto v = value("a level number");
            if (!v) break;
            int n = 0;
            // Levels count from 1, so "--level 0" is refused here rather than looked up later.
            if (!parseNumber(*v, n) || n < 1) {
                result.error = "--level needs a level number (1 or more), not \"" + *v + "\"";
                break;
            }
            o.level = n;
        } else if (arg == "--script") {
            auto v = value("a script file");
            if (!v) break;
            o.script = *v;
        } else if (arg == "--script-units") {
            auto v = value("world or screen");
            if (!v) break;
            if (*v != "world" && *v != "screen") {
                result.error = "--script-units takes world or screen, not \"" + *v + "\"";
                break;
            }
            // Assigned both ways rather than only set to true, so a later "--script-units world"
            // undoes an earlier "screen".
            o.scriptInScreenUnits = *v == "screen";
        } else if (arg == "--max-seconds") {
            auto v = value("a number of seconds");
            if (!v) break;
            char* end = nullptr;
            // strtod stops at the first character it cannot use, so "30s" leaves `end` short of
            // the end of the text. It also reads "nan" and "inf": the negated comparisons below
            // turn away nan, which fails every comparison, and inf is above the limit. Empty text
            // reads as 0 and fails the first bound.
            double s = std::strtod(v->c_str(), &end);
            // Bounded like a script's times: a headless run always comes to an end.
            if (end != v->c_str() + v->size() || !(s > 0) ||
                !(s <= engine::input::kScriptMaxSeconds)) {
                result.error = "--max-seconds needs a number of seconds above 0 and at most " +
                               std::to_string(static_cast<int>(engine::input::kScriptMaxSeconds)) +
                               ", not \"" + *v + "\"";
                break;
            }
            o.maxSeconds = s;
        } else if (arg == "--record") {
            auto v = value("a file path");
            if (!v) break;
            o.record = *v;
        } else if (arg == "--ads") {
            auto v = value("show, watch, skip or off");
            if (!v) break;
            if (*v != "show" && *v != "watch" && *v != "skip" && *v != "off") {
                result.error = "--ads takes show, watch, skip or off, not \"" + *v + "\"";
                break;
            }
            o.ads = *v;
        } else if (arg == "--play-script") {
            auto v = value("a play script file");
            if (!v) break;
            o.playScript = *v;
        } else if (arg == "--validate-levels") {
            o.validateLevels = true;
        } else if (arg == "--check-levels") {
            o.checkLevels = true;
        } else if (arg == "--full-runs") {
            o.fullRuns = true;
        } else if (arg == "--level-report") {
            o.levelReport = true;
        } else if (arg == "--seed") {
            auto v = value("a number");
            if (!v) break;
            uint64_t seed = 0;
            // The type is unsigned and 64 bits wide, so a negative or larger number is refused.
            // Zero is a valid seed, distinct from giving none.
            if (!parseNumber(*v, seed)) {
                result.error = "--seed needs a whole number, not \"" + *v + "\"";
                break;
            }
            o.seed = seed;
        } else {
            // There are no positional arguments, so a bare word ends up here too.
            result.error = "unknown option \"" + arg + "\"";
            break;
        }
    }
    // These checks wait until all words are read, so the order of the options on the command line
    // does not matter.
    if (result.error.empty() && o.playScript) {
        // A session starts at the main menu and plays on its own: a mode that opens
        // somewhere else or plays other input would leave the script meaningless.
        const char* other = o.level            ? "--level"
                            : o.script         ? "--script"
                            : o.scene          ? "--scene"
                            : o.screenshot     ? "--screenshot"
                            : o.validateLevels ? "--validate-levels"
                            : o.checkLevels    ? "--check-levels"
                            : o.levelReport    ? "--level-report"
                                               : nullptr;
        // One conflict is named, the first in the order of the chain above. It is reported ahead
        // of a missing --headless: "--play-script f --level 3" complains about --level.
        if (other) {
            result.error = std::string("--play-script cannot be used with ") + other;
        } else if (!o.headless) {
            result.error = "--play-script needs --headless";
        }
    }
    if (result.error.empty()) {
        // Each of these plays levels in a way of its own: two at once would leave one unsaid.
        std::vector<const char*> modes;
        if (o.validateLevels) modes.push_back("--validate-levels");
        if (o.checkLevels) modes.push_back("--check-levels");
        if (o.levelReport) modes.push_back("--level-report");
        // --script counts as a mode only beside these two, which bring their own input; replaying
        // a script in a single level stays allowed.
        if (o.script && (o.checkLevels || o.levelReport)) modes.push_back("--script");
        if (modes.size() > 1) {
            // With three modes given, just the first two in the order above are named: all three
            // level modes together report --validate-levels against --check-levels.
            result.error = std::string(modes[0]) + " cannot be used with " + modes[1];
        } else if (o.fullRuns && !o.checkLevels) {
            // Reached only when fewer than two modes were asked for, so a clash of modes is
            // reported before this.
            result.error = "--full-runs needs --check-levels";
        }
    }
    return result;
}

// The adjacent literals are joined into one string by the compiler, so each line needs its own
// line break. A new option needs an entry here as well as a branch in parseOptions.
std::string usage(const std::string& program) {
    return "usage: " + program +
           " [options]\n"
           "  --headless        run without a window or sound\n"
           "  --frames N        run N frames, then exit\n"
           "  --save PATH       save file to use (default: $XDG_DATA_HOME/inkflow/save.db)\n"
           "  --assets DIR      assets folder to load from instead of the shipped one\n"
           "  --lang zh|en      display language for this run\n"
           "  --seed N          seed of the random source (for repeatable runs)\n"
           "  --scene NAME      open that scene instead of the main menu (e.g. Sandbox)\n"
           "  --screenshot FILE draw offscreen and save the last frame as PNG (with --frames)\n"
           "  --level N         open level N directly\n"
           "  --script FILE     with --headless --level N: replay pointer input from FILE\n"
           "                    (lines \"<seconds> down|move|up <x> <y>\") and print the result\n"
           "  --script-units U  world (default) or screen (pixels of the 750x1334 layout)\n"
           "  --max-seconds S   give up S seconds of game time after the last event\n"
           "                    (30; at most 3600)\n"
           "  --record FILE     write the pointer input of this run to FILE as a script\n"
           "  --ads MODE        adverts: show (the advert screen; default with a window or\n"
           "                    --screenshot), watch (each completes at once), skip (each is\n"
           "                    closed at once: nothing granted), off (none; default headless)\n"
           "  --play-script FILE with --headless: play from the main menu by the commands in\n"
           "                    FILE (wait, until, tap, press, stroke, draw-hint, back) and\n"
           "                    print the state reached as one JSON line\n"
           "  --validate-levels draw every level's hint headless and report; exit 1 if one fails\n"
           "                    (with --level N: only that level)\n"
           "  --check-levels    each level's hint wins it; no other level's hint, no stroke,\n"
           "                    a tap or a short stroke away from the water does; one line\n"
           "                    per level, exit 1 on any failure (--level N: only that one)\n"
           "  --full-runs       with --check-levels: play every attempt to the level's own\n"
           "                    end and report any win the early stop would have missed\n"
           "  --level-report    per level: how many of 40 seeded random strokes win, the\n"
           "                    hint's ink, stars and time to fill; a markdown table\n"
           "  --help            show this text\n";
}

}  // namespace app
