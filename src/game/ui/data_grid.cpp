/*
 * Shows a vector of data objects as template-built entries inside a scroll view; in loop mode a
 * limited set of entries is reused while scrolling. onCreate finds the scroll view and layout,
 * SetItemRender supplies the template and the renderer factory, and SetData stores the data and
 * calls UpdateView, which fills, creates or removes entries. Scrolling reaches OnScroll, which
 * moves m_startIndex and calls UpdateView again. m_items and m_itemNodes are parallel and must
 * change together. Selection changes go through ChangeSelection, which raises onItemSelected.
 */
#include "game/ui/data_grid.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/json_fields.h"
#include "engine/ui/linear_layout_group.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/toggle.h"
#include "game/level/layers.h"
#include "game/services/mdebug.h"
#include "game/ui/widget_click_handler.h"

using engine::Node;
using engine::Vec2;
using engine::ui::GridLayoutGroup;
using engine::ui::LinearLayoutGroup;
using engine::ui::RectLayout;
using engine::ui::ScrollView;
using engine::ui::Toggle;

namespace {

int CeilDiv(int a, int b) {
    // Rounds up: 7 items in lines of 3 give (7 + 2) / 3 = 3 lines.
    return b <= 0 ? 0 : (a + b - 1) / b;
}

// The entry's size along the list from its template's own rectangle, which is what a
// list layout that does not size its children gives each row.
std::optional<Vec2> TemplateSize(const nlohmann::json& data) {
    auto components = data.find("components");
    if (components == data.end() || !components->is_array()) return std::nullopt;
    for (const auto& c : *components) {
        // The object test comes first because value() throws on anything that is not an object.
        if (!c.is_object() || c.value("type", "") != "RectLayout") continue;
        Vec2 size{100, 100};
        engine::ui::fields::read(c, "sizeDelta", size);
        return size;
    }
    return std::nullopt;
}

}  // namespace

void DataGrid::onCreate() {
    m_toggleGroup = node().get<engine::ui::ToggleGroup>();
    m_LayoutGroup = node().getInChildren<engine::ui::LayoutGroup>();
    if (m_LayoutGroup) {
        m_content = m_LayoutGroup->node().ref();
        // UpdateView starts from this padding, so in loop mode the sides across the scroll
        // direction keep their original values.
        m_oldPadding = m_LayoutGroup->padding();
    }
    FindScrollRect();
    ScrollView* scroll = ScrollRect();
    if (!scroll || !m_LayoutGroup) {
        MDebug::LogError("scrollRect is null or verticalLayoutGroup is null");
        return;
    }
    scroll->node().setLayer(GameLayer::UI);
    scroll->setDecelerationRate(0.2f);
    m_isVertical = scroll->vertical();
    // A grid knows its cell size now; a linear list is measured once its template arrives, in
    // MeasureListRow. A cell height of 100 with spacing 10 gives a step of 110, and a view 1000
    // long then counts ceil(9.09) = 10 rows.
    if (auto* grid = dynamic_cast<GridLayoutGroup*>(m_LayoutGroup)) {
        Vec2 step = grid->cellSize() + grid->spacing();
        m_itemSpace = static_cast<int>(m_isVertical ? step.y : step.x);
        if (m_itemSpace > 0) {
            m_viewItemCount =
                static_cast<int>(std::ceil(ViewSpace() / static_cast<float>(m_itemSpace)));
        }
    }
}

void DataGrid::onStart() {
    ScrollView* scroll = ScrollRect();
    if (!scroll) return;
    // Without loop mode each element has its own entry, so scrolling needs no refill.
    if (useLoopItems) {
        m_scrollListener = scroll->onValueChanged().add([this](Vec2 p) { OnScroll(p); });
    }
    // In loop mode the selected element can be scrolled to where no entry shows it, so the group
    // must accept having no toggle on.
    if (m_toggleGroup) m_toggleGroup->setAllowSwitchOff(useLoopItems);
}

void DataGrid::onDestroy() {
    // The listener captures this, and the scroll view may outlive the grid.
    if (ScrollView* scroll = ScrollRect(); scroll && m_scrollListener) {
        scroll->onValueChanged().remove(m_scrollListener);
    }
    m_scrollListener = 0;
}

