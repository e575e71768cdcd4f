#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/backend.h"

namespace engine::render {

// One texture holding the glyphs texts are drawn with: white pixels whose alpha is the
// glyph's coverage, so a vertex colour gives the text its colour. Glyphs go in on
// shelves; the texture doubles when full, up to kMaxSide, and is uploaded again when it
// changed. Textures it replaced stay alive until the end of the frame, as draws sent
// earlier in the frame may still use them.
class GlyphAtlas {
  public:
    static constexpr int kStartSide = 512;
    static constexpr int kMaxSide = 2048;
    // Room between glyphs so linear filtering never picks up a neighbour.
    static constexpr int kPadding = 1;

    struct Slot {
        int x = 0, y = 0;
    };

    // Copies a coverage image (alpha in the fourth byte) in; nothing when it does not
    // fit even at the largest size.
    std::optional<Slot> add(const Bitmap& image);
    // Forgets every glyph; slots handed out before are stale (see generation()).
    void clear();
    uint64_t generation() const { return generation_; }

    int side() const { return pixels_.width; }
    Vec2 uv(float x, float y) const;

    // The texture as it is now, uploaded when it changed; nullptr when nothing is in it
    // or the backend cannot make textures.
    const Texture* texture(RenderBackend& backend);
    // Lets go of the textures replaced during the frame.
    void endFrame() { retired_.clear(); }

  private:
    bool grow();

    Bitmap pixels_;
    int cursorX_ = 0, cursorY_ = 0, shelfHeight_ = 0;
    uint64_t generation_ = 1;
    bool dirty_ = false;
    std::shared_ptr<Texture> texture_;
    std::vector<std::shared_ptr<Texture>> retired_;
};

}  // namespace engine::render
