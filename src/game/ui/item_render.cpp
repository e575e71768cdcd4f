/*
 * Keeps the element before showing it; runs the creation hook once.
 */
#include "game/ui/item_render.h"

void ItemRender::SetData(const GridData& data) {
    renderData = data;
    OnSetData(data);
}

void ItemRender::RunCreateHook() {
    if (created_) return;
    created_ = true;
    OnCreateRender();
}