void DataGrid::FindScrollRect() {
    if (ScrollRect()) return;
    if (auto* scroll = node().getInParent<ScrollView>()) m_scrollRect = scroll->node().ref();
}

ScrollView* DataGrid::ScrollRect() const {
    // Resolved again on each call, so a scroll view that has gone yields null instead of a stale
    // pointer.
    Node* n = m_scrollRect.get();
    return n ? n->get<ScrollView>() : nullptr;
}

RectLayout* DataGrid::ContentRect() const {
    Node* n = m_content.get();
    return n ? n->get<RectLayout>() : nullptr;
}

RectLayout* DataGrid::ScrollRectTransform() const {
    Node* n = m_scrollRect.get();
    return n ? n->get<RectLayout>() : nullptr;
}

std::optional<nlohmann::json> DataGrid::LoadTemplate(std::string_view path) const {
    return world().resources().loadJson(path);
}

void DataGrid::SetItemRender(std::string_view goItemRender, std::string_view itemRenderType) {
    std::string name(itemRenderType);
    RenderFactory make;
    // A throwaway instance is the only way to ask a registered type what it is.
    if (auto probe = world().registry().create(name);
        probe && dynamic_cast<ItemRender*>(probe.get())) {
        make = [this, name]() -> std::unique_ptr<ItemRender> {
            auto made = world().registry().create(name);
            auto* render = dynamic_cast<ItemRender*>(made.get());
            if (!render) return nullptr;
            // Ownership moves to the typed pointer; without the release both pointers would delete
            // the object.
            made.release();
            return std::unique_ptr<ItemRender>(render);
        };
    }
    // An unknown type, or one that is not an ItemRender, leaves the factory empty, and UpdateView
    // then creates no entries.
    SetItemRenderWith(LoadTemplate(goItemRender), make ? name : std::string(), std::move(make));
}

void DataGrid::SetItemRenderWith(std::optional<nlohmann::json> goItemRender, std::string typeName,
                                 RenderFactory make) {
    m_goItemRender = std::move(goItemRender);
    m_itemRenderType = std::move(typeName);
    m_makeItemRender = std::move(make);
    MeasureListRow();
}

void DataGrid::MeasureListRow() {
    auto* list = dynamic_cast<LinearLayoutGroup*>(m_LayoutGroup);
    // Grids leave here with the step measured in onCreate.
    if (!list || !m_goItemRender) return;
    auto size = TemplateSize(*m_goItemRender);
    if (!size) return;
    FindScrollRect();
    // Along the list: the height of a row, or the width of a column in a horizontal list.
    float along = m_isVertical ? size->y : size->x;
    // The spacing is cut to a whole number before the sum is: 80.5 with spacing 4.9 gives 80.5 + 4
    // = 84.5, stored as 84.
    m_itemSpace = static_cast<int>(along + static_cast<float>(static_cast<int>(list->spacing())));
    if (m_itemSpace > 0) {
        m_viewItemCount =
            static_cast<int>(std::ceil(ViewSpace() / static_cast<float>(m_itemSpace)));
    }
}

int DataGrid::ConstraintCount() const {
    auto* grid = dynamic_cast<GridLayoutGroup*>(m_LayoutGroup);
    // At least 1, because callers divide by it.
    return grid ? std::max(1, grid->constraintCount()) : 1;
}

int DataGrid::CacheCount() const {
    int cc = ConstraintCount();
    // One full line plus the remainder of the data. With 3 columns, 10 elements give 3 + 1 = 4,
    // which CacheUnitCount rounds up to 2 lines; 9 elements give 3, a single line.
    return cc + DataCount() % cc;
}

int DataGrid::CacheUnitCount() const {
    return m_LayoutGroup ? CeilDiv(CacheCount(), ConstraintCount()) : 1;
}

int DataGrid::DataUnitCount() const {
    return m_LayoutGroup ? CeilDiv(DataCount(), ConstraintCount()) : DataCount();
}

float DataGrid::ContentSpace() const {
    RectLayout* content = ContentRect();
    if (!content) return 0;
    return m_isVertical ? content->sizeDelta().y : content->sizeDelta().x;
}

