#pragma once
// The monitoring readings of one delivery, typed item by item: the rows of HarvRecsMonWork under the delivery's
// key, made to match the crop's items when the picker opens. Rows cannot be added by hand; Cancel puts the rows back
// as they were before the picker opened.

#include "vek/db/widgets/PickForms.h"

#include <QHash>

class TPickHarvMonForm : public T_PickRecsForm {
    Q_OBJECT
public:
    TPickHarvMonForm(int HarvRecsKey, int CropID, QWidget *Parent = nullptr);

    const int HarvRecsKey, CropID;
    // The grid's columns and the rows' handlers, once the rows are shown.
    void WireFields();

private:
    QHash<int, QString> FItems;
};

namespace PickHarvMon {

// The picker for the delivery; true on OK.
bool ShowPickHarvMon(int HarvRecsKey, int CropID);

} // namespace PickHarvMon
