/*
 * Edits one named list inside the shared table OV_Type. EditTypeCodes binds a TOVTypesForm to the
 * list, takes a snapshot of its rows, arranges the grid columns and runs the form modally. While
 * it runs, the table's BeforePost hook refuses duplicates and completes new rows. On OK the
 * pending row is posted. On any other result the snapshot is put back.
 */
#include "vek/shell/OVTypes.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovglob/GlobalTools.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/base/VekMessage.h"

#include <QPushButton>
#include <QToolButton>

TOVTypesForm::TOVTypesForm(QWidget *Parent) : T_PickRecsForm(Parent)
{
    setObjectName(QStringLiteral("OVTypesForm"));
    resize(467, height());
    Panel2()->resize(361, Panel2()->height());
    Panel3()->resize(361, Panel3()->height());
    TheGrid()->parentWidget()->resize(341, TheGrid()->parentWidget()->height());
    TheGrid()->resize(337, TheGrid()->height());
    DBNavigator1()->move(215 - 10, 236 - 10);
    Help()->hide();
    OK()->move(385, OK()->y());
    btCancel()->move(385, btCancel()->y());
    tbPickRecs()->SetTableName(QStringLiteral("OV_Type"));
    tbPickRecs()->BeforePost = [this](TDataSet *) { BeforePost(); };
}

void TOVTypesForm::BeforePost()
{
    TDataSet *t = tbPickRecs();
    // Only new rows are checked and completed here. An edited row keeps its Name and TypeID and is
    // posted without the duplicate check.
    if (t->State() != dsInsert)
        return;
    const QString value = t->FieldByName(QStringLiteral("DisplayValue"))->AsString();
    if (dbUtil::NameTaken(QStringLiteral("OV_Type"), QStringLiteral("DisplayValue"), value, {QStringLiteral("Name")},
                          {FListName})) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"),
                                   QStringLiteral("%1 \"%2\" already exists").arg(QStringLiteral("Display Value"), value),
                                   VekMessage::mkNote, VekMessage::taCenter);
        // The flag tells done() that the failed post was a refused duplicate. EAbort then stops
        // the post before Name and TypeID are set, so a refused row uses up no primary ID.
        FStayOpen = true;
        throw EAbort();
    }
    // The grid need not show these two fields: Name ties the row to the list being edited, TypeID
    // gives it its key.
    t->FieldByName(QStringLiteral("Name"))->SetAsString(FListName);
    t->FieldByName(QStringLiteral("TypeID"))->SetAsInteger(Formulae::GetNextPrimaryID());
}

void TOVTypesForm::done(int Result)
{
    // Clears a refusal left from an earlier post, so that only the post tried on the next line can
    // hold the form open.
    FStayOpen = false;
    // OK keeps the form open only when the pending row fails to post and BeforePost refused it as
    // a duplicate. Cancel never posts here.
    if (Result == 1 && !Global::PostIfEditing(tbPickRecs()) && FStayOpen) {
        FStayOpen = false;
        return;
    }
    T_PickRecsForm::done(Result);
}

namespace OVTypes {

bool EditTypeCodes(const QString &ListName, const QString &Caption, const QList<TTypeDisplay> &Columns,
                   bool FilterByClient)
{
    TOVTypesForm form;
    form.setWindowTitle(Caption);
    form.Panel3()->SetCaption(Caption);
    form.SetListName(ListName);
    TovTable *table = form.tbPickRecs();
    table->Close();
    table->SetFilterByID(FilterByClient);
    const QString selection = QStringLiteral("Name = ") + SysUtils::QuotedStr(ListName);
    form.SetDBAlias(0);
    // The snapshot uses the same selection as the pick filter and the later restore, and must be
    // taken before the user can change a row.
    form.TakeSnapShot(QStringLiteral("OV_Type"), selection);
    form.SetPickFilter(selection);
    if (table->Active()) {
        // Everything is hidden first, so only the caller's columns appear. A column whose field
        // the table lacks is skipped.
        for (int i = 0; i < table->FieldCount(); ++i)
            table->Field(i)->SetVisible(false);
        for (const TTypeDisplay &c : Columns) {
            TField *f = table->FindField(c.FieldName);
            if (!f)
                continue;
            f->SetVisible(true);
            f->SetDisplayLabel(c.DisplayLabel);
            f->SetDisplayWidth(c.DisplayWidth);
            // Builds the grid's control entry for the field: DisplayValue with kind 1 gives
            // "DisplayValue;CustomEdit;", kind 2 gives "DisplayValue;CheckBox;1;0".
            if (c.ControlKind == 1)
                table->ControlType().Add(c.FieldName + QStringLiteral(";CustomEdit;"));
            else if (c.ControlKind == 2)
                table->ControlType().Add(c.FieldName + QStringLiteral(";CheckBox;1;0"));
        }
        if (ListName == QStringLiteral("LS_DisposalType")) {
            form.DBNavigator1()->SetEditVisible(true);
            form.DBNavigator1()->resize(form.DBNavigator1()->width() + 10, form.DBNavigator1()->height());
        }
        // Comes after the column loop so that this label replaces the one the caller passed.
        if (Caption == QStringLiteral("Livestock Fate Types"))
            table->FieldByName(QStringLiteral("DisplayValue"))->SetDisplayLabel(QStringLiteral("Fate Type"));
        table->Refresh();
    }
    if (KeyForms::ShowModal(&form) != 1) {
        form.RestoreSnapShot(QStringLiteral("OV_Type"), selection);
        return false;
    }
    Global::PostIfEditing(table);
    return true;
}

} // namespace OVTypes
