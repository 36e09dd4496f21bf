#pragma once
// The detail panels of the consumables list: per page the selected item's fields, some edited in place through
// controls bound to the page's query (written when the row is posted), the others shown as static texts. Beside
// them the display texts the panels show and the small data-aware controls they are made of.

#include "platform/dbcontrols/DBCtrls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVariant>

#include <functional>
#include <memory>

class QGroupBox;
class QWidget;
class TDataSet;

// A line edit bound to one field; typed text is written into the field when the row is posted.
class TListsDBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TListsDBEdit(const QString &FieldName, QWidget *Parent = nullptr);
    ~TListsDBEdit() override;
    void SetDataSource(TDataSource *Source) { FLink->SetDataSource(Source); }
    TFieldDataLink &DataLink() const { return *FLink; }
    // Shows the value as money (the currency symbol and its decimals) while the box is not being typed into.
    void SetMoney(bool Money);

protected:
    void focusInEvent(QFocusEvent *Event) override;
    void focusOutEvent(QFocusEvent *Event) override;

private:
    void DataChange();
    std::unique_ptr<TFieldDataLink> FLink;
    bool FMoney = false;
};

// A check box bound to a Yes/No field; a click puts the row into edit state and sets the field.
class TListsDBCheckBox : public QCheckBox {
    Q_OBJECT
public:
    TListsDBCheckBox(const QString &Caption, const QString &FieldName, QWidget *Parent = nullptr);
    ~TListsDBCheckBox() override;
    void SetDataSource(TDataSource *Source) { FLink->SetDataSource(Source); }
    TFieldDataLink &DataLink() const { return *FLink; }

private:
    void DataChange();
    std::unique_ptr<TFieldDataLink> FLink;
};

// A drop-down bound to an integer field: each item carries the value stored (item data); a value no item has
// shows no item.
class TListsDBCombo : public QComboBox {
    Q_OBJECT
public:
    explicit TListsDBCombo(const QString &FieldName, QWidget *Parent = nullptr);
    ~TListsDBCombo() override;
    void SetDataSource(TDataSource *Source) { FLink->SetDataSource(Source); }
    TFieldDataLink &DataLink() const { return *FLink; }
    // Shows the field's value again (after the items were refilled).
    void DataChange();
    // A value to show when the field is empty (-1 for "<none>").
    QVariant NullValue;
    // The role of the value stored (the user role may hold a list object of the fill routines).
    static constexpr int ValueRole = Qt::UserRole + 7;
    void AddValue(const QString &Text, int Value);

private:
    std::unique_ptr<TFieldDataLink> FLink;
};

// A static text that shows a value worked out from the current row (by default the field's text).
class TListsDBText : public QLabel {
    Q_OBJECT
public:
    TListsDBText(const QString &FieldName, QWidget *Parent = nullptr);
    ~TListsDBText() override;
    void SetDataSource(TDataSource *Source) { FLink->SetDataSource(Source); }
    TFieldDataLink &DataLink() const { return *FLink; }
    std::function<QString(TDataSet *DataSet)> Value;
    void DataChange();

private:
    std::unique_ptr<TFieldDataLink> FLink;
};

namespace ListsSetupPanels {

// What shapes the panels besides the page.
struct TPanelSettings {
    bool Horticulture = false;
    bool VitOnly = false;
    bool Orbanvale = false;
    bool ConsumableInterfacing = false;
    bool ChemicalDatabase = false;
    bool Metric = true;
    // The C.A. code reads "EPA-Registration No" (chemical-label service on, or country 3).
    bool EPALabel = false;
};

// A static text: the value with one leading blank while the query is browsing, the plain value otherwise.
QString StaticText(const QString &Value, bool Browsing);
// The default application rate of a chemical as the panel shows it: rate type 0 "<rate> <unit> / <area unit>",
// 1 "<rate> U / 100 <volume unit>", otherwise the rate alone; empty for an empty rate.
QString RateText(const QVariant &Rate, const QVariant &RateType, int ApplUnitID);
// The livestock activity of a treatment, or "** No Activity Selected **".
QString ActivityText(const QVariant &ActivityID);
// The short name of a unit; empty for none or an unknown unit.
QString UnitText(const QVariant &UnitID);
// The limit that applies to the item, with "Default = " and the kind's default beside it.
QString VarianceText(int ConID, bool Percentage);

// Builds the page's detail panel inside Panel, every bound control on Source. The controls are found by their
// object names (edCost, stLastUpdated, grdActives, ...).
void BuildDetailPanel(int Page, QGroupBox *Panel, TDataSource *Source, const TPanelSettings &Settings);
// Redraws the computed texts of the panel (after a change of units, activity or rate).
void RefreshStaticTexts(QWidget *Panel);

} // namespace ListsSetupPanels
