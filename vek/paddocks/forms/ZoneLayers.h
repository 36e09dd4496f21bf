#pragma once
// The management zone layers of the current client: which layers' zones go to the hand-held device. The list is
// rebuilt in the work database on every opening and written back to every zone of each layer when it closes.

#include "vek/paddocks/ZoneLayerFlags.h"

#include <QDialog>

#include <memory>

class TDBGrid;
class TDataSource;
class TovQuery;
class QPushButton;

class TfrmZoneCategories : public QDialog {
    Q_OBJECT
public:
    explicit TfrmZoneCategories(QWidget *Parent = nullptr);
    ~TfrmZoneCategories() override;

    TDBGrid *grdRS() const { return FGrid; }
    TovQuery *qryZoneLayers() const { return FQuery.get(); }
    QPushButton *btClose() const { return FClose; }
    // False when the user may look at the list but not change it.
    bool Editable() const { return FEditable; }

private:
    TDBGrid *FGrid;
    QPushButton *FClose;
    std::unique_ptr<TovQuery> FQuery;
    std::unique_ptr<TDataSource> FSource;
    bool FEditable = false;
};

namespace ZoneLayers {

// Shows the list modally and writes the flags back however it was closed.
void ShowZoneLayers();

} // namespace ZoneLayers
