#pragma once

#include <algorithm>
#include <list>
#include <memory>
#include <utility>

#include "game/pool/auto_restore_object.h"
#include "game/pool/base_object_pool.h"
#include "game/pool/pool_interfaces.h"

namespace Com::ObjectPool::Pool {

// Hands out wrapped objects and, at each CheckRestore, takes back every one whose
// checker says it may come back, so users need not return them by hand.
template <typename T>
class ActiveRestoreObjectPool : public IActiveRestoreObjectPool<T> {
  public:
    using Handle = AutoRestoreHandle<T>;

    ActiveRestoreObjectPool(std::shared_ptr<IObjectFactory<T>> objectFactory, int maxIdleCount)
        : baseObjectPool(objectFactory, maxIdleCount), factory(std::move(objectFactory)) {}

    // The caller sets the wrapper's checker afterwards.
    Handle Take() override {
        Handle wrapper = std::make_shared<AutoRestoreObject<T>>(baseObjectPool.Take());
        checkList.push_back(wrapper);
        return wrapper;
    }

    void CheckRestore() override {
        // A list, so that objects taken by hooks that run while one is put away do not
        // upset the walk.
        for (auto it = checkList.begin(); it != checkList.end();) {
            const Handle& wrapper = *it;
            // A vanished object's checker may have vanished with it: do not ask it, just
            // stop counting the object as handed out.
            bool gone = factory->IsGone(wrapper->Get());
            IAutoRestoreChecker* checker = wrapper->Restore();
            if (!gone && !(checker && checker->Restore())) {
                ++it;
                continue;
            }
            T t = wrapper->Get();
            it = checkList.erase(it);
            baseObjectPool.Restore(std::move(t));
        }
    }

    // A wrapper given back already (or never ours) is left alone, so that one object
    // is never counted back twice.
    void Restore(Handle wrapper) override {
        auto it = std::find(checkList.begin(), checkList.end(), wrapper);
        if (it == checkList.end()) return;
        checkList.erase(it);
        baseObjectPool.Restore(wrapper->Get());
    }

    void AddObject() override { baseObjectPool.AddObject(); }
    int IdleCount() const override { return baseObjectPool.IdleCount(); }
    int ActiveCount() const override { return baseObjectPool.ActiveCount(); }

    void Clear() override {
        baseObjectPool.Clear();
        auto handedOut = std::move(checkList);
        checkList.clear();
        for (auto& wrapper : handedOut) {
            T t = wrapper->Get();
            if (!factory->IsGone(t)) factory->DestroyObject(std::move(t));
        }
    }

  private:
    BaseObjectPool<T> baseObjectPool;
    std::list<Handle> checkList;
    std::shared_ptr<IObjectFactory<T>> factory;
};

}  // namespace Com::ObjectPool::Pool
