#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"

class DataGrid;

// One element of a grid's data. Shared, so the selection can point at the very element:
// two equal values are still two rows.
using GridData = std::shared_ptr<const std::any>;

template <typename T>
GridData MakeGridData(T value) {
    return std::make_shared<const std::any>(std::move(value));
}

template <typename T>
std::vector<GridData> MakeGridArray(const std::vector<T>& values) {
    std::vector<GridData> out;
    out.reserve(values.size());
    for (const T& v : values) out.push_back(MakeGridData(v));
    return out;
}

// The element as a T, or nullptr for none or another type.
template <typename T>
const T* GridDataAs(const GridData& data) {
    return data ? std::any_cast<T>(data.get()) : nullptr;
}

// What shows one element.
class IDataRender {
  public:
    virtual ~IDataRender() = default;
    virtual void OnSetData(const GridData& data) = 0;
};

// The base of a grid entry: the grid adds the subclass to each copy of its entry template
// and hands it elements to show, reusing it for other elements as the list scrolls.
class ItemRender : public engine::Component, public IDataRender {
  public:
    void SetData(const GridData& data);
    // Runs the creation hook unless it has run; the grid calls it for an entry created
    // under an inactive parent, which the engine would bring to life only later.
    void RunCreateHook();

    GridData renderData;
    DataGrid* m_owner = nullptr;

  protected:
    // Runs once, before the entry is given its first element: where it finds its children.
    virtual void OnCreateRender() = 0;
    void onCreate() override { RunCreateHook(); }

  private:
    friend class DataGrid;
    bool created_ = false;
    // The grid's listener on the entry's click handler (0: none).
    uint64_t clickListener_ = 0;
};
