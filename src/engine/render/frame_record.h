#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <SDL_render.h>

#include "engine/core/color.h"
#include "engine/render/backend.h"

namespace engine::render {

// One frame's drawing calls, kept instead of sent, so that a window can tell a frame
// that would look exactly like the one on screen and leave it undrawn: a still menu
// then costs its logic, not a software rasteriser's pass over every pixel. Textures are
// compared by the number their backend gave them, never by address, since a freed
// texture's address can come back as another.
class FrameRecord {
  public:
    struct Call {
        enum class Kind : uint8_t { Target, Clip, Fill, Triangles } kind = Kind::Target;
        uint64_t texture = 0;  // the texture's number; 0 for none (the screen, plain colour)
        const Texture* handle = nullptr;
        PixelRect rect;
        Color color;
        uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        bool operator==(const Call& o) const {
            // The handle is left out on purpose: the number says which texture it is.
            return kind == o.kind && texture == o.texture && rect == o.rect && color == o.color &&
                   firstVertex == o.firstVertex && vertexCount == o.vertexCount &&
                   firstIndex == o.firstIndex && indexCount == o.indexCount;
        }
    };

    void clear();
    // Anything else the picture depends on (the window's size).
    void note(int value) { notes_.push_back(value); }
    void setTarget(const Texture* target, uint64_t number);
    void setClip(PixelRect clip);
    void fill(PixelRect area, Color color);
    void triangles(const Texture* texture, uint64_t number, std::span<const SDL_Vertex> vertices,
                   std::span<const int> indices);

    const std::vector<Call>& calls() const { return calls_; }
    std::span<const SDL_Vertex> vertices(const Call& call) const {
        return {vertices_.data() + call.firstVertex, call.vertexCount};
    }
    std::span<const int> indices(const Call& call) const {
        return {indices_.data() + call.firstIndex, call.indexCount};
    }

    // The same calls with the same numbers, bit for bit.
    bool sameAs(const FrameRecord& other) const;

  private:
    std::vector<int> notes_;
    std::vector<Call> calls_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine::render
