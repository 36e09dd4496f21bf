/*
 * Lets the user type one delivery's monitoring values in a modal grid over a work table.
 * ShowPickHarvMon takes a snapshot, has ValidateHarvMonItems adjust the rows, filters the table to
 * the delivery and wires the fields; unless the dialog is accepted, it writes the snapshot back.
 * The constructor loads the item names once, and they reach the grid through the item column's
 * OnGetText handler.
 */
#include "vek/entry/panels/PickHarvMonForm.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovglob/GlobalTools.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListGridFields.h"
#include "vek/entry/PickHarvMon.h"

#include <QLabel>
#include <QPushButton>

namespace {

const QString Table = QStringLiteral("HarvRecsMonWork");

} // namespace

TPickHarvMonForm::TPickHarvMonForm(int HarvRecsKey_, int CropID_, QWidget *Parent)
    : T_PickRecsForm(Parent), HarvRecsKey(HarvRecsKey_), CropID(CropID_)
{
    setObjectName(QStringLiteral("PickHarvMonForm"));
    setWindowTitle(QStringLiteral("Harvest Monitoring"));
    auto *title = new QLabel(QStringLiteral("Harvest Monitoring"), Panel3());
    title->setObjectName(QStringLiteral("DialogTitle"));
    title->setGeometry(8, 6, 300, 18);
    DBNavigator1()->hide();
    Help()->hide();
    TovTable *t = tbPickRecs();
    t->SetTableName(Table);
    t->SetFilterByID(false);
    // Every item's text, so a row of an item the crop no longer offers still shows its name.
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(QStringLiteral("SELECT HarvMonId, Item FROM HarvMonMaster"));
    for (; q->Active() && !q->Eof(); q->Next())
        FItems.insert(q->Fields()[0]->AsInteger(), q->Fields()[1]->AsString());
}

void TPickHarvMonForm::WireFields()
{
    TovTable *t = tbPickRecs();
    for (int i = 0; i < t->Fields().Count(); ++i)
        t->Fields()[i]->SetVisible(false);
    // The item column shows the item's text for the row's item.
    TField *item = t->FieldByName(QStringLiteral("HarvMonId"));
    item->SetVisible(true);
    item->SetDisplayLabel(QStringLiteral("Item"));
    item->SetDisplayWidth(41);
    item->SetReadOnly(true);
    // The field keeps its number and only the displayed text changes. A number that FItems does
    // not hold shows as blank, because QHash::value returns an empty string for it.
    item->OnGetText = [this](TField *Field, QString &Text, bool) { Text = FItems.value(Field->AsInteger()); };
    TField *value = t->FieldByName(QStringLiteral("MonItemValue"));
    value->SetVisible(true);
    value->SetDisplayLabel(QStringLiteral("Value"));
    value->SetDisplayWidth(15);
    t->BeforeEdit = [](TDataSet *DataSet) { EditOrDelete::GetEditOrDelete()->BeforeEdit(DataSet, Table); };
    // A row without a positive item number is cancelled and its post aborted, so a blank row is
    // not stored under no item.
    t->BeforePost = [](TDataSet *DataSet) {
        if (DataSet->FieldByName(QStringLiteral("HarvMonId"))->AsInteger() <= 0) {
            DataSet->Cancel();
            throw EAbort();
        }
        // Only changes to existing rows go through this call; an inserted row is posted without
        // it.
        if (DataSet->State() == dsEdit)
            EditOrDelete::GetEditOrDelete()->BeforePost(DataSet, Table);
    };
    Global::SetGridColumnsFromFields(t, TheGrid());
}

namespace PickHarvMon {

bool ShowPickHarvMon(int HarvRecsKey, int CropID)
{
    TPickHarvMonForm form(HarvRecsKey, CropID);
    const QString where = QStringLiteral("HarvRecsKey = %1").arg(HarvRecsKey);
    // The snapshot must come before ValidateHarvMonItems, otherwise Cancel would bring back the
    // rows as that call left them.
    form.TakeSnapShot(Table, where);
    ValidateHarvMonItems(HarvRecsKey, CropID);
    form.SetPickFilter(where);
    form.WireFields();
    form.tbPickRecs()->First();
    form.TheGrid()->setFocus();
    if (form.exec() == QDialog::Accepted)
        return true;
    form.RestoreSnapShot(Table, where);
    return false;
}

} // namespace PickHarvMon
