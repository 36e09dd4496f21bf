/*
 * Offers the records made on still uncropped paddocks (crop code # or @) up to a job's date, so
 * that their areas and costs can be moved to the newly sown crop. ShowCropFixRecs fills the entry
 * list, shows it and runs the dialog; OKClick hands the list to ProcessList, which decides the
 * result. A record larger than the area now worked is split into a new part and a remainder.
 * FAside keeps those split figures per entry, so the allocate buttons can switch between the whole
 * record and its split. Grid rows and list indexes always match, and the entries point into the
 * queries held in FQueries.
 */
#include "vek/records/forms/CropFixRecs.h"

#include "lib/ovdata/ovData.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/Global.h"
#include "vek/db/NameLookups.h"
#include "vek/db/dbUtil.h"
#include "vek/records/AreaInfo.h"
#include "vek/db/AreaUnit.h"
#include "vek/records/forms/CopyInfo.h"
#include "vek/records/PABR.h"
#include "vek/db/RecsIDs.h"
#include "vek/base/Errors.h"
#include "vek/base/Progress.h"
#include "vek/base/widgets/ProgressForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>

namespace {

// Areas and amounts at or below this count as zero, so the rounding noise of floating-point
// subtraction does not produce a split or a tiny remainder.
constexpr double Threshold = 0.000001;
// The record kinds searched, one query each. Their order here does not reach the screen, because
// the list is sorted after filling.
const int Kinds[] = {3, 4, 5, 6, 10, 14, 16, 17};

QString AreaText(double Area)
{
    QString text = SysUtils::FormatFloat(QStringLiteral("########0.###"), Area);
    if (TUnitInfo *unit = dbRecs::GlobalAreaUnit())
        text += QLatin1Char(' ') + unit->NameShort;
    return text;
}

// Gives 0 for a missing column, so the amount calculation can run on tables that lack one of the
// amount columns.
double FloatOf(TDataSet *DataSet, const char *Name)
{
    TField *f = DataSet->FindField(QLatin1String(Name));
    return f ? f->AsFloat() : 0;
}

// The name of what the record applied or did, for the list.
QString DescriptionOf(int RecsID, TDataSet *Row, const QString &Table)
{
    // Max makes the lookup return one row in any case: an unknown ID gives a null instead of an
    // empty result, and the name then falls back to the table name with question marks.
    QString sql;
    switch (RecsID) {
    case 3:
    case 5:
    case 14:
        sql = QStringLiteral("SELECT Max(Consumable) FROM Consumables WHERE ConID = %1");
        break;
    case 4:
        sql = QStringLiteral("SELECT Max(Pump) FROM PumpList WHERE PumpID = %1");
        break;
    case 6:
    case 10:
        sql = QStringLiteral("SELECT Max(Method) FROM WorkList WHERE MethodID = %1");
        break;
    default:
        sql = QStringLiteral("SELECT Max(ItemName) FROM TargetsList WHERE ItemID = %1");
        break;
    }
    // The column must belong to the statement chosen above, as its value is put into that
    // statement's WHERE. A kind added to one of the two choices needs its counterpart in the
    // other.
    const char *key = RecsID == 4                   ? "PumpID"
                      : RecsID == 6 || RecsID == 10 ? "MethodID"
                      : RecsID >= 16                ? "ProblemID"
                                                    : "ConID";
    QString name;
    try {
        if (TField *f = Row->FindField(QLatin1String(key)); f && !f->IsNull())
            name = dbUtil::GetSQLString(sql.arg(f->AsInteger()), QString(), dbUtil::CurrentDataAlias);
    } catch (const std::exception &) {
        // A name that cannot be read leaves the placeholder.
    }
    return name.isEmpty() ? Table + QStringLiteral("???") : name;
}

} // namespace

