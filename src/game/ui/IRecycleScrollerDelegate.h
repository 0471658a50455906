// What a recycling list asks its owner: how many entries there are and how tall each one is.
#pragma once

namespace CustomUI {

class RecycleScroll;
class RecycleScrollItem;

class IRecycleScrollerDelegate {
  public:
    virtual ~IRecycleScrollerDelegate() = default;
    /// The number of entries of the list.
    virtual int GetNumberOfCells(RecycleScroll* scroller) = 0;
    /// The height of entry `dataIndex`, canvas units.
    virtual float GetCellViewSize(RecycleScroll* scroller, int dataIndex) = 0;
    /// A cell for an entry; the list places its cells itself and never calls this.
    virtual RecycleScrollItem* GetCellView(RecycleScroll* scroller, int dataIndex,
                                           int cellIndex) = 0;
};

}  // namespace CustomUI
