/*
 * Builds the banner from its template and wires its close button, which destroys the strip first
 * and then calls `closed`.
 */
#include "app/advert_banner.h"

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"

namespace app {

engine::Node* openAdvertBanner(engine::World& world, std::function<void()> closed) {
    engine::Node* banner = world.instantiate(kAdvertBannerTemplate);
    if (!banner) return nullptr;
    world.keepAcrossLoads(banner);
    if (engine::Node* close = banner->find("Strip/CloseButton")) {
        if (auto* button = close->get<engine::ui::Button>()) {
            // The handler checks this reference on every click, so a strip already gone or
            // destroyed returns early and `closed` does not run again.
            engine::NodeRef ref = banner->ref();
            button->onClick().add([ref, closed = std::move(closed)] {
                engine::Node* strip = ref.get();
                if (!strip || strip->isDestroyed()) return;
                strip->destroy();
                if (closed) closed();
            });
        }
    }
    return banner;
}

}  // namespace app