TCropFixRecsForm::TCropFixRecsForm(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("CropFixRecsForm"));
    setWindowTitle(QStringLiteral("Associate Costs with this Crop..."));
    setProperty("HelpContext", 9922);
    pnlTitle = new QLabel(this);
    pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    QFont big = pnlTitle->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    pnlTitle->setFont(big);
    grdRecordList = new QTableWidget(0, 7, this);
    grdRecordList->setObjectName(QStringLiteral("grdRecordList"));
    grdRecordList->setHorizontalHeaderLabels(
        {QStringLiteral("Date"), QStringLiteral("Paddock"), QStringLiteral("Activity"), QStringLiteral("Description"),
         QStringLiteral("Area"), QStringLiteral("New Area"), QStringLiteral("Remaining")});
    grdRecordList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Ticks are shown by the row colours that PaintRow sets, so the grid's own selection and focus
    // are switched off to keep them from being mistaken for ticks.
    grdRecordList->setSelectionMode(QAbstractItemView::NoSelection);
    grdRecordList->setFocusPolicy(Qt::NoFocus);
    grdRecordList->verticalHeader()->setVisible(false);
    grdRecordList->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    lblNote = new QLabel(QStringLiteral("* Please Note : You have one or more areas not totally allocated to the new "
                                        "seeding/planting."),
                         this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setStyleSheet(QStringLiteral("color: #c00000"));
    pgProgress = new QProgressBar(this);
    pgProgress->setObjectName(QStringLiteral("pgProgress"));
    pgProgress->setRange(0, 100);
    pgProgress->setValue(0);
    pgProgress->setTextVisible(false);
    const auto button = [this](QPushButton *&B, const char *Name, const QString &Caption) {
        B = new QPushButton(Caption, this);
        B->setObjectName(QLatin1String(Name));
        // Without this, a button that has the focus would take over the Enter key; so Enter stays
        // with OK, the default button.
        B->setAutoDefault(false);
    };
    button(btSelectAll, "btSelectAll", QStringLiteral("&Select All"));
    button(btAllocate, "btAllocate", QStringLiteral("&Allocate Remaining"));
    button(btDeAllocate, "btDeAllocate", QStringLiteral("&De-Allocate Remaining"));
    button(btOK, "btOK", QStringLiteral("OK"));
    button(btCancel, "btCancel", QStringLiteral("Cancel"));
    btOK->setDefault(true);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btSelectAll, btAllocate, btDeAllocate})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    auto *main = new QVBoxLayout(this);
    main->addWidget(pnlTitle);
    main->addWidget(grdRecordList, 1);
    main->addWidget(lblNote);
    main->addWidget(pgProgress);
    main->addLayout(buttons);
    resize(820, 420);

    // The reassignment reports to a progress object; the form's bar follows it.
    List.Progress = new TProgress(this);
    // The progress object is a child of the dialog and is deleted with it; the list only reports
    // to it.
    ProgressForm::FollowProgress(List.Progress, pgProgress);
    connect(grdRecordList, &QTableWidget::cellClicked, this, [this](int Row, int) { ToggleRow(Row); });
    connect(btSelectAll, &QPushButton::clicked, this, [this] { SelectAllClick(); });
    connect(btAllocate, &QPushButton::clicked, this, [this] { AllocateRemaining(true); });
    connect(btDeAllocate, &QPushButton::clicked, this, [this] { AllocateRemaining(false); });
    connect(btOK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Clearing in the body happens before any member is destroyed, so the order in which the list and
// the queries are declared does not matter.
TCropFixRecsForm::~TCropFixRecsForm()
{
    // Entries point into the queries.
    List.Clear();
}

// Returns whether there is anything to show. A failure halfway through drops the entries gathered
// so far, so a partial list is never offered, and the busy cursor is reset before the message
// appears.
bool TCropFixRecsForm::FillObjectsList(const TAreaList &Areas, const QString &Season, TDateTime JobDate)
{
    try {
        FillEntries(Areas, Season, JobDate);
    } catch (...) {
        List.Clear();
        FAside.clear();
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("CropFixRecs.FillObjectsList()"));
    }
    return List.Count() > 0;
}

