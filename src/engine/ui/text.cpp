#include "engine/ui/text.h"

#include <nlohmann/json.hpp>

namespace engine::ui {

void Text::configure(const nlohmann::json& data) {
    text_ = data.value("text", text_);
    fontSize_ = data.value("fontSize", fontSize_);
    if (auto c = data.find("color"); c != data.end() && c->is_array() && c->size() >= 3) {
        color_ = {(*c)[0].get<float>(), (*c)[1].get<float>(), (*c)[2].get<float>(),
                  c->size() > 3 ? (*c)[3].get<float>() : 1.0f};
    }
}

}  // namespace engine::ui
