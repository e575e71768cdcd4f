#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/render/vertex.h"
#include "engine/ui/geometry.h"
#include "engine/ui/image.h"

namespace engine::render {

// Part of a texture: u to the right, v down, 0..1.
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// A screen rectangle and the part of the texture it shows.
struct ImagePiece {
    ui::ScreenRect rect;
    UvRect uv;
};

// Border widths of a nine-slice image, on the screen and in the texture.
struct SliceBorders {
    float left = 0, top = 0, right = 0, bottom = 0;  // pixels
    UvRect inner;                                    // the stretching middle's uv
};

// One piece, or nine when sliced (corners keep their size; borders shrink together when
// the rectangle is smaller than both of them).
std::vector<ImagePiece> imagePieces(const ui::ScreenRect& rect, const SliceBorders* slices);

// The part of `rect` a horizontal or vertical fill shows; the whole of it otherwise.
ui::ScreenRect fillArea(const ui::ScreenRect& rect, ui::FillMethod method, ui::FillOrigin origin,
                        float amount);

// The pieces cut to `keep` (their uv cut with them); pieces outside it are dropped.
void cutPieces(std::vector<ImagePiece>& pieces, const ui::ScreenRect& keep);

void appendPieces(Mesh& mesh, const std::vector<ImagePiece>& pieces, Color color);

// A radial wipe as a triangle fan from the middle of the rectangle: it starts pointing to
// the origin side and sweeps `amount` of a full turn, clockwise on the screen or not.
// Angles are measured in the rectangle stretched to a square, so a quarter covers one
// quadrant whatever the rectangle's shape.
void appendRadialFill(Mesh& mesh, const ui::ScreenRect& rect, const UvRect& uv,
                      ui::FillOrigin origin, float amount, bool clockwise, Color color);

// The oval inside `rect` as a triangle fan, its edge within a quarter pixel of the true
// curve at any size.
void appendEllipse(Mesh& mesh, const ui::ScreenRect& rect, const UvRect& uv, Color color);

}  // namespace engine::render
