/*
 * Reads the colour and raycast flag of a graphic from JSON data.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/json_fields.h"

namespace engine::ui {

void Graphic::configure(const nlohmann::json& data) {
    fields::read(data, "color", color_);
    fields::read(data, "raycastTarget", raycastTarget_);
}

}  // namespace engine::ui
