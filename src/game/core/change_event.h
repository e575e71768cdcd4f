#pragma once

#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

#include "game/core/atomic_shared_ptr.h"

// A multicast list of handlers. The list itself is immutable: adding or removing builds a
// new list and swaps it in with compare-and-swap, so a handler may add or remove handlers
// (itself included) while the event is being raised. Such changes take effect at the
// next raise; the raise in progress keeps calling the list it started with.
template <typename... Args>
class ChangeEvent {
  public:
    using Function = std::function<void(Args...)>;

    ChangeEvent() : list_(std::make_shared<const List>()) {}
    ChangeEvent(const ChangeEvent&) = delete;
    ChangeEvent& operator=(const ChangeEvent&) = delete;

    // A method of an object: removed again by the same object and method.
    template <typename T>
    void Add(T* object, void (T::*method)(Args...)) {
        Add(Handler::ForMethod(object, method));
    }
    template <typename T>
    void Remove(T* object, void (T::*method)(Args...)) {
        Remove(Handler::ForMethod(object, method));
    }
    // Any callable, identified by a key for removal.
    void Add(const void* key, Function function) {
        Add(Handler{key, {}, nullptr, std::move(function)});
    }
    void Remove(const void* key) { Remove(Handler{key, {}, nullptr, {}}); }

    // Calls every handler in the order they were added.
    void Raise(Args... args) const {
        std::shared_ptr<const List> list = list_.load();
        if (list->empty()) return;
        for (const Handler& h : *list) h.function(args...);
    }

    size_t HandlerCount() const { return list_.load()->size(); }
    void Clear() { list_.store(std::make_shared<const List>()); }

  private:
    struct Handler {
        const void* target = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> method{};
        const std::type_info* methodType = nullptr;
        Function function;

        template <typename T>
        static Handler ForMethod(T* object, void (T::*m)(Args...)) {
            static_assert(sizeof(m) <= sizeof(std::array<unsigned char, 2 * sizeof(void*)>));
            Handler h{object, {}, &typeid(m), [object, m](Args... a) { (object->*m)(a...); }};
            std::memcpy(h.method.data(), &m, sizeof(m));
            return h;
        }
        bool same(const Handler& o) const {
            bool sameType = methodType == o.methodType ||
                            (methodType && o.methodType && *methodType == *o.methodType);
            return target == o.target && sameType && method == o.method;
        }
    };
    using List = std::vector<Handler>;

    template <typename Change>
    void Update(Change change) {
        std::shared_ptr<const List> seen = list_.load();
        for (;;) {
            auto next = std::make_shared<const List>(change(*seen));
            if (list_.compare_exchange_weak(seen, next)) return;
            // Someone else changed the list in between: build again from theirs.
        }
    }
    void Add(Handler handler) {
        Update([&](const List& old) {
            List next = old;
            next.push_back(handler);
            return next;
        });
    }
    // Removes the last occurrence, like taking back the most recent subscription.
    void Remove(const Handler& handler) {
        Update([&](const List& old) {
            List next = old;
            for (auto it = next.rbegin(); it != next.rend(); ++it) {
                if (it->same(handler)) {
                    next.erase(std::next(it).base());
                    break;
                }
            }
            return next;
        });
    }

    AtomicSharedPtr<const List> list_;
};
