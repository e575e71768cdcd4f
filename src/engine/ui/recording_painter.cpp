/*
 * Copies each draw call into one list, in call order, to be looked up later. What a draw points to
 * is good only during the call, so sprite, runs, material and node path are stored by value;
 * fields the other kind uses keep their defaults.
 */
#include "engine/ui/recording_painter.h"

#include "engine/core/node.h"

namespace engine::ui {

void RecordingPainter::image(const ImageDraw& d) {
    Draw r;
    r.kind = Kind::Image;
    r.node = d.node ? d.node->path() : std::string{};
    r.rect = d.rect;
    r.clip = d.clip;
    r.color = d.color;
    if (d.sprite) r.sprite = *d.sprite;
    r.material = std::string(d.material);
    r.fill = d.fill;
    r.fillAmount = d.fillAmount;
    r.rotation = d.rotation;
    r.turnCentre = d.turnCentre;
    draws_.push_back(std::move(r));
}

void RecordingPainter::text(const TextDraw& d) {
    Draw r;
    r.kind = Kind::Text;
    r.node = d.node ? d.node->path() : std::string{};
    r.rect = d.rect;
    r.clip = d.clip;
    r.runs.assign(d.runs.begin(), d.runs.end());
    r.fontSize = d.fontSize;
    r.script = d.script;
    r.alignment = d.alignment;
    r.rotation = d.rotation;
    r.turnCentre = d.turnCentre;
    draws_.push_back(std::move(r));
}

// Needs the whole path to match. The pointer leads into draws_, so recording another draw or
// clearing the list can leave it dangling.
const RecordingPainter::Draw* RecordingPainter::find(std::string_view nodePath) const {
    for (const Draw& d : draws_) {
        if (d.node == nodePath) return &d;
    }
    return nullptr;
}

std::vector<std::string> RecordingPainter::order() const {
    std::vector<std::string> out;
    out.reserve(draws_.size());
    for (const Draw& d : draws_) out.push_back(d.node);
    return out;
}

}  // namespace engine::ui
