#pragma once

#include <functional>
#include <string_view>

#include "engine/core/component.h"
#include "engine/ui/event.h"
#include "engine/ui/pointer_handler.h"

namespace engine {
class Node;
}

// Reports taps on its object to whoever listens (a list entry telling its grid). After an
// accepted tap it rests for m_iCDTime milliseconds of unscaled game time, so a second tap
// landing before the first has had its effect (a panel opening, a purchase) is dropped.
//
// On an object that also carries a button or toggle, that control takes the press and
// this handler hears the click as well.
class WidgetClickHandler : public engine::Component, public engine::ui::PointerHandler {
  public:
    static constexpr const char* TypeName = "WidgetClickHandler";
    using PointerEvetCallBackFunc =
        std::function<void(engine::Node*, const engine::ui::PointerEventData&)>;

    // The handler of the object, added when it has none. The sound is not played here:
    // taps sound through the button effect.
    static WidgetClickHandler* Get(engine::Node* go);
    static WidgetClickHandler* Get(engine::Node* go, std::string_view sound);

    // The cool-down in seconds (milliseconds are kept, the rest is dropped).
    WidgetClickHandler* SetCDTime(float seconds);
    void RemoveAllHandler(bool isDestroy);

    // False while resting after a tap or while locked by SetCanClick(false).
    bool IsCanClick() const;
    // Locks (or unlocks) taps by hand; a lock has no end of its own.
    void SetCanClick(bool canClick);
    unsigned int CDTime() const { return m_iCDTime; }

    engine::ui::Event<engine::Node*, const engine::ui::PointerEventData&> onPointerClick;

    bool takesPresses() const override { return true; }
    void pointerClick(const engine::ui::PointerEventData& e) override;

    void configure(const nlohmann::json& data) override;

  private:
    bool m_isCanClick = true;
    unsigned int m_iCDTime = 1000;
    // Unscaled time of the tap that started the rest; none while locked by hand.
    double m_restStart = -1;
};