float DataGrid::ViewSpace() const {
    RectLayout* view = ScrollRectTransform();
    Vec2 delta = view ? view->sizeDelta() : Vec2{};
    // The view's sizeDelta is taken as an offset from Resolution: a delta of -200 on a Resolution
    // of 1920 gives a view 1720 long.
    return m_isVertical ? delta.y + Resolution.y : delta.x + Resolution.x;
}

float DataGrid::verticalPos() const {
    ScrollView* scroll = ScrollRect();
    return scroll ? scroll->normalizedPosition().y : 0;
}

void DataGrid::setVerticalPos(float value) {
    if (ScrollView* scroll = ScrollRect()) scroll->setVerticalNormalizedPosition(value);
}

float DataGrid::horizonPos() const {
    ScrollView* scroll = ScrollRect();
    return scroll ? scroll->normalizedPosition().x : 0;
}

void DataGrid::setHorizonPos(float value) {
    if (ScrollView* scroll = ScrollRect()) scroll->setHorizontalNormalizedPosition(value);
}

void DataGrid::SetData(std::vector<GridData> data) {
    m_data = std::move(data);
    UpdateView();
    if (m_data.empty()) {
        // Listeners are told of the cleared selection with a null element.
        ChangeSelection(nullptr);
        return;
    }
    if (!autoSelectFirst) return;
    GridData first = m_data.front();
    // If the first element is already selected, no second event is raised for it.
    if (first != m_selectedData) ChangeSelection(first);
    // The entry showing the first element: a recycled list scrolled down shows another
    // element in its first entry, which must not look selected.
    for (ItemRender* entry : m_items) {
        if (entry->renderData != first) continue;
        if (auto* toggle = entry->node().get<Toggle>()) toggle->setIsOn(true);
        break;
    }
}

void DataGrid::ChangeSelection(const GridData& data) {
    m_selectedData = data;
    // A copy: a listener may replace the data, and with it the selection.
    GridData raised = data;
    onItemSelected.invoke(raised);
}

bool DataGrid::IsInData(const GridData& data) const {
    return std::find(m_data.begin(), m_data.end(), data) != m_data.end();
}

