/*
 * Passes a title from the scene data through the opener's onStart to the dialog's OnShow, where it
 * arrives as the first panel argument.
 */
#include "game/panels/sandbox_dialog_panel.h"

#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "engine/ui/text.h"
#include "game/ui/button_effect.h"
#include "game/ui/ui_manager.h"

void SandboxDialogPanel::OnAwake() {
    if (engine::Node* n = t->find("Panel/Title")) title = n->get<engine::ui::Text>();
    if (engine::Node* ok = t->find("Panel/OkButton")) {
        if (auto* button = ok->get<ButtonEffect>()) {
            button->AddListener([] { UIManager::ClosePanel<SandboxDialogPanel>(); }, true);
        }
    }
}

void SandboxDialogPanel::OnShow(const PanelArgs& args) {
    if (title && !args.empty()) {
        // The pointer form of any_cast gives null for a type other than std::string, and the title
        // then stays as it was.
        if (auto* text = std::any_cast<std::string>(&args[0])) title->setText(*text);
    }
}

void SandboxDialogOpener::configure(const nlohmann::json& data) {
    title = data.value("title", title);
}

void SandboxDialogOpener::onStart() {
    UIManager::ShowPanel<SandboxDialogPanel>({title});
}
