#pragma once
// The two drop-down controls of the entry screens besides the plain and mapped combos: the lookup combo, which
// drops down the rows of a lookup table and shows the table's display fields, and the checked combo, whose
// items each carry a tick box. Both keep their own drop-down size so the list helpers can fit it to the items.

#include <QComboBox>
#include <QStringList>

class TDataSet;

class TwwDBLookupCombo : public QComboBox {
    Q_OBJECT
public:
    explicit TwwDBLookupCombo(QWidget *parent = nullptr);

    // The table whose rows drop down, and the field stored as the combo's value.
    TDataSet *LookupTable() const { return FLookupTable; }
    void SetLookupTable(TDataSet *table) { FLookupTable = table; }
    QString LookupField() const { return FLookupField; }
    void SetLookupField(const QString &field) { FLookupField = field; }
    // The fields shown in the drop-down, one entry "FieldName" + TAB + width + TAB + title each.
    const QStringList &Selected() const { return FSelected; }
    void SetSelected(const QStringList &selected) { FSelected = selected; }

    int DropDownWidth() const { return FDropDownWidth; }
    void SetDropDownWidth(int width);
    int DropDownCount() const { return maxVisibleItems(); }
    void SetDropDownCount(int count) { setMaxVisibleItems(count); }

private:
    TDataSet *FLookupTable = nullptr;
    QString FLookupField;
    QStringList FSelected;
    int FDropDownWidth = 0;
};

class TCheckedComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TCheckedComboBox(QWidget *parent = nullptr);

    bool Checked(int index) const;
    void SetChecked(int index, bool checked);
    // Ticks or clears every item, as the pop-up menu's "&Select All" and "&DeSelect All" (actions "mniSelectAll",
    // "mniDeSelectAll") do; each item that changes reports its change.
    void SetAllChecked(bool checked);

    int DropDownWidth() const { return FDropDownWidth; }
    void SetDropDownWidth(int width);
    // Rows shown before the drop-down scrolls.
    int DropDownLines() const { return maxVisibleItems(); }
    void SetDropDownLines(int lines) { setMaxVisibleItems(lines); }
    // What the closed box shows: the ticked items' texts, separated by ", ".
    QString CheckedText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int FDropDownWidth = 0;
};