void TCropFixRecsForm::FillEntries(const TAreaList &Areas, const QString &Season, TDateTime JobDate)
{
    // Entries go before the queries they point into. FAside is keyed by entry address, so it has
    // to be emptied along with the list.
    List.Clear();
    FAside.clear();
    FQueries.clear();
    QStringList paddocks;
    for (int i = 0; i < Areas.Count(); ++i) {
        const TAreaInfo *area = Areas.Items(i);
        // Areas that are themselves still uncropped have no crop to hand on, so they do not add
        // their paddock to the search.
        if (area->CropCode != QLatin1String("#") && area->CropCode != QLatin1String("@"))
            paddocks << QStringLiteral("(PdkID = %1)").arg(area->PdkID);
    }
    if (paddocks.isEmpty())
        return;
    // The brackets matter because AND binds tighter than OR. Paddocks 4 and 7 give ((PdkID = 4) OR
    // (PdkID = 7)); without the outer pair, the season and crop code conditions would apply to
    // paddock 7 only.
    const QString pdkCondition =
        paddocks.size() > 1 ? QLatin1Char('(') + paddocks.join(QStringLiteral(" OR ")) + QLatin1Char(')') : paddocks[0];
    const PABR::TPABRContext &context = PABR::Context();
    // In budget mode without a conversion the records of the current budget are searched, in all
    // other cases those with PABRID 0, the actual ones.
    const int pabrID = context.CurrentPABRMode == 3 && context.PABRConversion == 0 ? context.CurrentPABRID : 0;
    // The date test includes the day of the job itself.
    const QString condition =
        pdkCondition + QStringLiteral(" AND (ClientID = :ClientID) AND ([Year] = :Season) AND ((CropCode = '#') "
                                      "OR (CropCode = '@')) AND (TheDate <= :JobDate) AND (PABRID = :PABRID)");

    for (int recsID : Kinds) {
        const QString table = dbRecs::GetTableNameForRecsID(recsID);
        QString where = condition;
        // Monitoring kinds are told apart by CMonType as well as by table: 16 searches for type 2
        // and 17 for type 1.
        if (recsID == 16 || recsID == 17)
            where += QStringLiteral(" AND (CMonType = %1)").arg(PadGlobals::GetMonitoringTypeForRecsID(recsID));
        auto query = std::make_unique<TovQuery>();
        query->SetDatabaseName(dbUtil::CurrentDataAlias);
        // A live result can be edited in place, which the two handlers below rely on.
        query->SetRequestLive(true);
        query->SetSQL(QStringLiteral("SELECT %1.* FROM %1 WHERE %2 ORDER BY [Year], TheDate, JobNo, AutoRecID")
                          .arg(table, where));
        query->ParamByName(QStringLiteral("ClientID")).SetAsInteger(MultiClient::CurrentClientID);
        query->ParamByName(QStringLiteral("Season")).SetAsString(Season);
        query->ParamByName(QStringLiteral("JobDate")).SetAsDateTime(JobDate);
        query->ParamByName(QStringLiteral("PABRID")).SetAsInteger(pabrID);
        // Changes made through the query go to the edit and delete log.
        query->BeforeEdit = [table](TDataSet *DataSet) {
            if (TEditOrDelete *log = EditOrDelete::GetEditOrDelete())
                log->BeforeEdit(DataSet, table);
        };
        // Only a post that ends an edit is logged here; a post of an inserted row passes by.
        query->BeforePost = [table](TDataSet *DataSet) {
            if (DataSet->State() == dsEdit)
                if (TEditOrDelete *log = EditOrDelete::GetEditOrDelete())
                    log->BeforePost(DataSet, table);
        };
        query->Open();
        // The plain pointer is taken before the move, which leaves query empty. FQueries keeps the
        // dataset alive for the entries.
        TovQuery *rows = query.get();
        FQueries.push_back(std::move(query));

        for (rows->First(); !rows->Eof(); rows->Next()) {
            auto e = std::make_unique<TCropCodeReAssignmentObj>();
            e->Selected = true;
            e->TableName = table;
            e->TableCaption = dbRecs::GetDisplayNameForRecsID(recsID);
            e->RecsID = recsID;
            e->DataSet = rows;
            // The cursor moves on to the next row, so the bookmark is what leads back to this
            // record later.
            e->Bookmark = rows->GetBookmark();
            e->ClientID = rows->FieldByName(QStringLiteral("ClientID"))->AsInteger();
            e->PABRID = rows->FieldByName(QStringLiteral("PABRID"))->AsInteger();
            e->Year = rows->FieldByName(QStringLiteral("Year"))->AsString();
            e->TheDate = rows->FieldByName(QStringLiteral("TheDate"))->AsDateTime();
            e->PdkID = rows->FieldByName(QStringLiteral("PdkID"))->AsInteger();
            e->OldCropCode = rows->FieldByName(QStringLiteral("CropCode"))->AsString();
            e->JobNo = rows->FieldByName(QStringLiteral("JobNo"))->AsInteger();
            e->AutoRecID = rows->FieldByName(QStringLiteral("AutoRecID"))->AsInteger();
            e->PdkName = dBLists::GetPdkName(e->PdkID);
            TField *map = rows->FindField(QStringLiteral("MapID"));
            e->DataLinkID = map ? map->AsInteger() : -1;
            e->Description = DescriptionOf(recsID, rows, table);

            // The record goes to the first area of its paddock.
            const TAreaInfo *area = nullptr;
            for (int i = 0; i < Areas.Count() && !area; ++i)
                if (Areas.Items(i)->PdkID == e->PdkID)
                    area = Areas.Items(i);
            // The exception abandons the whole fill, not just this record; FillObjectsList catches
            // it, empties the list and shows the message.
            if (!area)
                throw Exception(QStringLiteral("CropFixRecs.FindUnCroppedAreaInfoForDataSet()\n\nUnable to locate "
                                               "Un-Cropped Area for Dataset record ...\n\nPdkID/Year/CC:%1/%2/%3")
                                    .arg(e->PdkID)
                                    .arg(Season, e->OldCropCode));
            e->NewCropCode = area->CropCode;
            // -999 marks a table without the column, here and for the variety, as opposed to an ID
            // taken from the area.
            e->NewCropID = rows->FindField(QStringLiteral("CropID")) ? area->CropID : -999;
            e->NewVarietyID = rows->FindField(QStringLiteral("VarietyID")) ? area->VarietyID : -999;

            TField *areaField = rows->FindField(QStringLiteral("Area"));
            // A record without an area column counts as covering the area's full AArea.
            e->OriginalArea = areaField ? areaField->AsFloat() : area->AArea;
            double share = 1;
            TSplitAside aside;
            // A split needs a record that is larger than the worked area. With 50 recorded and 30
            // worked, 30 go to the new crop, 20 remain and share is 0.6. With 30 recorded and 50
            // worked the record moves whole.
            aside.CanSplit = e->OriginalArea > Threshold && e->OriginalArea - area->WorkedArea > Threshold;
            if (aside.CanSplit) {
                e->Split = true;
                e->NewArea = area->WorkedArea;
                // Rounded to three decimals, the precision AreaText shows. A difference of 0.0002
                // passes the split test but leaves a remainder of 0.
                e->RemainderArea = Global::RoundToDecimals(3, e->OriginalArea - area->WorkedArea);
                if (e->RemainderArea <= Threshold)
                    e->RemainderArea = 0;
                share = area->WorkedArea / e->OriginalArea;
            } else {
                e->NewArea = e->OriginalArea;
            }
            // The figures are saved as first calculated, because AllocateRemaining overwrites
            // those in the entry and needs these to restore the split.
            aside.NewArea = e->NewArea;
            aside.RemainderArea = e->RemainderArea;

            // Divides an amount in the proportion of the areas, so it must run after Split and
            // share are settled. The remainder is found by subtraction, so both parts add up to
            // the original: a cost of 1000 with share 0.6 gives 600 and 400.
            const auto amounts = [&](const char *Field, double &Original, double &New, double &Remainder) {
                Original = FloatOf(rows, Field);
                New = e->Split ? Original * share : Original;
                Remainder = e->Split ? Original - New : 0;
                if (Remainder <= Threshold)
                    Remainder = 0;
            };
            amounts("TotCst", e->OriginalTotCst, e->NewTotCst, e->RemainderTotCst);
            if (recsID == 14)
                amounts("Quantity", e->OriginalQuantity, e->NewQuantity, e->RemainderQuantity);
            amounts("AmountToDeductFromInventory", e->OriginalAmountToDeduct, e->NewAmountToDeduct,
                    e->RemainderAmountToDeduct);
            // This has to come before the move into the list, after which e is empty. The entry's
            // address stays the key for later lookups.
            FAside[e.get()] = aside;
            List.Add(std::move(e));
        }
    }
    // Bands mark alternate jobs, so they can only be set once the list is in its final order.
    if (List.Count() > 0) {
        List.Sort();
        List.SetBands();
    }
}

