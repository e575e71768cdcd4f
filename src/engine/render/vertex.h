#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"

namespace engine::render {

// One corner of a triangle in target pixels ((0, 0) top left, y down), with straight-alpha
// colour and texture coordinates (0..1, top left of the image at (0, 0)).
struct Vertex {
    Vec2 position;
    Color color;
    Vec2 uv;
};

// Triangles as indexed vertices; builders append to one so a whole batch is one draw.
struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<int> indices;

    void clear() {
        vertices.clear();
        indices.clear();
    }
    bool empty() const { return indices.empty(); }
    int add(Vec2 position, Color color, Vec2 uv = {}) {
        vertices.push_back({position, color, uv});
        return static_cast<int>(vertices.size()) - 1;
    }
    void triangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
    // a-b-c-d in order around the quad.
    void quad(int a, int b, int c, int d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
};

}  // namespace engine::render
