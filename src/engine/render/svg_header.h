#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/core/math.h"

namespace engine::render {

// The width and height an SVG document's root element states in plain pixels
// (width="120" height="80", "px" allowed), read from its text without parsing the
// document: what a sprite's size needs when nobody draws it. nullopt when the root
// element cannot be found or states its size any other way (units, percentages, a
// viewBox alone), which leaves the answer to the full parser.
std::optional<Vec2> svgHeaderSize(std::string_view text);
// The same from the first few kilobytes of a file; nullopt too when it cannot be read.
std::optional<Vec2> svgHeaderSizeOfFile(const std::filesystem::path& file);

}  // namespace engine::render