// Rebuilds every cell from the list, row by row in list order, and puts the current row back
// afterwards. ToggleRow and PaintRow use the row number as list index, so the grid must not be
// sorted on its own.
void TCropFixRecsForm::FillGrid()
{
    const int current = grdRecordList->currentRow();
    grdRecordList->setRowCount(List.Count());
    for (int row = 0; row < List.Count(); ++row) {
        const TCropCodeReAssignmentObj *e = List.Items(row);
        const TSplitAside &aside = FAside[e];
        QStringList cells = {SysUtils::DateToStr(e->TheDate), e->PdkName, e->TableCaption, e->Description,
                             AreaText(e->OriginalArea)};
        // A split record of 50 shows 50, 30 and 20. Once fully allocated it shows 50, 50 and 0,
        // while a record that could never be split shows 50, 50 and n/a.
        if (e->Split)
            cells << AreaText(e->NewArea) << AreaText(e->RemainderArea);
        else
            cells << AreaText(e->OriginalArea)
                  << (aside.CanSplit ? AreaText(e->RemainderArea) : QStringLiteral("N/A").toLower());
        for (int col = 0; col < cells.size(); ++col) {
            auto *item = new QTableWidgetItem(cells[col]);
            if (col >= 4)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdRecordList->setItem(row, col, item);
        }
        PaintRow(row);
    }
    grdRecordList->resizeColumnsToContents();
    grdRecordList->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    if (current >= 0 && current < List.Count())
        grdRecordList->setCurrentCell(current, 0);
}

