#pragma once
// The data-aware drop-down combo of the entry screens. Items may be "mapped": each item is added as the text
// shown, a TAB and the value stored, and the list is applied once filled, after which the combo shows the texts
// and its value is the part after the TAB. Unmapped items carry an attached object or ID like any combo item.

#include <QComboBox>

class TwwDBComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TwwDBComboBox(QWidget *parent = nullptr);

    // The mapped-list setting.
    bool MapList() const { return FMapList; }
    void SetMapList(bool value) { FMapList = value; }

    // Appends an item as written ("text" or, for a mapped list, "text\tvalue"); returns its index.
    int AddItem(const QString &item);
    // With the mapped setting on, splits every item written "text\tvalue" into the text shown and its value.
    void ApplyList();
    // The value stored for the item: the part after the TAB for an applied mapped item, else the item's text.
    QString MappedValue(int index) const;
    // The value of the current item; empty when none is chosen.
    QString Value() const;
    // Chooses the first item whose value is Value; false (and no item) when none has it.
    bool SetValue(const QString &value);
    // The item's text as written (with its TAB and value when mapped).
    QString ItemSource(int index) const;
    // Drop-down size.
    int DropDownWidth() const { return FDropDownWidth; }
    void SetDropDownWidth(int width);
    int DropDownCount() const { return maxVisibleItems(); }
    void SetDropDownCount(int count) { setMaxVisibleItems(count); }

private:
    bool FMapList = false;
    int FDropDownWidth = 0;
};
