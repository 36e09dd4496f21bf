/*
 * Edits how one load's total is divided among areas, in a modal grid with a box for the total.
 * ShowPickHarvQtyPerArea has the rows built, takes the snapshot and wires the fields before the
 * dialog runs. After that, a posted row or a change of the total or the check box leads to
 * ProRateRemainingAreasQtyValues, which rewrites quantities only while automatic allocation is
 * ticked, and then to the label with the allocated sum. Loading holds these reactions back during
 * set-up.
 */
#include "vek/entry/panels/PickHarvQtyPerAreaForm.h"

#include "lib/ovcont/RightEdit.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "platform/dbcontrols/DBGrid.h"
#include "lib/ovglob/GlobalTools.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/db/Global.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListGridFields.h"
#include "vek/entry/PickHarvQtyPerArea.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/ManagementGroups.h"
#include "vek/records/PadWizGlobals.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

using namespace PickHarvQtyPerArea;

namespace {

const QString Table = QStringLiteral("HarvRecsQtyPerAreaWork");

QString Where(int Key)
{
    return QStringLiteral("HarvQtyPerAreaKey = %1").arg(Key);
}

} // namespace

TPickHarvQtyPerAreaForm::TPickHarvQtyPerAreaForm(QWidget *Parent) : T_PickRecsForm(Parent)
{
    setObjectName(QStringLiteral("PickHarvQtyPerAreaForm"));
    setWindowTitle(QStringLiteral("Assign Harvest Quantities per Area per Load ID"));
    lblTitle = new QLabel(Panel3());
    lblTitle->setObjectName(QStringLiteral("DialogTitle"));
    lblTitle->setGeometry(8, 6, 300, 18);

    auto *label = new QLabel(QStringLiteral("Total Units for Load ID :"), this);
    label->setGeometry(10, 280, 150, 20);
    edTotUnits = new TRightEdit(this);
    edTotUnits->setObjectName(QStringLiteral("edTotUnits"));
    edTotUnits->SetedtType(edtFloat);
    edTotUnits->SetedtAlign(edtRight);
    edTotUnits->SetNegs(false);
    edTotUnits->SetPrecision(2);
    edTotUnits->SetMax(999999.99999);
    edTotUnits->SetSelectAll(true);
    edTotUnits->EdtSmallChange = 1;
    edTotUnits->EdtLargeChange = 10;
    edTotUnits->setGeometry(160, 280, 90, 20);
    lblHarvUnits = new QLabel(this);
    lblHarvUnits->setObjectName(QStringLiteral("lblHarvUnits"));
    lblHarvUnits->setGeometry(256, 280, 80, 20);
    lblTotUnits = new QLabel(this);
    lblTotUnits->setObjectName(QStringLiteral("lblTotUnits"));
    lblTotUnits->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotUnits->setGeometry(440, 280, 200, 20);
    cbxAutoMode = new QCheckBox(QStringLiteral("&Automatically allocate quantities?"), this);
    cbxAutoMode->setObjectName(QStringLiteral("cbxAutoMode"));
    cbxAutoMode->setGeometry(10, 306, 300, 20);
    auto *info = new QTextEdit(this);
    info->setObjectName(QStringLiteral("paInfo"));
    info->setReadOnly(true);
    info->setPlainText(QStringLiteral(
        "Automatic allocation ticked: the load's total is spread over all areas in proportion to their worked area, "
        "and a quantity typed for an area spreads what is left over the areas below it.\n"
        "Not ticked: the quantities typed are kept as they are and nothing is recalculated; they must add up to the "
        "load's total."));
    info->setGeometry(10, 330, 630, 56);
    // Room for the area's whole text beside its quantity.
    Panel2()->resize(620, 260);
    Panel3()->resize(620, 30);
    TheGrid()->parentWidget()->resize(600, 188);
    TheGrid()->resize(596, 184);
    DBNavigator1()->move(500, 230);
    OK()->move(642, 10);
    btCancel()->move(642, 42);
    resize(724, 400);
    Help()->hide();
    // Drops the connections made before this point, so a click cannot close the dialog before
    // OKClick has checked the split.
    OK()->disconnect();
    connect(OK(), &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { OKClick(); }); });
    edTotUnits->OnChange = [this] { AppHooks::Guarded([this] { edTotUnitsChange(); }); };
    // Ticking the box acts like a change of the total: quantities already typed are replaced by a
    // spread from the first row. Clearing it leaves them alone and refreshes the label.
    connect(cbxAutoMode, &QCheckBox::toggled, this, [this] { AppHooks::Guarded([this] { edTotUnitsChange(); }); });

    TovTable *t = tbPickRecs();
    t->SetTableName(Table);
    t->SetFilterByID(false);
}

