/*
 * Runs a modal grid over the work rows of one chemical line and gives the caller a short text for
 * what the rows now hold. The entry function at the end snapshots the rows, loads the target
 * choices, filters the table to the line's key and cuts the grid down to two columns before it
 * opens the dialog. Edits go to the work table while the dialog is open, so cancelling depends on
 * that snapshot being put back. The constructor's table events put the key on new rows and turn
 * away a row with no target or a duplicate one.
 */
#include "vek/entry/panels/PickTargets.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/GlobalTools.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/rtl/Classes.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/db/widgets/ListGridFields.h"
#include "vek/lists/forms/CropSetup.h"
#include "vek/lists/forms/fmWeedsPastureAndPestStagesList.h"
#include "vek/records/PadWizGlobals.h"

#include <QLabel>
#include <QPushButton>

namespace {

// The master crop of a viticulture-only dataset.
constexpr int MasterCrop = -999;

} // namespace

// In a viticulture-only dataset the crop passed in is ignored and the master crop takes its place,
// both for the target choices and for the crop setup screen opened from the pests button.
TPickTargetsForm::TPickTargetsForm(int ChemRecsKey_, const QString &ChemType_, int CropID_, QWidget *Parent)
    : T_PickRecsForm(Parent), ChemRecsKey(ChemRecsKey_), ChemType(ChemType_),
      CropID(PadWizGlobals::ViticultureOnlyDataset ? MasterCrop : CropID_)
{
    setObjectName(QStringLiteral("PickTargetsForm"));
    setWindowTitle(QStringLiteral("Pick Targets"));
    SetHelpContext(9833);
    auto *title = new QLabel(QStringLiteral("Chemical Application Targets"), Panel3());
    title->setObjectName(QStringLiteral("DialogTitle"));
    title->setGeometry(8, 6, 300, 18);
    EditWeeds = new QPushButton(QStringLiteral("&Weeds..."), this);
    EditWeeds->setObjectName(QStringLiteral("EditWeeds"));
    EditWeeds->setToolTip(QStringLiteral("Maintain Weeds and Pasture Species..."));
    EditWeeds->setGeometry(512, 120, 75, 25);
    EditTargets = new QPushButton(QStringLiteral("&Pests..."), this);
    EditTargets->setGeometry(512, 152, 75, 25);
    EditTargets->setObjectName(QStringLiteral("EditTargets"));
    EditTargets->setToolTip(QStringLiteral("Maintain Targets..."));
    connect(EditWeeds, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { EditTargetsClick(true); }); });
    connect(EditTargets, &QPushButton::clicked, this,
            [this] { AppHooks::Guarded([this] { EditTargetsClick(false); }); });

    TovTable *table = tbPickRecs();
    table->SetTableName(QStringLiteral("ChemRecsTgtWork"));
    table->SetFilterByID(false);
    // A new row must carry the line's key, or it would fall outside the picker's filter and be
    // left out of Summary.
    table->OnNewRecord = [this](TDataSet *DataSet) {
        DataSet->FieldByName(QStringLiteral("ChemRecsKey"))->SetAsInteger(ChemRecsKey);
    };
    table->BeforeEdit = [](TDataSet *DataSet) { EditOrDelete::GetEditOrDelete()->BeforeEdit(DataSet, QString()); };
    table->BeforePost = [this](TDataSet *DataSet) {
        // A target of 0 or below counts as not chosen; the abort stops the post after the note has
        // been shown.
        if (DataSet->FieldByName(QStringLiteral("TargetID"))->AsInteger() <= 0) {
            VekMessage::ShowMessageBox(
                windowTitle(), QStringLiteral("Please Note"),
                QStringLiteral("Please specify the %1 before proceeding.").arg(QStringLiteral("Target Name")),
                VekMessage::mkNote, VekMessage::taCenter);
            throw EAbort();
        }
        // The post hook pairs with BeforeEdit above, which an inserted row has not been through,
        // so inserts skip it.
        if (DataSet->State() == dsEdit)
            EditOrDelete::GetEditOrDelete()->BeforePost(DataSet, QString());
    };
    table->OnPostError = [this](TDataSet *, EDatabaseError &E, TDataAction &Action) {
        // Other errors leave Action as it came. For a duplicate, daAbort ends the post without a
        // second message.
        if (!Errors::IsDuplicateKeyError(E))
            return;
        VekMessage::ShowMessageBox(
            windowTitle(), QStringLiteral("Please Note"),
            QStringLiteral("%1 \"%2\" already exists").arg(QStringLiteral("Target"), QStringLiteral("Target Name")) +
                QStringLiteral("\n\n") +
                QStringLiteral("Please specify another %1 before proceeding.").arg(QStringLiteral("Target")),
            VekMessage::mkNote, VekMessage::taCenter);
        Action = daAbort;
    };
}

