#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/render/material.h"

namespace engine::render {

class Painter;

// A component the renderer draws. Cameras draw drawables by sorting layer, then order
// within the layer, then z (further, higher z first), then creation order.
class Drawable : public Component {
  public:
    int sortingLayer() const { return sortingLayer_; }
    void setSortingLayer(int layer) { sortingLayer_ = layer; }
    int order() const { return order_; }
    void setOrder(int order) { order_ = order; }

    // Shared materials come from the library; give this drawable its own copy to change
    // it alone.
    const std::shared_ptr<Material>& material() const { return material_; }
    void setMaterial(std::shared_ptr<Material> material);
    // A resource path ("Materials/Water") loaded at the first draw.
    void setMaterialPath(std::string path);

    // Draws in world units through the painter, for the camera it is set up for.
    virtual void draw(Painter& painter) = 0;
    // Looks for what a draw would need (a sprite's file, the material) without drawing or
    // reading any art, so that art missing from a run nobody watches is still reported.
    virtual void prepare(Painter& painter) { resolveMaterial(painter); }

    // The enabled drawables of a world, in World::enabledList.
    static constexpr const char* kListName = "Drawable";

    // Fields shared by every drawable: "sortingLayer", "order", "material".
    void configure(const nlohmann::json& data) override;

    // Creation order, given by the renderer; 0 until it has seen this drawable.
    uint64_t serial() const { return serial_; }
    void setSerial(uint64_t serial) { serial_ = serial; }

  protected:
    void onCreate() override;
    // Keep the world's list of enabled drawables; what a kind adds to them goes in
    // whenEnabled / whenDisabled.
    void onEnable() final;
    void onDisable() final;
    virtual void whenEnabled() {}
    virtual void whenDisabled() {}
    // The material's "_Color" (white without a material); resolves a pending path.
    Color materialTint(Painter& painter);
    const Material* resolveMaterial(Painter& painter);

  private:
    int sortingLayer_ = 0;
    int order_ = 0;
    std::shared_ptr<Material> material_;
    std::string materialPath_;
    uint64_t serial_ = 0;
};

// Multiplies two colours channel by channel (tints).
constexpr Color operator*(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace engine::render
