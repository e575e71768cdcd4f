#pragma once

#include <memory>

namespace Com::ObjectPool::Pool {

// Keeps objects for reuse instead of making and throwing them away.
template <typename T>
class IObjectPool {
  public:
    virtual ~IObjectPool() = default;
    virtual T Take() = 0;
    virtual void Restore(T t) = 0;
    virtual void AddObject() = 0;
    virtual int IdleCount() const = 0;
    virtual int ActiveCount() const = 0;
    virtual void Clear() = 0;
};

// Everything a pool does to its objects goes through here, so the pool itself stays
// ignorant of what the objects are.
template <typename T>
class IObjectFactory {
  public:
    virtual ~IObjectFactory() = default;
    virtual T CreateObject(bool doActive) = 0;
    virtual void DestroyObject(T t) = 0;
    virtual void ActivateObject(T t) = 0;
    virtual void UnActivateObject(T t) = 0;
    // Objects can vanish behind the pool's back (a scene takes its objects with it when
    // it unloads). A factory that can tell says so here; the pools then forget such an
    // object without touching it.
    virtual bool IsGone(const T&) const { return false; }
};

// Answers whether a handed-out object may go back to its pool.
class IAutoRestoreChecker {
  public:
    virtual ~IAutoRestoreChecker() = default;
    virtual bool Restore() const = 0;
};

// A handed-out object together with the checker that decides when it comes back.
template <typename T>
class IAutoRestoreObject {
  public:
    virtual ~IAutoRestoreObject() = default;
    // Empty until the user sets it; an object without a checker stays out.
    virtual IAutoRestoreChecker* Restore() const = 0;
    virtual void SetRestore(IAutoRestoreChecker* checker) = 0;
    virtual T Get() const = 0;
};

template <typename T>
using AutoRestoreHandle = std::shared_ptr<IAutoRestoreObject<T>>;

// A pool that takes its objects back by itself once their checkers agree.
template <typename T>
class IActiveRestoreObjectPool : public IObjectPool<AutoRestoreHandle<T>> {
  public:
    virtual void CheckRestore() = 0;
};

}  // namespace Com::ObjectPool::Pool
