// The one routine that turns dataset rows into list items, and its SQL front ends.
#include "vek/db/widgets/ListFill.h"

#include "lib/ovglob/MultiOutline.h"
#include "platform/dbcontrols/Grids.h"
#include "platform/rtl/Classes.h"
#include "vek/db/Global.h"
#include "vek/db/widgets/ListMappedCombo.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"

#include <QComboBox>
#include <QListWidget>


namespace {

// Added after the item text when foTrailingSpace is set.
const QChar NonBreakingSpace(0xA0);
// One setting for the whole process, on until SetWoolSystem turns it off.
bool woolSystem = true;

} // namespace

namespace ListFillServices {

bool WoolSystem()
{
    return woolSystem;
}
void SetWoolSystem(bool On)
{
    woolSystem = On;
}

bool CompanyFlag(const char *Name)
{
    return Version::CompanyFlag(Name);
}

} // namespace ListFillServices

namespace dBLists {

// Reopens the dataset, empties the target, adds one item per row and then fits the widths. Exactly
// one of the cast pointers, or the string list, picks the branch at each step. The dataset is left
// open, standing past its last row.
void FillObject(TListTarget Control, TDataSet *DataSet, const QString &DisplayField, const QString &IDField,
                int Options)
{
    // Closing first makes the open run the query again, so the items show current rows and not
    // those of an earlier open.
    dbUtil::SafeCloseDataset(DataSet);
    dbUtil::SafeOpenDataset(DataSet);

    QObject *control = Control.Control;
    auto *outline = dynamic_cast<TMultiOutline *>(control);
    auto *list = qobject_cast<QListWidget *>(control);
    auto *mapped = qobject_cast<TwwDBComboBox *>(control);
    // A mapped combo would pass this cast too; leaving combo null keeps the two branches apart.
    auto *combo = mapped ? nullptr : qobject_cast<QComboBox *>(control);
    auto *grid = qobject_cast<TStringGrid *>(control);
    TStringList *strings = Control.List;
    if (!outline && !list && !combo && !mapped && !strings && !grid)
        throw EBadParam(QStringLiteral("Lists.FillObject() - Unknown Control!?"));

    const bool withID = !IDField.isEmpty();
    // A mapped item is text, tab and ID, so without an ID field the flag means nothing and the
    // items are added as plain text.
    if (!withID)
        Options &= ~foMapped;

    if (outline)
        outline->Clear();
    else if (list)
        list->clear();
    else if (combo)
        combo->clear();
    else if (mapped)
        mapped->clear();
    else if (strings)
        strings->Clear();
    else {
        // ClearList takes a reference to a QObject pointer, hence the local copy. It also wipes
        // the old cells before the row count changes.
        QObject *obj = grid;
        Global::ClearList(obj, false, false);
        // One row more than the records, for the heading: 10 records give 11 rows. The fill loop
        // adds no rows itself, so the count must be set here.
        grid->SetRowCount(DataSet->Active() ? DataSet->RecordCount() + 1 : 1);
    }
    if (mapped && (Options & foMapped))
        mapped->SetMapList(true);

    if (list)
        list->setUpdatesEnabled(false);
    int row = 1;
    if (DataSet->Active()) {
        // Looked up once, after the open, and used for each row.
        TField *display = DataSet->FieldByName(DisplayField);
        TField *idField = withID ? DataSet->FieldByName(IDField) : nullptr;
        for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) {
            QString text = display->AsString();
            // Stands for the ID when there is no ID field, or when a mapped combo's ID text is not
            // a whole number.
            int id = -999;
            QString idText;
            if (idField) {
                if (mapped) {
                    // Read as text because a mapped value need not be a number: "AB" is kept whole
                    // in idText while id stays -999.
                    idText = idField->AsString();
                    bool ok = false;
                    id = idText.toInt(&ok);
                    if (!ok)
                        id = -999;
                } else {
                    id = idField->AsInteger();
                }
            }
            // Runs before the trailing space is added, so the lookup gets the field's own text.
            if (Options & foMachOpNames)
                text = dBLists::GetMachOpDescription(id, text);
            if (Options & foTrailingSpace)
                text += NonBreakingSpace;

            void *slot = idField ? Global::IDSlot(id) : nullptr;
            if (outline) {
                outline->AddObject(0, text, slot);
            } else if (list) {
                auto *item = new QListWidgetItem(text, list);
                // Only list boxes heed foIDObjects. The new object stays attached until
                // ClearObjects, or ClearList with FreeObjects, frees it; clearing the box alone
                // does not.
                if (idField)
                    Global::SetItemObject(item, (Options & foIDObjects) ? new TIntegerIDValue(id) : slot);
            } else if (combo) {
                combo->addItem(text);
                Global::SetItemObject(combo, combo->count() - 1, slot);
            } else if (mapped) {
                if (Options & foMapped) {
                    // A row "Pump" with ID 7 becomes "Pump", a tab and "7", and the slot is left
                    // unset.
                    mapped->AddItem(text + QLatin1Char('\t') + idText);
                } else {
                    const int index = mapped->AddItem(text);
                    if (idField)
                        Global::SetItemObject(mapped, index, slot);
                }
            } else if (strings) {
                strings->AddObject(text, slot);
            } else {
                grid->SetCells(0, row, text);
                Global::SetGridObject(grid, 0, row, slot);
                ++row;
            }
        }
    }
    if (list) {
        list->setUpdatesEnabled(true);
        // Comes after the loop because the width depends on the widest item.
        Global::FitListBoxScrollWidth(list);
    }
    // Mapped items are applied once, after the last row has been added.
    if (mapped && (Options & foMapped))
        mapped->ApplyList();
    try {
        // A string list has no widget, so the cast gives null and the step is skipped.
        if (auto *widget = qobject_cast<QWidget *>(control))
            Global::FitComboDropDownWidth(widget);
    } catch (...) {
        // Width fitting is cosmetic.
    }
}