void TPickHarvQtyPerAreaForm::WireFields()
{
    TovTable *t = tbPickRecs();
    for (int i = 0; i < t->Fields().Count(); ++i)
        t->Fields()[i]->SetVisible(false);
    TField *area = t->FieldByName(QStringLiteral("AreaDisplay"));
    area->SetVisible(true);
    area->SetDisplayLabel(QStringLiteral("Selected Areas"));
    area->SetDisplayWidth(65);
    area->SetReadOnly(true);
    t->FieldByName(QStringLiteral("PdkIDYearCropCode"))->SetReadOnly(true);
    TField *qty = t->FieldByName(QStringLiteral("Qty"));
    qty->SetVisible(true);
    qty->SetDisplayLabel(QStringLiteral("Quantity~(") + UnitsText + QLatin1Char(')'));
    qty->SetDisplayWidth(20);
    qty->SetDisplayFormat(QStringLiteral("#########.##"));
    // A row without a positive key takes this load's, since under another key it would fall
    // outside the picker's filter.
    t->BeforePost = [this](TDataSet *DataSet) {
        TField *key = DataSet->FieldByName(QStringLiteral("HarvQtyPerAreaKey"));
        if (key->IsNull() || key->AsInteger() <= 0)
            key->SetAsInteger(Key);
    };
    t->OnNewRecord = [this](TDataSet *DataSet) {
        DataSet->FieldByName(QStringLiteral("HarvQtyPerAreaKey"))->SetAsInteger(Key);
    };
    t->AfterPost = [this](TDataSet *) {
        if (Loading)
            return;
        ProRateRemainingAreasQtyValues(false);
        UpdateAllocatedLabel();
    };
    Global::SetGridColumnsFromFields(t, TheGrid());
}

void TPickHarvQtyPerAreaForm::UpdateAllocatedLabel()
{
    const double sum = ValidateHarvQtyPerArea(Key, UnitsText, vfSum | vfShowMismatch, LoadID, Total);
    lblTotUnits->setText(
        QStringLiteral("%1 allocated")
            .arg(SysUtils::FormatFloat(QStringLiteral("#########0.##"), sum) + QLatin1Char(' ') + UnitsText));
}

void TPickHarvQtyPerAreaForm::OKClick()
{
    TovTable *t = tbPickRecs();
    // Posting the pending row first also respreads the rows below it when automatic allocation is
    // on, so the check sees the final quantities. If the post fails, the dialog stays open.
    if (Global::IsEditOrInsert(t) && !Global::PostIfEditing(t))
        return;
    // Only a result of -1 closes the dialog. done(1) yields QDialog::Accepted, which
    // ShowPickHarvQtyPerArea tests for.
    if (ValidateHarvQtyPerArea(Key, UnitsText, vfCheck | vfShowMismatch, LoadID, Total) == -1)
        done(1);
}

void TPickHarvQtyPerAreaForm::edTotUnitsChange()
{
    if (Loading)
        return;
    // Total is set before the pending row is posted, because AfterPost spreads the rows below from
    // it.
    Total = edTotUnits->Value();
    TovTable *t = tbPickRecs();
    if (Global::IsEditOrInsert(t) && !Global::PostIfEditing(t))
        return;
    if (cbxAutoMode->isChecked())
        ProRateRemainingAreasQtyValues(true);
    UpdateAllocatedLabel();
}

