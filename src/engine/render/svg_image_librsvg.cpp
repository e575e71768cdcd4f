// SvgImage on the desktop: librsvg parses the art and cairo draws it.
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/platform/log.h"
#include "engine/render/svg_image.h"

namespace engine::render {

// Owns the reference that open() got from librsvg and gives it back on destruction. Copying is
// barred because two owners would release it twice.
struct SvgImage::Handle {
    RsvgHandle* rsvg = nullptr;
    explicit Handle(RsvgHandle* h) : rsvg(h) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { g_object_unref(rsvg); }
};

namespace {

// Takes over the error and frees it, so the caller must not touch it afterwards. A null error, or
// one without a message, still yields text for the log line.
std::string takeMessage(GError* error) {
    std::string text = error && error->message ? error->message : "unknown error";
    if (error) g_error_free(error);
    // librsvg ends some messages with a newline; one log line is one line.
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

// Defined here because Handle is complete in this file; the header only declares it, and delete
// needs the full type to run the destructor.
void SvgImage::HandleDeleter::operator()(Handle* handle) const {
    delete handle;
}

SvgImage::HandlePtr SvgImage::open(const std::filesystem::path& file, Logger& log) {
    GError* error = nullptr;
    RsvgHandle* rsvg = rsvg_handle_new_from_file(file.c_str(), &error);
    if (!rsvg) {
        log.error("cannot load SVG " + file.string() + ": " + takeMessage(error));
        return nullptr;
    }
    // Our art is drawn at 96 dpi, so "px", "pt" and friends keep their usual meaning.
    rsvg_handle_set_dpi(rsvg, 96);
    return HandlePtr(new Handle(rsvg));
}

std::optional<Vec2> SvgImage::measure(const Handle& handle, const std::filesystem::path& file,
                                      Logger& log) {
    RsvgHandle* rsvg = handle.rsvg;
    double w = 0, h = 0;
    // Fails when the size does not come down to pixels by itself, as with percentages. The viewBox
    // then stands in: "0 0 24 16" gives 24 x 16.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(rsvg, &w, &h)) {
        gboolean hasViewBox = FALSE;
        RsvgRectangle box{};
        rsvg_handle_get_intrinsic_dimensions(rsvg, nullptr, nullptr, nullptr, nullptr, &hasViewBox,
                                             &box);
        if (hasViewBox) {
            w = box.width;
            h = box.height;
        }
    }
    // Written as a negated test so that NaN is turned away along with zero and negative sizes.
    if (!(w > 0 && h > 0)) {
        log.error("cannot use SVG " + file.string() + ": it has no width, height or viewBox");
        return std::nullopt;
    }
    return Vec2{static_cast<float>(w), static_cast<float>(h)};
}

Bitmap SvgImage::draw(int width, int height, Logger& log) const {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo reports failure through the surface's status, not through a null pointer, so a failed
    // surface is destroyed as well.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        log.error("cannot draw SVG " + file_.string() + " at " + std::to_string(width) + "x" +
                  std::to_string(height) + ": out of memory");
        cairo_surface_destroy(surface);
        return {};
    }
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    GError* error = nullptr;
    bool ok = rsvg_handle_render_document(handle_->rsvg, cr, &viewport, &error);
    cairo_destroy(cr);
    Bitmap out;
    if (!ok) {
        log.error("cannot draw SVG " + file_.string() + ": " + takeMessage(error));
    } else {
        // Pending drawing must reach the pixels before they are read directly.
        cairo_surface_flush(surface);
        out = Bitmap(width, height);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        // Rows may be padded, so the step from one to the next is cairo's stride, not width * 4.
        int stride = cairo_image_surface_get_stride(surface);
        // Cairo keeps premultiplied ARGB in native-endian words; we want straight RGBA bytes.
        for (int y = 0; y < height; ++y) {
            const unsigned char* row = data + static_cast<ptrdiff_t>(y) * stride;
            for (int x = 0; x < width; ++x) {
                uint32_t px;
                std::memcpy(&px, row + x * 4, 4);
                uint32_t a = px >> 24;
                uint8_t* o = out.at(x, y);
                // The bitmap starts out zeroed, so a clear pixel is already right, and skipping it
                // avoids a division by zero below.
                if (a == 0) continue;
                auto unpremultiply = [a](uint32_t c) {
                    // Adding a / 2 rounds to the nearest value: c = 64 with a = 128 gives (16320 +
                    // 64) / 128 = 128. The cap keeps a channel larger than its alpha from wrapping
                    // round in the byte.
                    return static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a));
                };
                o[0] = unpremultiply((px >> 16) & 0xff);
                o[1] = unpremultiply((px >> 8) & 0xff);
                o[2] = unpremultiply(px & 0xff);
                o[3] = static_cast<uint8_t>(a);
            }
        }
    }
    cairo_surface_destroy(surface);
    return out;
}

}  // namespace engine::render