void FillObjectFromDataset(TListTarget Control, TDataSet *DataSet, const QString &DisplayField,
                           const QString &IDField, bool Mapped, int Options)
{
    // Mapped can only add the flag; false does not remove a foMapped already present in Options.
    FillObject(Control, DataSet, DisplayField, IDField, Mapped ? Options | foMapped : Options);
}

void FillObjectFromSQL(TListTarget Control, const QString &SQL, const QString &DisplayField, const QString &IDField,
                       bool Mapped, int Options)
{
    FillObjectFromSQLEx(Control, SQL, DisplayField, IDField, Mapped ? Options | foMapped : Options);
}

// Runs the SQL through the shared fetch query and hands it to FillObject. The query is created on
// first use and re-pointed afterwards.
void FillObjectFromSQLEx(TListTarget Control, const QString &SQL, const QString &DisplayField,
                         const QString &IDField, int Options)
{
    TovQuery *fetch = dbUtil::FetchQuery();
    try {
        if (!fetch) {
            fetch = dbUtil::FetchSQL(SQL);
        } else {
            // Closed before its database name and SQL are changed; FillObject opens it again.
            dbUtil::SafeCloseDataset(fetch);
            fetch->SetDatabaseName(dbUtil::CurrentDataAlias);
            fetch->SetSQL(SQL);
        }
        FillObject(Control, fetch, DisplayField, IDField, Options);
    } catch (...) {
        // The fetch query is cleared on both ways out, and the rethrow leaves the error to the
        // caller.
        dbUtil::ClearSQL();
        throw;
    }
    dbUtil::ClearSQL();
}

// Refills the outline and puts the selection back by text, because an item's number may shift when
// rows come or go. With B at item 2 and a new row before it, B is selected again at item 3.
void RefreshOutlineFromTable(TMultiOutline *Outline, TDataSet *Table, const QString &FieldName)
{
    QString remembered;
    bool haveRemembered = false;
    Outline->BeginUpdate();
    try {
        if (Outline->ItemCount() > 0) {
            const int current = Outline->SelectedItem();
            if (current > 0) {
                // Must be read before Clear removes the node. The separate flag lets an empty text
                // be remembered too.
                remembered = Outline->Items(current)->Text;
                haveRemembered = true;
            }
        }
        Outline->Clear();
        if (!Table->Active())
            dbUtil::SafeOpenDataset(Table);
        if (Table->Active()) {
            Table->Refresh();
            TField *field = Table->FieldByName(FieldName);
            for (Table->First(); !Table->Eof(); Table->Next())
                Outline->Add(0, field->AsString());
        }
        Outline->EndUpdate();
    } catch (...) {
        // Each BeginUpdate needs its EndUpdate, so the error path calls it as well before passing
        // the error on.
        Outline->EndUpdate();
        throw;
    }
    if (Outline->ItemCount() > 0) {
        int found = 0;
        if (haveRemembered) {
            for (int i = 1; i <= Outline->ItemCount(); ++i)
                if (Outline->Items(i)->Text == remembered) {
                    // Among equal texts the first one wins.
                    found = i;
                    break;
                }
        }
        // Falls back to the first item when nothing was selected before or the remembered text is
        // gone.
        Outline->SetSelectedItem(found > 0 ? found : 1);
    }
}

void ClearComboItems(TwwDBComboBox *Combo, bool FreeObjects)
{
    // Passing false for FreeList keeps the combo itself; only its items go.
    Global::ClearList(Combo, false, FreeObjects);
}

} // namespace dBLists

namespace ListFillServices {

int CurrentMachOpID = 0;
bool MultiBusinessView = false;

} // namespace ListFillServices
