/*
 * Keeps one texture per sprite id and size step. get() rasterises on a miss and stamps the entry
 * with the current frame; endFrame() advances that count and sweeps out stale entries.
 */
#include "engine/render/sprite_textures.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/log.h"

namespace engine::render {

int SpriteTextures::bucketFor(float pixelScale) {
    // Written as a negation so that NaN is caught along with zero and negatives.
    if (!(pixelScale > 0)) pixelScale = 1e-3f;
    // A hair of slack so a scale that is exactly a step does not round up past it.
    return static_cast<int>(std::ceil(std::log(pixelScale) / std::log(kStep) - 1e-4f));
}

float SpriteTextures::bucketScale(int bucket) {
    return std::pow(kStep, static_cast<float>(bucket));
}

const Texture* SpriteTextures::get(const Sprite& sprite, float pixelScale) {
    Vec2 size = sprite.pixelSize();
    // A 1000-pixel side at scale 5 starts in bucket 8 and steps down to 3, about 1953 pixels.
    int bucket = bucketFor(pixelScale);
    // Never bigger than a texture can be.
    while (bucket > -64 && std::max(size.x, size.y) * bucketScale(bucket) > kMaxSide) --bucket;
    auto key = std::make_pair(sprite.id, bucket);
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        float scale = bucketScale(bucket);
        int w = std::max(1, static_cast<int>(std::ceil(size.x * scale)));
        int h = std::max(1, static_cast<int>(std::ceil(size.y * scale)));
        Entry entry;
        Bitmap pixels = sprite.image->rasterize(w, h, log_);
        if (!pixels.empty()) entry.texture = backend_.createTexture(pixels);
        // Stored even without a texture, so a failed picture is not rasterised again on each draw.
        it = entries_.emplace(key, std::move(entry)).first;
    }
    it->second.lastUsed = frame_;
    return it->second.texture.get();
}

void SpriteTextures::endFrame() {
    ++frame_;
    // A texture last used in frame 0 survives the sweep at 600 and goes at 720.
    if (frame_ % 120 != 0) return;
    std::erase_if(entries_,
                  [this](const auto& kv) { return frame_ - kv.second.lastUsed > kKeepFrames; });
}

}  // namespace engine::render
