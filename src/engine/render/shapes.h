#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/vertex.h"

namespace engine::render {

// Width of the soft edge, in target pixels, that every shape fades out over. Drawing the
// edge as geometry keeps lines smooth on renderers that do no anti-aliasing of their own.
inline constexpr float kFeatherPixels = 1.25f;

// A stroke along a polyline; widths and colours run from the first point to the last by
// length along the line.
struct StrokeStyle {
    float startWidth = 1;
    float endWidth = 1;
    Color startColor;
    Color endColor;
    float feather = kFeatherPixels;
};

// All points and sizes below are target pixels.

// A polyline with round caps and round joins where it turns sharply (gentle turns share
// one mitred cross-section, which is what a dense hand-drawn stroke mostly has).
void appendStroke(Mesh& mesh, std::span<const Vec2> points, const StrokeStyle& style);
void appendCircle(Mesh& mesh, Vec2 center, float radius, Color color,
                  float feather = kFeatherPixels);
// A simple polygon (convex or not, either winding). The soft edge lies outside the outline.
void appendPolygon(Mesh& mesh, std::span<const Vec2> outline, Color color,
                   float feather = kFeatherPixels);
// Corners in order around the quad with their texture coordinates; no soft edge.
void appendQuad(Mesh& mesh, const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs,
                Color color);

// Ear clipping: triangles as indices into `polygon`. A self-crossing outline still gives
// triangles (a fan of what is left) rather than nothing.
std::vector<int> triangulate(std::span<const Vec2> polygon);

}  // namespace engine::render
