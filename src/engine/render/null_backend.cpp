/*
 * Implements the recording side of the backend, with textures that have a size but no pixels.
 */
#include "engine/render/null_backend.h"

namespace engine::render {
namespace {

class NullTexture final : public Texture {
  public:
    NullTexture(int w, int h, bool target) : Texture(w, h, target) {}
};

}  // namespace

std::shared_ptr<Texture> NullBackend::createTexture(const Bitmap& pixels) {
    ++texturesCreated_;
    return std::make_shared<NullTexture>(pixels.width, pixels.height, false);
}

std::shared_ptr<Texture> NullBackend::createTargetTexture(int width, int height) {
    ++texturesCreated_;
    return std::make_shared<NullTexture>(width, height, true);
}

// The texture and present counters run on across frames; just the records and the target start
// afresh.
void NullBackend::beginFrame() {
    draws_.clear();
    fills_.clear();
    target_ = nullptr;
}

// The geometry is copied because the spans are the caller's: Painter::flush() empties its batch
// right after this call.
void NullBackend::drawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                                std::span<const int> indices) {
    draws_.push_back({target_,
                      texture,
                      clip_,
                      {vertices.begin(), vertices.end()},
                      {indices.begin(), indices.end()}});
}

// Three indices make a triangle, so a draw with 12 indices counts as 4.
size_t NullBackend::triangleCount() const {
    size_t n = 0;
    for (const auto& d : draws_) n += d.indices.size() / 3;
    return n;
}

}  // namespace engine::render
