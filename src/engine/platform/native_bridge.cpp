/*
 * Keeps each call in order and turns the replies set for its method into queued answers, which
 * reach the message handler only at the next pump().
 */
#include "engine/platform/native_bridge.h"

namespace engine {

std::string RecordingBridge::Call::text() const {
    if (auto* s = std::get_if<std::string>(&argument)) return *s;
    if (auto* i = std::get_if<int32_t>(&argument)) return std::to_string(*i);
    return std::to_string(std::get<int64_t>(argument));
}

void RecordingBridge::call(std::string_view method, const Argument& argument) {
    calls.push_back({std::string(method), argument});
    if (auto reply = replies.find(method); reply != replies.end()) {
        for (const std::string& message : reply->second) answer(message);
    }
}

void RecordingBridge::pump() {
    // The queue is emptied before delivery, so an answer queued by the handler waits for the next
    // pump() and cannot disturb this loop.
    auto queued = std::move(queued_);
    queued_.clear();
    for (auto& [method, text] : queued) deliver(method, text);
}

std::vector<std::string> RecordingBridge::textsOf(std::string_view method) const {
    std::vector<std::string> out;
    for (auto& c : calls) {
        if (c.method == method) out.push_back(c.text());
    }
    return out;
}

}  // namespace engine
