#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine::ui {

using HandlerId = uint64_t;

// A list of handlers called in the order they were added. A handler may add or remove
// handlers (itself included) while the event runs: one removed is not called any more,
// one added is first called the next time.
template <typename... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // The id takes the handler off again.
    HandlerId add(Handler handler) {
        HandlerId id = ++lastId_;
        entries_.push_back({id, std::make_shared<Handler>(std::move(handler))});
        return id;
    }
    bool remove(HandlerId id) {
        return std::erase_if(entries_, [id](const Entry& e) { return e.id == id; }) > 0;
    }
    void clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    void invoke(Args... args) {
        if (entries_.empty()) return;
        // The copy keeps each function alive while it runs, even if it removes itself.
        auto snapshot = entries_;
        for (const Entry& e : snapshot) {
            bool present = std::any_of(entries_.begin(), entries_.end(),
                                       [&](const Entry& live) { return live.id == e.id; });
            if (present) (*e.handler)(args...);
        }
    }

  private:
    struct Entry {
        HandlerId id;
        std::shared_ptr<Handler> handler;
    };
    std::vector<Entry> entries_;
    HandlerId lastId_ = 0;
};

}  // namespace engine::ui