// Colours existing cells only, so FillGrid calls it after setting the items of the row. A tick
// takes precedence over the band shading.
void TCropFixRecsForm::PaintRow(int Row)
{
    const TCropCodeReAssignmentObj *e = List.Items(Row);
    QBrush background, text;
    if (e->Selected) {
        background = palette().brush(QPalette::Highlight);
        text = palette().brush(QPalette::HighlightedText);
    } else {
        // Unticked rows of alternate jobs are shaded so that a job's rows read together.
        background = e->Band ? QBrush(QColor(0xE6, 0xE6, 0xFF)) : palette().brush(QPalette::Base);
        text = palette().brush(QPalette::Text);
    }
    for (int col = 0; col < grdRecordList->columnCount(); ++col)
        if (QTableWidgetItem *item = grdRecordList->item(Row, col)) {
            item->setBackground(background);
            item->setForeground(text);
        }
}

void TCropFixRecsForm::UpdateSelectAllCaption()
{
    btSelectAll->setText(FAllSelected ? QStringLiteral("De-&Select All") : QStringLiteral("&Select All"));
}

// The note shows while at least one entry is still split, whether that entry is ticked or not.
void TCropFixRecsForm::UpdateNote()
{
    bool partial = false;
    for (int i = 0; i < List.Count(); ++i)
        partial = partial || (FAside[List.Items(i)].CanSplit && List.Items(i)->Split);
    lblNote->setVisible(partial);
}

// Changes the tick alone and leaves the areas as they are, so repainting the row is enough and the
// note needs no update.
void TCropFixRecsForm::ToggleRow(int Row)
{
    if (Row < 0 || Row >= List.Count())
        return;
    List.Items(Row)->Selected = !List.Items(Row)->Selected;
    PaintRow(Row);
}

// Clicks on single rows do not touch FAllSelected, so the caption follows the last use of this
// button and not the actual ticks.
void TCropFixRecsForm::SelectAllClick()
{
    // The caption says what the click does: tick all while it reads "Select All".
    FAllSelected = !FAllSelected;
    for (int i = 0; i < List.Count(); ++i)
        List.Items(i)->Selected = FAllSelected;
    for (int row = 0; row < List.Count(); ++row)
        PaintRow(row);
    UpdateSelectAllCaption();
}

// With Allocate on, the ticked entries take their whole area, 50 and 0 in the example of 50
// recorded and 30 worked; with it off, the saved 30 and 20 come back. Unticked entries and those
// that cannot be split stay as they are.
void TCropFixRecsForm::AllocateRemaining(bool Allocate)
{
    for (int i = 0; i < List.Count(); ++i) {
        TCropCodeReAssignmentObj *e = List.Items(i);
        const TSplitAside &aside = FAside[e];
        if (!e->Selected || !aside.CanSplit)
            continue;
        e->Split = !Allocate;
        e->NewArea = Allocate ? e->OriginalArea : aside.NewArea;
        e->RemainderArea = Allocate ? 0 : aside.RemainderArea;
    }
    // The area cells hold text, so they must be written again, and the note may have to appear or
    // vanish.
    FillGrid();
    UpdateNote();
}

// The dialog closes in both cases; a false result from ProcessList reaches the caller as if the
// screen had been cancelled.
void TCropFixRecsForm::OKClick()
{
    if (List.ProcessList())
        accept();
    else
        reject();
}

namespace CropFixRecs {

// With no records to offer, the screen is not opened and the result is True, so the caller can
// carry on. False means that the dialog was cancelled or ProcessList returned false.
bool ShowCropFixRecs(const TAreaList &Areas, const QString &Season, TDateTime JobDate)
{
    TCropFixRecsForm form;
    Global::BeginBusyCursor();
    form.pnlTitle->setText(QStringLiteral("Associate Crop Costs - ") + Season);
    if (!form.FillObjectsList(Areas, Season, JobDate)) {
        Global::EndBusyCursor();
        return true;
    }
    form.FillGrid();
    form.UpdateSelectAllCaption();
    form.UpdateNote();
    // The busy cursor ends before exec, which returns only when the dialog closes; otherwise the
    // user would work under it.
    Global::EndBusyCursor();
    return form.exec() == QDialog::Accepted;
}

} // namespace CropFixRecs
