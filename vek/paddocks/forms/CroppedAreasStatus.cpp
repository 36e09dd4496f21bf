/*
 * Shows the season's cropped areas in a grid where the user marks which are current, and saves the
 * marks on OK. ShowCroppedAreasStatus secures the session's user ID, has RefreshGrid load and open
 * the work rows, runs the form modally and deletes the user's work rows afterwards, also on an
 * error. Edits go to the work table through a live query, and PostChanges passes them to
 * SaveStatus; the form closes with OK only when that succeeds. The checked menu entry is the sort
 * order's only state while the form is open.
 */
#include "vek/paddocks/forms/CroppedAreasStatus.h"

#include "vek/paddocks/CropStatusRows.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/Global.h"
#include "vek/db/widgets/ListGridFields.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/base/Errors.h"
#include "vek/base/widgets/KeyForms.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString SortSetting = QStringLiteral("CropStatusSortIndex");
constexpr int SortLocation = 2;

struct TSortItem {
    const char *Caption;
    const char *Fields;
};
// An entry's position is its menu tag and also the number kept in the settings, so inserting or
// reordering entries changes what a saved number selects. Fields goes into ORDER BY, so each name
// must be a column of CropStatsWork.
const TSortItem SortItems[] = {
    {"Farm, Paddock and Code", "Farm, Pdk, CropCode"},
    {"Crop and Variety", "CropName, Variety, Farm, Pdk, CropCode"},
    {"Planting Date", "TheDate, Farm, Pdk, CropCode"},
    {"Area", "Area, Farm, Pdk, CropCode"},
    {"Current", "IsActive DESC, Farm, Pdk, CropCode"},
};

// Makes a field of type T, hands it to the data set and returns a plain pointer for further setup.
// Fields start read-only, so an editable one must be released by the caller.
template <typename T> TField *AddField(TDataSet *DataSet, const QString &Name, const QString &Label, int Width)
{
    TField *f = TField::Attach(std::make_unique<T>(Name), DataSet);
    f->SetDisplayLabel(Label);
    f->SetDisplayWidth(Width);
    f->SetReadOnly(true);
    return f;
}

} // namespace

