#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/image_mesh.h"

namespace {

using engine::render::imagePieces;
using engine::render::SliceBorders;

// A sliced image that moves or scales lands on fractions of a pixel; its nine pieces must
// still meet exactly, or the background shows through a hairline between them.
TEST(ImagePieces, SlicesMeetOnWholePixelsWhereverTheImageLands) {
    const SliceBorders slices{17.2f, 17.2f, 17.2f, 17.2f, {0.2f, 0.2f, 0.8f, 0.8f}};
    for (float scale : {1.0f, 1.013f, 1.0377f, 1.05f}) {
        engine::ui::ScreenRect rect{195.4f * scale, 708.6f / scale, 360 * scale, 120 * scale};
        auto pieces = imagePieces(rect, &slices);
        ASSERT_EQ(pieces.size(), 9u) << scale;
        for (size_t i = 0; i < pieces.size(); ++i) {
            const auto& r = pieces[i].rect;
            EXPECT_EQ(r.x, std::round(r.x));
            EXPECT_EQ(r.y, std::round(r.y));
            if (i % 3 < 2) {
                EXPECT_EQ(r.x + r.width, pieces[i + 1].rect.x) << scale << " " << i;
            }
            if (i < 6) {
                EXPECT_EQ(r.y + r.height, pieces[i + 3].rect.y) << scale << " " << i;
            }
        }
        EXPECT_NEAR(pieces[2].rect.x + pieces[2].rect.width - pieces[0].rect.x, rect.width, 1);
    }
}

}  // namespace
