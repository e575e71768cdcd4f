#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/drawable.h"
#include "engine/ui/canvas_system.h"

namespace engine::render {
namespace {

PixelRect roundOut(const PixelArea& a) {
    int x0 = static_cast<int>(std::floor(a.x)), y0 = static_cast<int>(std::floor(a.y));
    int x1 = static_cast<int>(std::ceil(a.x + a.w)), y1 = static_cast<int>(std::ceil(a.y + a.h));
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 sizeOf(const PixelRect& r) {
    return {static_cast<float>(r.w), static_cast<float>(r.h)};
}

}  // namespace

Renderer::Renderer(World& world, std::unique_ptr<RenderBackend> backend)
    : world_(world),
      backend_(std::move(backend)),
      sprites_(world.resources()),
      materials_(world.resources()),
      textures_(*backend_, world.log()),
      painter_(*backend_, textures_, sprites_, materials_),
      ui_(*backend_, painter_, textures_, sprites_, materials_,
          FontSearch::standard(world.resources().root()), world.log()) {
    // Interface images show what texture cameras drew this frame. Only the cameras of
    // the frame being drawn are known, so a lookup outside drawing finds nothing rather
    // than a camera destroyed since.
    ui_.setTextureSource([this](std::string_view name) -> const Texture* {
        for (const Camera* camera : cameras_) {
            if (camera->rendersToTexture() && camera->targetName() == name)
                return camera->targetTexture().get();
        }
        return nullptr;
    });
    // Scenes built before the first frame can already ask for native sizes.
    if (auto* canvases = world.findSystem<ui::CanvasSystem>()) canvases->setMetrics(&ui_);
}

// The textures go before the backend that made them (member order sees to that); the
// cameras may still hold target textures, which keep what they need alive themselves.
Renderer::~Renderer() {
    if (auto* canvases = world_.findSystem<ui::CanvasSystem>();
        canvases && canvases->metrics() == &ui_) {
        canvases->setMetrics(nullptr);
    }
}

void Renderer::assignSerial(Drawable& drawable) {
    if (drawable.serial() == 0) drawable.setSerial(nextSerial_++);
}

void Renderer::collect() {
    drawables_.clear();
    cameras_.clear();
    // Enabled ones only are listed; one destroyed this frame is still there until the
    // frame ends.
    for (Component* c : world_.enabledList(Drawable::kListName)) {
        auto* d = static_cast<Drawable*>(c);
        if (!d->isActiveAndEnabled()) continue;
        assignSerial(*d);
        drawables_.push_back({d, d->node().layer(), d->node().position().z});
    }
    for (Component* c : world_.enabledList(Camera::kListName)) {
        auto* camera = static_cast<Camera*>(c);
        if (camera->isActiveAndEnabled()) cameras_.push_back(camera);
    }
    std::sort(drawables_.begin(), drawables_.end(), [](const Entry& a, const Entry& b) {
        const Drawable& x = *a.drawable;
        const Drawable& y = *b.drawable;
        if (x.sortingLayer() != y.sortingLayer()) return x.sortingLayer() < y.sortingLayer();
        if (x.order() != y.order()) return x.order() < y.order();
        if (a.z != b.z) return a.z > b.z;
        return x.serial() < y.serial();
    });
    std::stable_sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) {
        if (a->rendersToTexture() != b->rendersToTexture()) return a->rendersToTexture();
        return a->depth() < b->depth();
    });
}

void Renderer::onLateFrame(World&) {
    if (drawing_ || screenshot_) {
        drawFrame();
        return;
    }
    // Nobody sees this run: nothing is drawn, rasterised or uploaded, but what a drawable
    // would draw with is still looked up, so that missing art is reported as it would be.
    for (Component* c : world_.enabledList(Drawable::kListName)) {
        auto* d = static_cast<Drawable*>(c);
        if (d->isActiveAndEnabled()) d->prepare(painter_);
    }
}

void Renderer::drawFrame() {
    stats_ = {};
    painter_.resetCounts();
    backend_->beginFrame();
    collect();

    bool screenCleared = false;
    for (Camera* camera : cameras_) {
        if (!camera->rendersToTexture() && !screenCleared && !camera->clearsBackground()) {
            // Nothing below an overlay camera yet: start from black, not last frame.
            backend_->setTarget(nullptr);
            PixelRect out = backend_->outputRect();
            backend_->setClip(out);
            backend_->fill(out, Color::black());
        }
        if (!camera->rendersToTexture()) screenCleared = true;
        drawCamera(*camera);
    }
    if (!screenCleared) {
        backend_->setTarget(nullptr);
        PixelRect out = backend_->outputRect();
        backend_->setClip(out);
        backend_->fill(out, Color::black());
    }
    drawInterface();
    stats_.batches = painter_.batchesSent();
    stats_.triangles = painter_.trianglesSent();

    backend_->setTarget(nullptr);
    if (screenshot_) {
        Screenshot shot = std::move(*screenshot_);
        screenshot_.reset();
        auto pixels = backend_->readPixels();
        bool ok = pixels && savePng(*pixels, shot.file, world_.log());
        if (!pixels)
            world_.log().error("cannot save screenshot " + shot.file.string() +
                               ": this backend keeps no pixels");
        if (shot.done) shot.done(ok);
    }
    backend_->present();
    cameras_.clear();
    drawables_.clear();
    textures_.endFrame();
    ui_.endFrame();
}

void Renderer::drawInterface() {
    auto* canvases = world_.findSystem<ui::CanvasSystem>();
    if (!canvases) return;
    canvases->setMetrics(&ui_);
    PixelRect out = backend_->outputRect();
    canvases->setScreenSize(sizeOf(out));
    ui_.paint(*canvases);
}

void Renderer::drawCamera(Camera& camera) {
    const Texture* target = nullptr;
    if (camera.rendersToTexture()) {
        const auto& current = camera.targetTexture();
        if (!current || current->width() != camera.targetWidth() ||
            current->height() != camera.targetHeight()) {
            camera.setTargetTexture(
                backend_->createTargetTexture(camera.targetWidth(), camera.targetHeight()));
        }
        target = camera.targetTexture().get();
        if (!target) return;
    } else {
        camera.setOutputSize(sizeOf(backend_->outputRect()));
    }
    ++stats_.cameras;
    backend_->setTarget(target);
    PixelRect clip = roundOut(camera.viewportPixels());
    backend_->setClip(clip);
    if (camera.clearsBackground()) backend_->fill(clip, camera.background());

    painter_.begin(camera.view());
    for (const Entry& e : drawables_) {
        if (!camera.seesLayer(e.layer)) continue;
        e.drawable->draw(painter_);
        ++stats_.drawables;
    }
    painter_.flush();
}

void Renderer::requestScreenshot(std::filesystem::path file, std::function<void(bool)> done) {
    screenshot_ = Screenshot{std::move(file), std::move(done)};
}

Camera* Renderer::mainCamera() const {
    Camera* camera = Camera::main(world_);
    if (camera && !camera->rendersToTexture())
        camera->setOutputSize(sizeOf(backend_->outputRect()));
    return camera;
}

Vec2 Renderer::screenToWorld(Vec2 screen) const {
    Camera* camera = mainCamera();
    return camera ? camera->screenToWorld(screen) : screen;
}

Vec2 Renderer::worldToScreen(Vec2 world) const {
    Camera* camera = mainCamera();
    return camera ? camera->worldToScreen(world) : world;
}

}  // namespace engine::render
