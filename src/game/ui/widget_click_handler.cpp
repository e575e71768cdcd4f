#include "game/ui/widget_click_handler.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/frame_time.h"
#include "engine/core/node.h"
#include "engine/ui/json_fields.h"
#include "game/services/mdebug.h"

WidgetClickHandler* WidgetClickHandler::Get(engine::Node* go) {
    if (!go) return nullptr;
    if (auto* handler = go->get<WidgetClickHandler>()) return handler;
    return go->add<WidgetClickHandler>();
}

WidgetClickHandler* WidgetClickHandler::Get(engine::Node* go, std::string_view) {
    return Get(go);
}

WidgetClickHandler* WidgetClickHandler::SetCDTime(float seconds) {
    // A negative or absurd value would wrap around the unsigned field.
    double ms = std::isfinite(seconds) ? static_cast<double>(seconds) * 1000.0 : 0.0;
    m_iCDTime = ms <= 0 ? 0u : ms >= 4294967295.0 ? 4294967295u : static_cast<unsigned int>(ms);
    return this;
}

void WidgetClickHandler::RemoveAllHandler(bool isDestroy) {
    onPointerClick.clear();
    if (isDestroy) destroy();
}

bool WidgetClickHandler::IsCanClick() const {
    if (m_isCanClick) return true;
    if (m_restStart < 0) return false;
    // A microsecond of slack: frame times summed in floating point fall just short of a
    // whole second.
    double restedMs = (time().unscaledTime - m_restStart) * 1000.0;
    return restedMs + 1e-3 >= static_cast<double>(m_iCDTime);
}

void WidgetClickHandler::SetCanClick(bool canClick) {
    m_isCanClick = canClick;
    m_restStart = -1;
}

void WidgetClickHandler::pointerClick(const engine::ui::PointerEventData& e) {
    if (!IsCanClick()) return;
    m_isCanClick = true;
    if (onPointerClick.empty()) {
        MDebug::LogError("系统暂未开放");
    } else {
        onPointerClick.invoke(&node(), e);
    }
    // A listener may have destroyed the handler with its object.
    if (isDestroyed() || m_iCDTime == 0) return;
    m_isCanClick = false;
    m_restStart = time().unscaledTime;
}

void WidgetClickHandler::configure(const nlohmann::json& data) {
    float seconds = -1;
    engine::ui::fields::read(data, "cdTime", seconds);
    if (seconds >= 0) SetCDTime(seconds);
}
