#pragma once

#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/sprite_ref.h"

namespace engine::ui {

// How much of an image shows: none (all of it), a horizontal or vertical wipe, or a
// radial wipe around the centre (progress rings, cool-downs).
enum class FillMethod { None, Horizontal, Vertical, Radial360 };
// Where the wipe starts: left/right for horizontal, bottom/top for vertical, any side
// for radial.
enum class FillOrigin { Left, Right, Bottom, Top };

// The outline an image is cut to.
enum class ImageShape { Rectangle, Ellipse };

// A picture (or a plain coloured box when it has no sprite) filling its rectangle.
class Image : public Graphic {
  public:
    const SpriteRef& sprite() const { return sprite_; }
    void setSprite(SpriteRef sprite) { sprite_ = std::move(sprite); }
    void setSprite(std::string atlas, std::string name) {
        sprite_ = {std::move(atlas), std::move(name), {}, {}};
    }

    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod method) { fillMethod_ = method; }
    FillOrigin fillOrigin() const { return fillOrigin_; }
    void setFillOrigin(FillOrigin origin) { fillOrigin_ = origin; }
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);
    bool fillClockwise() const { return fillClockwise_; }
    void setFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }

    // Nine-slice drawing: the sprite's borders keep their size while the middle stretches.
    bool sliced() const { return sliced_; }
    void setSliced(bool sliced) { sliced_ = sliced; }
    // Shrinks the picture inside the rectangle to keep the sprite's proportions.
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool keep) { preserveAspect_ = keep; }
    // An ellipse cuts the picture to the oval inside its rectangle (a round lens).
    ImageShape shape() const { return shape_; }
    void setShape(ImageShape shape) { shape_ = shape; }
    // A drawing effect by name (greyed out, glowing); empty for the plain one.
    const std::string& material() const { return material_; }
    void setMaterial(std::string name) { material_ = std::move(name); }

    // Sizes the node's RectLayout to the sprite's pixel size. False (with a log line)
    // when the size is unknown or the node has no RectLayout.
    bool setNativeSize();

    void configure(const nlohmann::json& data) override;

  private:
    SpriteRef sprite_;
    FillMethod fillMethod_ = FillMethod::None;
    FillOrigin fillOrigin_ = FillOrigin::Left;
    float fillAmount_ = 1;
    bool fillClockwise_ = true;
    bool sliced_ = false;
    bool preserveAspect_ = false;
    ImageShape shape_ = ImageShape::Rectangle;
    std::string material_;
};

}  // namespace engine::ui
