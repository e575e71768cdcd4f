/*
 * Stores one frame's drawing calls in order so that two frames can be compared. Triangle calls
 * hold offsets into vertex and index arrays shared by the whole frame. A record must be cleared
 * before reuse, or the new frame is appended to the old one.
 */
#include "engine/render/frame_record.h"

#include <cstring>

namespace engine::render {

static_assert(sizeof(SDL_Vertex) == 20, "vertices are compared as bytes: no padding");

void FrameRecord::clear() {
    notes_.clear();
    calls_.clear();
    vertices_.clear();
    indices_.clear();
}

void FrameRecord::setTarget(const Texture* target, uint64_t number) {
    Call call;
    call.kind = Call::Kind::Target;
    call.texture = number;
    call.handle = target;
    calls_.push_back(call);
}

void FrameRecord::setClip(PixelRect clip) {
    Call call;
    call.kind = Call::Kind::Clip;
    call.rect = clip;
    calls_.push_back(call);
}

void FrameRecord::fill(PixelRect area, Color color) {
    Call call;
    call.kind = Call::Kind::Fill;
    call.rect = area;
    call.color = color;
    calls_.push_back(call);
}

void FrameRecord::triangles(const Texture* texture, uint64_t number,
                            std::span<const SDL_Vertex> vertices, std::span<const int> indices) {
    Call call;
    call.kind = Call::Kind::Triangles;
    call.texture = number;
    call.handle = texture;
    // The offsets are the array sizes before the inserts below: after a first call with 4
    // vertices, the next starts at 4. Index values are copied as given, without adding that
    // offset.
    call.firstVertex = static_cast<uint32_t>(vertices_.size());
    call.vertexCount = static_cast<uint32_t>(vertices.size());
    call.firstIndex = static_cast<uint32_t>(indices_.size());
    call.indexCount = static_cast<uint32_t>(indices.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    indices_.insert(indices_.end(), indices.begin(), indices.end());
    calls_.push_back(call);
}

bool FrameRecord::sameAs(const FrameRecord& other) const {
    // The size check comes before memcmp to keep it within both arrays. Comparing bytes makes 0.0
    // and -0.0 differ.
    return notes_ == other.notes_ && calls_ == other.calls_ && indices_ == other.indices_ &&
           vertices_.size() == other.vertices_.size() &&
           (vertices_.empty() || std::memcmp(vertices_.data(), other.vertices_.data(),
                                             vertices_.size() * sizeof(SDL_Vertex)) == 0);
}

}  // namespace engine::render
