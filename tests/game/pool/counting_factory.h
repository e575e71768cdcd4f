#pragma once

#include <set>
#include <string>
#include <vector>

#include "game/pool/pool_interfaces.h"

namespace pool_testing {

// Objects are numbers 1, 2, 3... in order of making; every call is written down.
struct CountingFactory : Com::ObjectPool::Pool::IObjectFactory<int> {
    std::vector<std::string> calls;
    std::set<int> gone;  // objects that vanished behind the pool's back
    int made = 0;

    int CreateObject(bool doActive) override {
        ++made;
        calls.push_back("create " + std::to_string(made) + (doActive ? " on" : " off"));
        return made;
    }
    void DestroyObject(int t) override { calls.push_back("destroy " + std::to_string(t)); }
    void ActivateObject(int t) override { calls.push_back("activate " + std::to_string(t)); }
    void UnActivateObject(int t) override { calls.push_back("deactivate " + std::to_string(t)); }
    bool IsGone(const int& t) const override { return gone.count(t) != 0; }

    // The calls since the last time they were taken.
    std::vector<std::string> takeCalls() {
        auto out = std::move(calls);
        calls.clear();
        return out;
    }
};

struct Flag : Com::ObjectPool::Pool::IAutoRestoreChecker {
    explicit Flag(bool v = false) : value(v) {}
    bool Restore() const override {
        ++asked;
        return value;
    }
    bool value;
    mutable int asked = 0;
};

}  // namespace pool_testing
