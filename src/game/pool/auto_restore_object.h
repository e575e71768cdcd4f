/*
 * Pairs a pooled object with a borrowed checker pointer, null until SetRestore, which the pool
 * reads through Restore to decide whether the object comes back.
 */
#pragma once

#include <utility>

#include "game/pool/pool_interfaces.h"

namespace Com::ObjectPool::Pool {

template <typename T>
class AutoRestoreObject : public IAutoRestoreObject<T> {
  public:
    explicit AutoRestoreObject(T object) : t(std::move(object)) {}

    IAutoRestoreChecker* Restore() const override { return restore; }
    void SetRestore(IAutoRestoreChecker* checker) override { restore = checker; }
    T Get() const override { return t; }

  private:
    T t;
    IAutoRestoreChecker* restore = nullptr;
};

}  // namespace Com::ObjectPool::Pool