TfrmCroppedAreasStatusMaint::TfrmCroppedAreasStatusMaint(QWidget *Parent)
    : QDialog(Parent), FGrid(std::make_unique<TovQuery>()), FSource(std::make_unique<TDataSource>())
{
    setObjectName(QStringLiteral("frmCroppedAreasStatusMaint"));
    setWindowTitle(QStringLiteral("Cropped Areas Status Maintenance"));
    setProperty("HelpContext", 15651);
    setSizeGripEnabled(true);
    setMinimumSize(300, 230);
    auto *layout = new QVBoxLayout(this);
    auto *info = new QLabel(QStringLiteral(
        "Please Note : This facility is typically used where more than one crop has been planted in a Paddock for the "
        "Season. Only Cropped Areas marked as \"Current\" will be displayed in the Area Selection screen."));
    info->setObjectName(QStringLiteral("lblInfo"));
    info->setWordWrap(true);
    layout->addWidget(info);
    pnlTitle = new QLabel;
    pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    pnlTitle->setAlignment(Qt::AlignCenter);
    QFont bold = pnlTitle->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    pnlTitle->setFont(bold);
    layout->addWidget(pnlTitle);

    FGrid->SetDatabaseName(dbUtil::CurrentWorkAlias);
    FGrid->SetRequestLive(true);
    TDataSet *ds = FGrid.get();
    AddField<TStringField>(ds, QStringLiteral("Farm"), QStringLiteral("Farm"), 19)->SetSize(50);
    AddField<TStringField>(ds, QStringLiteral("Pdk"), QStringLiteral("Paddock"), 19)->SetSize(50);
    AddField<TStringField>(ds, QStringLiteral("CropName"), QStringLiteral("Crop"), 14)->SetSize(50);
    AddField<TStringField>(ds, QStringLiteral("Variety"), QStringLiteral("Variety"), 13)->SetSize(50);
    TField *code = AddField<TStringField>(ds, QStringLiteral("Code"), QStringLiteral("Code"), 5);
    // Code has no column of its own in the work table; OnCalcFields below fills it for each row.
    code->SetFieldKind(fkCalculated);
    AddField<TDateTimeField>(ds, QStringLiteral("TheDate"), QStringLiteral("Planting~Date"), 11)
        ->SetDisplayFormat(QStringLiteral("d/mm/yyyy"));
    AddField<TFloatField>(ds, QStringLiteral("Area"), QStringLiteral("Area"), 10);
    // The one field that is released for editing.
    AddField<TBooleanField>(ds, QStringLiteral("IsActive"), QStringLiteral("Current?"), 8)->SetReadOnly(false);
    // Hidden fields still have to be attached: the calculated Code reads PerennialID, and CropCode
    // below.
    for (const char *key : {"ClientID", "UserID", "PdkID", "PerennialID"})
        AddField<TIntegerField>(ds, QString::fromLatin1(key), QString(), 0)->SetVisible(false);
    AddField<TStringField>(ds, QStringLiteral("Year"), QString(), 0)->SetVisible(false);
    AddField<TStringField>(ds, QStringLiteral("CropCode"), QString(), 0)->SetVisible(false);
    // Marks perennial plantings: crop code "AB" with PerennialID 12 shows as "AB [P]", with
    // PerennialID 0 as plain "AB".
    ds->OnCalcFields = [](TDataSet *DataSet) {
        QString text = DataSet->FieldByName(QStringLiteral("CropCode"))->AsString();
        if (DataSet->FieldByName(QStringLiteral("PerennialID"))->AsInteger() > 0)
            text += QStringLiteral(" [P]");
        DataSet->FieldByName(QStringLiteral("Code"))->SetAsString(text);
    };
    FSource->SetDataSet(ds);

    grd = new TDBGrid;
    grd->setObjectName(QStringLiteral("grd"));
    grd->CheckBoxFields = {QStringLiteral("IsActive")};
    grd->SetDataSource(FSource.get());
    grd->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grd, 1);

    auto *buttons = new QHBoxLayout;
    Tools = new QPushButton(QStringLiteral("&Sort By"));
    Tools->setObjectName(QStringLiteral("Tools"));
    Tools->setToolTip(QStringLiteral("Diary Tools and Options"));
    btnHelp = new QPushButton(QStringLiteral("&Help"));
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->hide();
    btClose = new QPushButton(QStringLiteral("&OK"));
    btClose->setObjectName(QStringLiteral("btClose"));
    btClose->setToolTip(QStringLiteral("Close the form"));
    btnCancel = new QPushButton(QStringLiteral("&Cancel"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setToolTip(QStringLiteral("Cancel changes..."));
    buttons->addWidget(Tools);
    buttons->addStretch();
    buttons->addWidget(btnHelp);
    buttons->addWidget(btClose);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    SortByMenu = new QMenu(this);
    SortByMenu->setObjectName(QStringLiteral("SortByMenu"));
    auto *group = new QActionGroup(SortByMenu);
    // Exclusive, so at most one entry is checked and SortIndex has a single answer.
    group->setExclusive(true);
    for (int tag = 0; tag < int(std::size(SortItems)); ++tag) {
        QAction *item = SortByMenu->addAction(QString::fromLatin1(SortItems[tag].Caption));
        item->setCheckable(true);
        item->setProperty("Tag", tag);
        group->addAction(item);
        // Qt emits triggered for a user's choice but not for setChecked, so SetSortIndex can
        // restore the saved order without reloading the grid.
        connect(item, &QAction::triggered, this, [this, tag] { SortItemClick(tag); });
    }
    connect(Tools, &QPushButton::clicked, this, [this] { Global::PopupMenuBelowControl(SortByMenu, Tools); });
    connect(btClose, &QPushButton::clicked, this, [this] {
        // When posting or saving fails, the form stays open with the user's marks still in the
        // work table.
        if (PostChanges())
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Only "Current?" is edited: entering any other column moves the cursor to it.
    connect(grd->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &Current) {
        if (!Current.isValid())
            return;
        // setCurrentIndex raises this signal again, but by then the cursor is in the IsActive
        // column and the column test ends the recursion.
        for (int c = 0; c < grd->ColumnCount(); ++c)
            if (grd->ColumnField(c)->FieldName() == QLatin1String("IsActive") && c != Current.column())
                grd->setCurrentIndex(Current.sibling(Current.row(), c));
    });

    // Static, so size and position last from one showing to the next while the program runs. The
    // first showing takes its size from the font.
    static QByteArray geometry;
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    else
        resize(fontMetrics().averageCharWidth() * 135, fontMetrics().height() * 24);
    connect(this, &QDialog::finished, this, [this] { geometry = saveGeometry(); });
}

TfrmCroppedAreasStatusMaint::~TfrmCroppedAreasStatusMaint()
{
    dbUtil::SafeCloseDataset(FGrid.get());
}

void TfrmCroppedAreasStatusMaint::done(int Result)
{
    // Cancel drops a pending edit. Rows already posted remain in the work table, but SaveStatus is
    // not run for them and ShowCroppedAreasStatus deletes them. On OK, PostChanges has already
    // posted.
    if (Result != QDialog::Accepted)
        Global::CancelIfEditing(FGrid.get());
    QDialog::done(Result);
}

int TfrmCroppedAreasStatusMaint::SortIndex() const
{
    for (QAction *item : SortByMenu->actions())
        if (item->isChecked())
            return item->property("Tag").toInt();
    // With nothing checked the first entry applies, so the result is a valid index into SortItems.
    return 0;
}

// A tag without an entry checks nothing. On a new form a saved 9 thus leaves the menu unchecked,
// and SortIndex falls back to 0.
void TfrmCroppedAreasStatusMaint::SetSortIndex(int Tag)
{
    for (QAction *item : SortByMenu->actions())
        if (item->property("Tag").toInt() == Tag)
            item->setChecked(true);
}

void TfrmCroppedAreasStatusMaint::SortItemClick(int Tag)
{
    // Checked first, because RefreshGrid reads the order back from the menu.
    SetSortIndex(Tag);
    try {
        // RefreshGrid closes the query, so a pending mark is posted before that. Passing false
        // then keeps the work rows; a full reload would fetch them anew and lose the marks not yet
        // saved.
        Global::PostIfEditing(FGrid.get());
        RefreshGrid(false);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfrmCroppedAreasStatusMaint.SortByClick()"));
    }
}

bool TfrmCroppedAreasStatusMaint::LoadWorkRows()
{
    return CroppedAreasStatus::LoadWorkRows(WizardData().Year);
}

void TfrmCroppedAreasStatusMaint::RefreshGrid(bool FullReload)
{
    FGrid->Close();
    // Stays disabled on each early way out, and is enabled again below only when there are rows.
    grd->setEnabled(false);
    // After a failed load the grid stays closed and empty.
    if (FullReload && !LoadWorkRows())
        return;
    // Each name is trimmed and given one leading space, which also separates the first from "ORDER
    // BY". Index 4 yields "ORDER BY IsActive DESC, Farm, Pdk, CropCode".
    QStringList order;
    for (const QString &f : QString::fromLatin1(SortItems[SortIndex()].Fields).split(QLatin1Char(',')))
        order << QLatin1Char(' ') + f.trimmed();
    // The table is filtered by the session's user, so the user ID must be settled before the first
    // call.
    FGrid->SetSQL(QStringLiteral("SELECT * FROM CropStatsWork WHERE UserID = %1 ORDER BY")
                      .arg(MultiClient::SessionUserID()) +
                  order.join(QLatin1Char(',')));
    FGrid->Open();
    // An empty term keeps the built-in label. The labels are set before SetGridColumnsFromFields
    // so that the column titles can take them up.
    const Global::TFarmPaddockTerms &terms = Global::FarmPaddockTermsCapitalised();
    if (!terms.Farm.isEmpty())
        FGrid->FieldByName(QStringLiteral("Farm"))->SetDisplayLabel(terms.Farm);
    if (!terms.Paddock.isEmpty())
        FGrid->FieldByName(QStringLiteral("Pdk"))->SetDisplayLabel(terms.Paddock);
    Global::SetGridColumnsFromFields(FGrid.get(), grd);
    grd->setEnabled(FGrid->RecordCount() > 0);
    // RecNo counts from 1 and model rows from 0, so record 1 is row 0. The cursor starts in the
    // one editable column.
    if (FGrid->RecordCount() > 0)
        for (int c = 0; c < grd->ColumnCount(); ++c)
            if (grd->ColumnField(c)->FieldName() == QLatin1String("IsActive"))
                grd->setCurrentIndex(grd->model()->index(FGrid->RecNo() - 1, c));
}

bool TfrmCroppedAreasStatusMaint::PostChanges()
{
    // A row that cannot be posted stops the save and keeps the form open.
    if (FGrid->Active() && !Global::PostIfEditing(FGrid.get()))
        return false;
    // Having nothing to save counts as success, so OK still closes the form after a failed load or
    // in a season without areas.
    if (!FGrid->Active() || FGrid->RecordCount() == 0)
        return true;
    const int budget = CroppedAreasStatus::BudgetID();
    Global::BeginBusyCursor();
    grd->setEnabled(false);
    // Detaches the grid, so that it does not follow the cursor while SaveStatus works on this same
    // data set. The bookmark remembers the user's row.
    FGrid->DisableControls();
    const TBookmark mark = FGrid->GetBookmark();
    // Shared by the success and the error path. The cursor goes back before the controls are
    // enabled, so the grid sees only the final row.
    auto restore = [&] {
        if (FGrid->BookmarkValid(mark))
            FGrid->GotoBookmark(mark);
        FGrid->EnableControls();
        grd->setEnabled(true);
    };
    try {
        CroppedAreasStatus::SaveStatus(FGrid.get(), budget);
    } catch (...) {
        // The grid and the cursor are put right before the error is shown, as the user returns to
        // the open form afterwards.
        restore();
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfrmCroppedAreasStatusMaint.PostChanges()"));
        return false;
    }
    restore();
    Global::EndBusyCursor();
    return true;
}

namespace CroppedAreasStatus {

bool ShowCroppedAreasStatus()
{
    bool result = false;
    Global::BeginBusyCursor();
    try {
        auto form = std::make_unique<TfrmCroppedAreasStatusMaint>();
        form->pnlTitle->setText(QStringLiteral("%1 Cropped Areas").arg(WizardData().Year));
        // Must precede RefreshGrid, whose query selects rows by this ID.
        MultiClient::EnsureSessionUserID(true);
        form->SetSortIndex(ConfigFiler::GetConfigInteger(SortLocation, SortSetting, 0));
        form->RefreshGrid(true);
        // The normal cursor is needed while the user works in the form.
        Global::EndBusyCursor();
        result = KeyForms::ShowModal(form.get()) == QDialog::Accepted;
        // The sort order is remembered only after OK; Cancel leaves the saved one as it was.
        if (result)
            ConfigFiler::SetConfigInteger(SortLocation, SortSetting, form->SortIndex());
    } catch (...) {
        // The form belongs to the try block, so it is destroyed, and its query closed, before the
        // rows are deleted here or after the block.
        CroppedAreasStatus::DeleteUserWorkRows();
        Global::ResetBusyCursor();
        throw;
    }
    CroppedAreasStatus::DeleteUserWorkRows();
    Global::ResetBusyCursor();
    return result;
}

} // namespace CroppedAreasStatus
