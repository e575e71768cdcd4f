#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/pointer_handler.h"
#include "game/ui/item_render.h"

namespace engine::ui {
class RectLayout;
class ScrollView;
class ToggleGroup;
}  // namespace engine::ui

// A list of data shown as entries inside a scroll view: the grid sits on an object inside
// the view, with a layout group (vertical, horizontal or grid) among its children whose
// object is the scrolled content. Entries are copies of a template carrying an
// ItemRender subclass; one element can be selected.
//
// In recycling mode only the rows that fit the view (and a small cache) exist. The layout
// group's padding stands in for the rows before and after them, so the content keeps the
// size of the whole list while scrolling just rebinds entries to other elements.
class DataGrid : public engine::Component {
  public:
    static constexpr const char* TypeName = "DataGrid";
    using OnDataGridItemSelect = engine::ui::Event<const GridData&>;

    // The entry template ("Prefabs/ShopRow") and the registered name of its entry type;
    // a type that is not an ItemRender is refused, and so is a missing template.
    void SetItemRender(std::string_view goItemRender, std::string_view itemRenderType);
    template <typename T>
    void SetItemRender(std::string_view goItemRender) {
        SetItemRenderData<T>(LoadTemplate(goItemRender));
    }
    // A template built in code, in the form of template files.
    template <typename T>
    void SetItemRenderData(std::optional<nlohmann::json> goItemRender) {
        static_assert(std::is_base_of_v<ItemRender, T>);
        SetItemRenderWith(std::move(goItemRender), T::TypeName,
                          [] { return std::unique_ptr<ItemRender>(new T()); });
    }

    const std::vector<GridData>& Data() const { return m_data; }
    // Shows the elements (an empty list clears the selection) and, with autoSelectFirst,
    // selects the first.
    void SetData(std::vector<GridData> data);
    const std::vector<ItemRender*>& ItemRenders() const { return m_items; }
    const GridData& Selected() const { return m_selectedData; }
    template <typename T>
    const T* SelectedData() const {
        return GridDataAs<T>(m_selectedData);
    }

    void Select(int index);
    // An element not in the data is ignored; the selected one is reported again.
    void Select(const GridData& renderData);
    void SelectItem(const GridData& renderData);
    void SetToggle(int index, bool value);
    // A disabled entry is switched off and stops reporting taps.
    void Enable(int index, bool isEnable);
    void Remove(const GridData& item);
    // To the first element, or to the far end.
    void ResetScrollPosition(bool top);
    // Brings the row of the element into view (clamped to the last full view).
    void ResetScrollPosition(int index);
    // Kept for callers of the old list; they never moved anything.
    void ShowItemOnTop(int) {}
    void ShowItemOnTop(const GridData&) {}
    void SetItemClickSound(std::string sound) { m_itemClickSound = std::move(sound); }
    // Forgets the entries and the listeners; the entry objects stay.
    void Destroy();

    void UpdateView();
    void OnScroll(engine::Vec2 data);
    void OnItemClick(engine::Node* target, const engine::ui::PointerEventData& baseEventData);

    int DataCount() const { return static_cast<int>(m_data.size()); }
    int ConstraintCount() const;
    int CacheCount() const;
    int CacheUnitCount() const;
    int DataUnitCount() const;
    float ContentSpace() const;
    float ViewSpace() const;
    float verticalPos() const;
    void setVerticalPos(float value);
    float horizonPos() const;
    void setHorizonPos(float value);

    // What the view was measured with, for callers and tests.
    int ItemSpace() const { return m_itemSpace; }
    int ViewItemCount() const { return m_viewItemCount; }
    int StartIndex() const { return m_startIndex; }
    engine::ui::LayoutGroup* Layout() const { return m_LayoutGroup; }

    bool useLoopItems = false;
    bool useClickEvent = true;
    bool autoSelectFirst = true;
    OnDataGridItemSelect onItemSelected;
    // The canvas's reference screen: a view stretched over it has a size delta of 0.
    engine::Vec2 Resolution = engine::ui::Canvas::kReferenceResolution;

    void configure(const nlohmann::json& data) override;

  protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

  private:
    using RenderFactory = std::function<std::unique_ptr<ItemRender>()>;
    std::optional<nlohmann::json> LoadTemplate(std::string_view path) const;
    void SetItemRenderWith(std::optional<nlohmann::json> goItemRender, std::string typeName,
                           RenderFactory make);
    engine::ui::ScrollView* ScrollRect() const;
    engine::ui::RectLayout* ContentRect() const;
    engine::ui::RectLayout* ScrollRectTransform() const;
    void FindScrollRect();
    void MeasureListRow();
    void ChangeSelection(const GridData& data);
    ItemRender* CreateEntry(const GridData& data);
    void ListenForClicks(ItemRender& entry);
    bool IsInData(const GridData& data) const;

    engine::NodeRef m_content;
    engine::ui::ToggleGroup* m_toggleGroup = nullptr;
    std::vector<GridData> m_data;
    std::optional<nlohmann::json> m_goItemRender;
    std::string m_itemRenderType;
    RenderFactory m_makeItemRender;
    std::vector<ItemRender*> m_items;
    GridData m_selectedData;
    engine::ui::LayoutGroup* m_LayoutGroup = nullptr;
    engine::ui::Padding m_oldPadding;
    engine::NodeRef m_scrollRect;
    int m_itemSpace = 0;
    int m_viewItemCount = 0;
    bool m_isVertical = true;
    int m_startIndex = 0;
    std::string m_itemClickSound;
    engine::ui::HandlerId m_scrollListener = 0;
    // The entries' objects, beside m_items, to notice one destroyed behind the grid's back.
    std::vector<engine::NodeRef> m_itemNodes;
};