void DataGrid::UpdateView() {
    int cc = ConstraintCount();
    if (useLoopItems) {
        if (!m_data.empty()) {
            // The last line at which the view and the spare lines still fit in the data. With 20
            // lines, 5 in view and 1 spare it is 14, so a start of 18 left over from longer data
            // is pulled back to 14. Dividing and multiplying by cc keeps the start at the
            // beginning of a line.
            int lastStart = DataUnitCount() - m_viewItemCount - CacheUnitCount();
            m_startIndex = std::max(0, std::min(m_startIndex / cc, lastStart)) * cc;
        }
        // Padding stands in for the lines without entries, so the content keeps its full length.
        // With 20 lines of 100, 5 in view, 1 spare and a start of 0, trail is 1900 - 0 - 500 =
        // 1400; the 6 lines of entries add 600, which makes 2000.
        int lead = (m_startIndex / cc) * m_itemSpace;
        int trail = std::max(0, (DataUnitCount() - CacheUnitCount()) * m_itemSpace - lead -
                                    m_viewItemCount * m_itemSpace);
        if (m_LayoutGroup) {
            engine::ui::Padding pad = m_oldPadding;
            if (m_isVertical) {
                pad.top = static_cast<float>(lead);
                pad.bottom = static_cast<float>(trail);
            } else {
                pad.left = static_cast<float>(lead);
                pad.right = static_cast<float>(trail);
            }
            m_LayoutGroup->setPadding(pad);
        }
    } else {
        m_startIndex = 0;
    }

    // Entries whose objects went away some other way are forgotten, not touched.
    for (size_t i = m_items.size(); i-- > 0;) {
        Node* n = m_itemNodes[i].get();
        if (!n || n->isDestroyed() || m_items[i]->isDestroyed()) {
            m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(i));
            m_itemNodes.erase(m_itemNodes.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    if (!m_goItemRender || !m_makeItemRender || m_data.empty() || !m_content) return;
    int n = DataCount();
    // Loop mode needs the lines in view plus the spare ones, capped by the data: 5 lines of 3 and
    // 50 elements give 15 + 5 = 20 entries.
    int count = std::min(useLoopItems ? m_viewItemCount * cc + CacheCount() : n, n);
    count = std::max(count, 0);

    // Surplus entries are taken from the end, so entry i goes on standing for element m_startIndex
    // + i.
    for (size_t i = m_items.size(); i-- > static_cast<size_t>(count);) {
        m_items[i]->node().destroy();
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(i));
        m_itemNodes.erase(m_itemNodes.begin() + static_cast<std::ptrdiff_t>(i));
    }

    for (int i = 0; i < count; ++i) {
        int e = m_startIndex + i;
        if (e < 0 || e >= n) continue;
        const GridData& data = m_data[static_cast<size_t>(e)];
        if (static_cast<size_t>(i) < m_items.size()) {
            ItemRender* entry = m_items[static_cast<size_t>(i)];
            entry->SetData(data);
            // A reused entry may have shown another element, so its toggle is worked out again
            // from the selection.
            if (useClickEvent || autoSelectFirst) {
                if (auto* toggle = entry->node().get<Toggle>()) {
                    toggle->setIsOn(data == m_selectedData);
                }
            }
        } else if (ItemRender* entry = CreateEntry(data)) {
            m_items.push_back(entry);
            m_itemNodes.push_back(entry->node().ref());
        }
    }
}

ItemRender* DataGrid::CreateEntry(const GridData& data) {
    Node* go = world().instantiate(*m_goItemRender, m_content.get(), "DataGrid entry");
    if (!go) return nullptr;
    go->setActive(true);
    std::unique_ptr<ItemRender> made = m_makeItemRender();
    if (!made) {
        // The node is already under the content, so it must be removed when no renderer can be
        // made for it.
        go->destroy();
        return nullptr;
    }
    // The node takes ownership; the cast back holds because the factory returns nothing but
    // ItemRender objects.
    auto* entry = static_cast<ItemRender*>(
        go->attach(std::unique_ptr<engine::Component>(made.release()), m_itemRenderType));
    // Under an inactive parent the create hook is run by hand, so that it comes before SetData.
    if (!go->activeInHierarchy()) entry->RunCreateHook();
    entry->m_owner = this;
    entry->SetData(data);
    if (useClickEvent) ListenForClicks(*entry);
    if (auto* toggle = go->get<Toggle>(); toggle && m_toggleGroup) {
        // Toggles here switch without a transition, so a recycled entry shows its
        // new state at once.
        toggle->setGroup(m_toggleGroup);
    }
    return entry;
}

void DataGrid::ListenForClicks(ItemRender& entry) {
    WidgetClickHandler* handler = WidgetClickHandler::Get(&entry.node());
    // Drops the entry's earlier listener, so calling this twice does not report one click twice.
    if (entry.clickListener_) handler->onPointerClick.remove(entry.clickListener_);
    entry.clickListener_ = handler->onPointerClick.add(
        [this](Node* target, const engine::ui::PointerEventData& e) { OnItemClick(target, e); });
}

void DataGrid::OnScroll(Vec2 data) {
    // No step has been measured yet, and the division below needs one.
    if (m_itemSpace <= 0) return;
    // The vertical position is 1 at the top while the horizontal one is 0 at the left; the flip
    // makes f equal 1 at the start of either list.
    float f = m_isVertical ? data.y : 1 - data.x;
    float content = ContentSpace();
    float view = ViewSpace();
    int a = static_cast<int>(
        std::floor((content - (content - view) * f - view) / static_cast<float>(m_itemSpace)));
    // Pulling the list beyond its start makes the line negative, hence the floor at 0.
    int start = std::max(0, a * ConstraintCount());
    // While the first line stays the same the entries already show the right elements.
    if (start == m_startIndex) return;
    m_startIndex = start;
    UpdateView();
}

void DataGrid::ResetScrollPosition(bool top) {
    if (m_data.empty()) return;
    // DataCount() is one index past the last element, which asks for the far end.
    ResetScrollPosition(top ? 0 : DataCount());
}

void DataGrid::ResetScrollPosition(int index) {
    if (m_data.empty()) return;
    // Right after new data the content still has its old size until the next layout pass.
    if (auto* canvases = world().findSystem<engine::ui::CanvasSystem>()) canvases->refreshLayout();
    int cc = ConstraintCount();
    int wanted = index / cc;
    // The last line that may stand at the top still fills the view: with 20 lines and 5 in view it
    // is 15.
    int row = std::clamp(wanted, 0, std::max(0, DataUnitCount() - m_viewItemCount));
    float view = ViewSpace();
    float span = std::max(view, ContentSpace() - view);
    float pos = span > 0 ? std::clamp(static_cast<float>(row * m_itemSpace) / span, 0.0f, 1.0f) : 0;
    if (ScrollRect()) {
        // Asked past the end: the far end. (Before the start is simply the start.)
        if (wanted > row) pos = 1;
        if (m_isVertical) {
            setVerticalPos(1 - pos);
        } else {
            setHorizonPos(pos);
        }
    }
    // Set here as well, so the refill does not depend on the scroll view raising a change.
    m_startIndex = row * cc;
    UpdateView();
}

void DataGrid::SelectItem(const GridData& renderData) {
    // Raises the event even for the element already selected and does not refresh the toggles,
    // unlike Select.
    ChangeSelection(renderData);
}

void DataGrid::Select(int index) {
    if (index < 0 || index >= DataCount()) return;
    const GridData& data = m_data[static_cast<size_t>(index)];
    // Selecting the current element again raises no event, but the entries are still refreshed.
    if (data != m_selectedData) ChangeSelection(data);
    UpdateView();
}

void DataGrid::Select(const GridData& renderData) {
    // Null is let through and clears the selection; an element outside the data is ignored.
    if (renderData && !IsInData(renderData)) return;
    ChangeSelection(renderData);
    UpdateView();
}

void DataGrid::OnItemClick(Node* target, const engine::ui::PointerEventData&) {
    if (!target) return;
    auto* entry = target->get<ItemRender>();
    if (!entry) return;
    // Copied, because a listener that changes the data can give this entry another element.
    GridData data = entry->renderData;
    // Loop mode lets a toggle be switched off, so a second click on the selected entry would clear
    // its mark; it is put back on.
    if (useLoopItems && data && data == m_selectedData) {
        if (auto* toggle = target->get<Toggle>()) toggle->setIsOn(true);
    }
    ChangeSelection(data);
}

void DataGrid::SetToggle(int index, bool value) {
    // The index counts entries, not data: in a loop list with m_startIndex 20, entry 0 shows
    // element 20.
    if (index < 0 || static_cast<size_t>(index) >= m_items.size()) return;
    if (auto* toggle = m_items[static_cast<size_t>(index)]->node().get<Toggle>()) {
        toggle->setIsOn(value);
    }
}

void DataGrid::Enable(int index, bool isEnable) {
    if (index < 0 || static_cast<size_t>(index) >= m_items.size()) return;
    ItemRender* entry = m_items[static_cast<size_t>(index)];
    auto* toggle = entry->node().get<Toggle>();
    if (!toggle) return;
    // Enabling also switches the toggle on, and disabling switches it off.
    toggle->setIsOn(isEnable);
    toggle->setEnabled(isEnable);
    if (isEnable) {
        ListenForClicks(*entry);
    } else {
        WidgetClickHandler::Get(&entry->node())->RemoveAllHandler(false);
        // The listener has gone with the others, so its id is forgotten and ListenForClicks will
        // not try to remove it later.
        entry->clickListener_ = 0;
    }
}

void DataGrid::Remove(const GridData& item) {
    if (!item || m_data.empty()) return;
    // Works on a copy and hands it to SetData, so the view and the automatic selection follow.
    // Only the first equal element is removed.
    std::vector<GridData> rest = m_data;
    if (auto it = std::find(rest.begin(), rest.end(), item); it != rest.end()) rest.erase(it);
    SetData(std::move(rest));
}

void DataGrid::Destroy() {
    // Lets go of the listeners and the entry pointers; the entries' nodes are not destroyed here.
    onItemSelected.clear();
    m_items.clear();
    m_itemNodes.clear();
}

void DataGrid::configure(const nlohmann::json& data) {
    engine::ui::fields::read(data, "useLoopItems", useLoopItems);
    engine::ui::fields::read(data, "useClickEvent", useClickEvent);
    engine::ui::fields::read(data, "autoSelectFirst", autoSelectFirst);
    engine::ui::fields::read(data, "itemClickSound", m_itemClickSound);
    // ViewSpace adds this to the view's size, so it must be in place before onCreate or
    // MeasureListRow counts the visible lines.
    engine::ui::fields::read(data, "resolution", Resolution);
}
