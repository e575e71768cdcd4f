/*
 * Looks up global parameters in Conf::Global on every call, as text or parsed to an int, and picks
 * the logger that reports bad ones. Nothing is cached, so a reloaded table takes effect at once.
 */
#include "game/config/global_params.h"

#include <charconv>
#include <string_view>

#include "engine/platform/log.h"
#include "game/config/conf.h"
#include "game/core/game_host.h"

namespace {

engine::Logger* logger = nullptr;

using ServerBase::Config::Conf;

}  // namespace

std::string GlobalParams::Text(int id) {
    auto row = Conf::Global.find(id);
    return row == Conf::Global.end() ? std::string() : row->second.value;
}

int GlobalParams::Int(int id) {
    auto row = Conf::Global.find(id);
    if (row == Conf::Global.end()) {
        Log().error("global parameter " + std::to_string(id) + " is missing; using 0");
        return 0;
    }
    std::string_view text = row->second.value;
    // Only digits is trimmed; text stays whole so that the error line quotes the stored value.
    std::string_view digits = text;
    while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
    while (!digits.empty() && digits.back() == ' ') digits.remove_suffix(1);
    // from_chars takes a minus sign but not a plus.
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') digits.remove_prefix(1);

    int number = 0;
    auto [end, problem] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // Parsing must use up every character: "12.5" stops at the point and is refused, as is a
    // number too large for int.
    if (digits.empty() || problem != std::errc() || end != digits.data() + digits.size()) {
        Log().error("global parameter " + std::to_string(id) + " is \"" + std::string(text) +
                    "\", not a whole number; using 0");
        return 0;
    }
    return number;
}

void GlobalParams::SetLogger(engine::Logger* log) {
    logger = log;
}

engine::Logger& GlobalParams::Log() {
    return logger ? *logger : GameHost::Log();
}
