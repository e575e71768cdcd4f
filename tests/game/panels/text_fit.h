#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text.h"

namespace panel_testing {

// Every shown text below `root` within its box, measured with the drawing layer's fonts
// (when the machine has them).
inline void ExpectTextsFit(engine::Node& root) {
    std::vector<engine::Node*> pending{&root};
    while (!pending.empty()) {
        engine::Node* n = pending.back();
        pending.pop_back();
        for (engine::Node* child : n->children()) pending.push_back(child);
        auto* text = n->get<engine::ui::Text>();
        auto* layout = n->get<engine::ui::RectLayout>();
        if (!text || !layout || text->text().empty() || !n->activeInHierarchy()) continue;
        engine::Vec2 box = layout->size();
        auto needed = text->preferredSize(box.x);
        if (!needed) return;  // no fonts to measure with
        SCOPED_TRACE(n->path() + " \"" + text->text() + "\"");
        EXPECT_LE(needed->x, box.x + 0.5f);
        EXPECT_LE(needed->y, box.y + 0.5f);
    }
}

}  // namespace panel_testing
