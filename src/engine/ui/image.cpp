/*
 * Loads an image's settings from JSON and sizes its node to the sprite. The fill settings depend
 * on each other, so configure reads the method before the origin and checks the pair at the end.
 * setNativeSize needs three things: a RectLayout on the node, metrics from the world's
 * CanvasSystem and a sprite those metrics know.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/json_fields.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_tree.h"

namespace engine::ui {

namespace {

FillOrigin defaultOrigin(FillMethod method) {
    return method == FillMethod::Horizontal ? FillOrigin::Left : FillOrigin::Bottom;
}

// None accepts any side as Radial360 does, so an origin given without a wipe is no error.
bool originFits(FillMethod method, FillOrigin origin) {
    bool sideways = origin == FillOrigin::Left || origin == FillOrigin::Right;
    switch (method) {
        case FillMethod::Horizontal:
            return sideways;
        case FillMethod::Vertical:
            return !sideways;
        default:
            return true;
    }
}

}  // namespace

void Image::setFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

bool Image::setNativeSize() {
    auto* layout = node().get<RectLayout>();
    if (!layout) {
        world().log().warning("Image on " + node().path() + ": no RectLayout to size");
        return false;
    }
    const auto* system = world().findSystem<CanvasSystem>();
    const UiMetrics* metrics = system ? system->metrics() : nullptr;
    // A missing system, missing metrics and an unknown sprite all end as an empty size and share
    // one warning.
    auto size = metrics ? metrics->spriteSize(sprite_) : std::nullopt;
    if (!size) {
        world().log().warning("Image on " + node().path() + ": size of sprite \"" +
                              sprite_.describe() + "\" is unknown");
        return false;
    }
    const Node* parent = node().parent();
    auto parentPlace = parent ? placeOf(*parent) : std::nullopt;
    // Outside a canvas there is no parent area to stretch over; the size delta is the size.
    layout->setSizeIn(parentPlace ? parentPlace->rect : Rect{}, *size);
    return true;
}

void Image::configure(const nlohmann::json& data) {
    Graphic::configure(data);
    fields::read(data, "atlas", sprite_.atlas);
    fields::read(data, "sprite", sprite_.sprite);
    fields::read(data, "path", sprite_.path);
    fields::read(data, "texture", sprite_.texture);
    fields::readChoice(data, "shape", shape_,
                       {{"rectangle", ImageShape::Rectangle}, {"ellipse", ImageShape::Ellipse}});
    fields::read(data, "material", material_);
    fields::read(data, "sliced", sliced_);
    fields::read(data, "preserveAspect", preserveAspect_);
    fields::read(data, "fillClockwise", fillClockwise_);
    // Starts from the current amount so an absent key keeps it, and goes through the setter for
    // the clamp: 1.5 becomes 1.
    float amount = fillAmount_;
    fields::read(data, "fillAmount", amount);
    setFillAmount(amount);

    FillMethod method = fillMethod_;
    fields::readChoice(data, "fillMethod", method,
                       {{"none", FillMethod::None},
                        {"horizontal", FillMethod::Horizontal},
                        {"vertical", FillMethod::Vertical},
                        {"radial360", FillMethod::Radial360}});
    // A new method without an origin of its own takes that method's default; otherwise a change
    // from horizontal to vertical would keep Left and fail the check below. Compared before
    // fillMethod_ is overwritten.
    if (method != fillMethod_ && !data.contains("fillOrigin")) fillOrigin_ = defaultOrigin(method);
    fillMethod_ = method;
    fields::readChoice(data, "fillOrigin", fillOrigin_,
                       {{"left", FillOrigin::Left},
                        {"right", FillOrigin::Right},
                        {"bottom", FillOrigin::Bottom},
                        {"top", FillOrigin::Top}});
    if (!originFits(fillMethod_, fillOrigin_)) {
        // Restores a fitting pair before throwing, so vertical with "left" ends as Bottom; the
        // fields read earlier stay applied.
        fillOrigin_ = defaultOrigin(fillMethod_);
        throw std::invalid_argument("\"fillOrigin\" does not fit the fill method");
    }
}

}  // namespace engine::ui