// Works in two passes: the first collects quantities and areas, ProRateFrom changes the list, and
// the second writes it back. For a total of 100 over worked areas of 2, 3 and 5, FromFirst gives
// 20, 30 and 50; with 40 typed in the first row, the remaining 60 is split 3 to 5 into 22.5 and
// 37.5.
void TPickHarvQtyPerAreaForm::ProRateRemainingAreasQtyValues(bool FromFirst)
{
    TovTable *t = tbPickRecs();
    if (t->IsEmpty() || !cbxAutoMode->isChecked())
        return;
    Global::BeginBusyCursor();
    const TDataSetNotifyEvent afterPost = t->AfterPost;
    // Each Post in the second pass would otherwise call this method again through AfterPost.
    t->AfterPost = nullptr;
    const int current = t->RecNo();
    try {
        QList<double> quantities, areas;
        for (t->First(); !t->Eof(); t->Next()) {
            const int row = quantities.size();
            TAreaInfo *area = PadGlobals::FindSameAreaObject(
                t->FieldByName(QStringLiteral("PdkIDYearCropCode"))->AsString(), nullptr);
            // A missing area ends the work here, before the second pass has rewritten a quantity.
            if (!area)
                throw Exception(row < current && !FromFirst ? QStringLiteral("Unable to locate Area object-1")
                                                            : QStringLiteral("Unable to locate Area object-2"));
            quantities << t->FieldByName(QStringLiteral("Qty"))->AsFloat();
            areas << area->WorkedArea;
        }
        // RecNo counts from 1 and the list from 0, so this index is the row after the current one:
        // on row 2 of 5, indexes 0 and 1 are kept and 2 to 4 are rewritten.
        const int from = FromFirst ? 0 : current;
        ProRateFrom(quantities, areas, from, Total, WizardData().TotalWorkedArea);
        t->First();
        for (int i = 0; !t->Eof(); ++i, t->Next()) {
            if (i < from)
                continue;
            t->Edit();
            t->FieldByName(QStringLiteral("Qty"))->SetAsFloat(quantities[i]);
            t->Post();
        }
    } catch (...) {
        // The error is shown and not thrown on, so the handler, the busy cursor and the row
        // position are still put back below.
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("PickHarvQtyPerArea.ProRateRemainingAreasQtyValues()"));
    }
    t->AfterPost = afterPost;
    Global::EndBusyCursor();
    if (current > 0)
        t->SetRecNo(current);
}

namespace PickHarvQtyPerArea {

bool ShowPickHarvQtyPerArea(int Key, const QString &LoadID, const QString &UnitsText, double &Total)
{
    TPickHarvQtyPerAreaForm form;
    // Keeps edTotUnitsChange from acting when SetValue below fills the box, before the rows are
    // ready.
    form.Loading = true;
    form.Key = Key;
    // The total is rounded on the way in, so OK hands back a rounded figure even if nothing was
    // edited; after Cancel the caller's variable is untouched.
    form.Total = RoundQty(Total);
    form.edTotUnits->SetValue(form.Total);
    form.LoadID = LoadID.isEmpty() ? QStringLiteral("None") : LoadID;
    form.UnitsText = UnitsText;
    form.lblHarvUnits->setText(UnitsText);
    form.lblTitle->setText(QStringLiteral("Load ID") + QStringLiteral(" : ") + form.LoadID);
    form.lblTotUnits->clear();
    ValidateHarvQtyPerArea(Key, UnitsText, vfBuild | vfShowMismatch, form.LoadID, form.Total);
    const QString where = Where(Key);
    // Has to follow the build above; a snapshot taken earlier would undo that build on Cancel.
    form.TakeSnapShot(Table, where);
    form.SetPickFilter(where);
    form.WireFields();
    form.tbPickRecs()->First();
    form.UpdateAllocatedLabel();
    form.Loading = false;
    form.TheGrid()->setFocus();
    form.edTotUnits->setFocus();
    if (form.exec() == QDialog::Accepted) {
        Total = form.Total;
        return true;
    }
    form.RestoreSnapShot(Table, where);
    return false;
}

} // namespace PickHarvQtyPerArea
