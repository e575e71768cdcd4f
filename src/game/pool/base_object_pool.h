#pragma once

#include <deque>
#include <memory>
#include <utility>

#include "game/pool/object_pool_exeception.h"
#include "game/pool/pool_interfaces.h"

namespace Com::ObjectPool::Pool {

// The plain pool: idle objects wait oldest first, at most maxIdleCount of them.
template <typename T>
class BaseObjectPool : public IObjectPool<T> {
  public:
    BaseObjectPool(std::shared_ptr<IObjectFactory<T>> objectFactory, int maxIdleCount)
        : factory(std::move(objectFactory)), maxIdleCount(maxIdleCount) {
        if (!factory) throw ObjectPoolExeception("factory can not be null");
    }

    T Take() override {
        while (!pools.empty()) {
            T t = std::move(pools.front());
            pools.pop_front();
            // An idle object destroyed along with its parent is no use to anyone.
            if (factory->IsGone(t)) continue;
            factory->ActivateObject(t);
            ++activeCount;
            return t;
        }
        T t = factory->CreateObject(true);
        ++activeCount;
        return t;
    }

    void Restore(T t) override {
        --activeCount;
        if (factory->IsGone(t)) return;
        if (IdleCount() < maxIdleCount) {
            factory->UnActivateObject(t);
            pools.push_back(std::move(t));
        } else {
            factory->DestroyObject(std::move(t));
        }
    }

    void AddObject() override {
        if (IdleCount() >= maxIdleCount) return;
        T t = factory->CreateObject(false);
        // A factory that could not make one (a missing template) leaves nothing to keep.
        if (!factory->IsGone(t)) pools.push_back(std::move(t));
    }

    int IdleCount() const override { return static_cast<int>(pools.size()); }
    int ActiveCount() const override { return activeCount; }

    // Only the idle objects go; the handed-out ones are still counted as out.
    void Clear() override {
        auto idle = std::move(pools);
        pools.clear();
        for (auto& t : idle) {
            if (!factory->IsGone(t)) factory->DestroyObject(std::move(t));
        }
    }

  private:
    std::shared_ptr<IObjectFactory<T>> factory;
    std::deque<T> pools;
    int maxIdleCount;
    int activeCount = 0;
};

}  // namespace Com::ObjectPool::Pool
