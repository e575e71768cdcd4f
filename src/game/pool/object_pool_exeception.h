#pragma once

#include <stdexcept>
#include <string>

namespace Com::ObjectPool::Pool {

// What the pool library throws when it is misused.
class ObjectPoolExeception : public std::runtime_error {
  public:
    explicit ObjectPoolExeception(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Com::ObjectPool::Pool