void TPickTargetsForm::FillTargets()
{
    TStringList items;
    dBLists::FillTargetsList(&items, ChemType, CropID);
    QList<TDBGrid::TPickItem> choices;
    for (int i = 0; i < items.Count(); ++i) {
        const QString line = items.Strings(i);
        // The split is at the last tab, so a tab inside a name stays in the name: "Aphid", tab,
        // "12" gives the text "Aphid" and the value 12. A line without a tab keeps its whole text.
        const qsizetype tab = line.lastIndexOf(QLatin1Char('\t'));
        choices.append({line.left(tab), line.mid(tab + 1).toInt()});
    }
    std::sort(choices.begin(), choices.end(),
              [](const auto &A, const auto &B) { return A.Text.compare(B.Text, Qt::CaseInsensitive) < 0; });
    TheGrid()->SetPickList(QStringLiteral("TargetID"), choices);
}

QString TPickTargetsForm::Summary() const
{
    // Reads the work table rather than the grid, so a row still being typed is not counted, and
    // after a cancel the count is that of the restored rows.
    std::unique_ptr<TovQuery> rows = dbUtil::OpenWorkQueryEx(
        QStringLiteral("SELECT TargetID FROM ChemRecsTgtWork WHERE ChemRecsKey = %1").arg(ChemRecsKey),
        dbUtil::ooReRaise);
    const int count = rows->RecordCount();
    if (count == 0)
        return QStringLiteral("(space)");
    if (count == 1) {
        std::unique_ptr<TovQuery> name =
            dbUtil::OpenBoundQuery(QStringLiteral("SELECT ItemName FROM TargetsList WHERE ItemID = :ItemID"),
                                   {{QStringLiteral("ItemID"), rows->Fields()[0]->AsInteger()}});
        // A target that has since left TargetsList gives an empty text, not "(space)", because a
        // row does exist.
        return name->Eof() ? QString() : name->Fields()[0]->AsString();
    }
    return QLatin1Char('(') + QStringLiteral("%1 Selected").arg(count) + QLatin1Char(')');
}

void TPickTargetsForm::EditTargetsClick(bool Weeds)
{
    // The pending row is posted first because the table is refreshed at the end. If the post is
    // refused the list does not open and the user stays on the row.
    if (Global::IsEditOrInsert(tbPickRecs()) && !Global::PostIfEditing(tbPickRecs()))
        return;
    if (Weeds)
        fmWeedsPastureAndPestStagesList::ShowWeedsAndPastureList();
    else
        CropSetup::ShowCropSetupForCrop(CropID, 4, 9);
    // The choices are renewed before the rows are read again, so names added or changed in the
    // list can be shown for them.
    FillTargets();
    tbPickRecs()->Refresh();
}

namespace PickTargets {

bool ShowPickTargets(int ChemRecsKey, const QString &ChemType, int CropID, QString &Summary)
{
    TPickTargetsForm form(ChemRecsKey, ChemType, CropID);
    // Snapshot, filter and restore share this one condition; if they differed, a cancel would put
    // back other rows than the picker could change.
    const QString where = QStringLiteral("ChemRecsKey=%1").arg(ChemRecsKey);
    form.TakeSnapShot(QStringLiteral("ChemRecsTgtWork"), where);
    form.FillTargets();
    form.SetPickFilter(where);
    TovTable *table = form.tbPickRecs();
    for (int i = 0; i < table->Fields().Count(); ++i)
        table->Fields()[i]->SetVisible(false);
    const struct {
        const char *Name, *Title;
        int Width;
    } shown[] = {{"TargetID", "Target", 31}, {"Result", "Result / Comment", 22}};
    for (const auto &s : shown) {
        TField *f = table->FieldByName(QLatin1String(s.Name));
        f->SetVisible(true);
        f->SetDisplayLabel(QLatin1String(s.Title));
        f->SetDisplayWidth(s.Width);
    }
    Global::SetGridColumnsFromFields(table, form.TheGrid());
    const bool ok = form.exec() == QDialog::Accepted;
    // The restore comes before Summary, so a cancelled dialog hands back the text of the rows as
    // they were at opening.
    if (!ok)
        form.RestoreSnapShot(QStringLiteral("ChemRecsTgtWork"), where);
    Summary = form.Summary();
    return ok;
}

} // namespace PickTargets
