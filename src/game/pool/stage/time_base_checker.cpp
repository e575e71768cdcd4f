#include "game/pool/stage/time_base_checker.h"

#include <nlohmann/json.hpp>

#include "engine/core/frame_time.h"

namespace Com::ObjectPool::Pool::Stage {

void TimeBaseChecker::configure(const nlohmann::json& data) {
    time = data.value("time", time);
}

void TimeBaseChecker::onFrame() {
    // The field hides the component's clock of the same name.
    time -= static_cast<float>(engine::Component::time().delta);
}

}  // namespace Com::ObjectPool::Pool::Stage
