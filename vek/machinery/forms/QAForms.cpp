/*
 * Shows one section of the quality-assurance register in an editable grid, and a small dialog for
 * the services and products it refers to. The section's column table drives the form: visible
 * columns and their order, pick lists and cell dialogs. SetFormVariables must succeed before the
 * form is shown, because it creates the dataset the buttons work on. From then on the dataset's
 * events check rows before posting, keep labour and detail rows in step and refresh the varieties
 * table. A refused row raises EAbort, which PostPending turns into False so that closing and
 * reports wait.
 */
#include "vek/machinery/forms/QAForms.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/Errors.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Settings.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/JobNotesEdit.h"
#include "platform/rtl/Classes.h"
#include "vek/machinery/QARegister.h"
#include "vek/machinery/forms/ContactsForm.h"
#include "vek/machinery/forms/ListScreenParts.h"
#include "vek/machinery/forms/ListsSetup2.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace QARegister;

namespace {

// The names of a list as choices of an ID column: the cell shows the name, the ID is stored.
QList<TDBGrid::TPickItem> NameChoices(const QString &SQL)
{
    QList<TDBGrid::TPickItem> items;
    // The query must return the ID first and the name second, as the statements in LookupSQL do.
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(SQL, {});
    for (q->First(); !q->Eof(); q->Next())
        items.append({q->Field(1)->AsString(), q->Field(0)->AsInteger()});
    return items;
}

// Kinds without a lookup table give an empty text, which FillLookups takes as "no list for this
// column".
QString LookupSQL(TColumnKind Kind)
{
    switch (Kind) {
    case ckStaff:
        return QStringLiteral("SELECT LabrID, LabrName FROM LabrList ORDER BY LabrName");
    case ckVendor:
        return QStringLiteral("SELECT SupplierID, Supplier FROM InvSuppliers WHERE Is_Vendor <> 0 ORDER BY Supplier");
    case ckSilo:
        return QStringLiteral("SELECT HarvDestID, Destination FROM HarDsLst WHERE OnFarm <> 0 ORDER BY Destination");
    case ckMachine:
        // Comparing NULL with 0 isn't true in SQL, so rows whose Manual was never set would drop
        // out without the IS NULL test.
        return QStringLiteral("SELECT MethodID, Method FROM WorkList WHERE IsCurrent <> 0 AND (Manual = 0 OR Manual IS "
                              "NULL) ORDER BY Method");
    case ckPump:
        return QStringLiteral("SELECT PumpID, Pump FROM PumpList ORDER BY Pump");
    case ckService:
        return QStringLiteral("SELECT ServiceProdID, ServiceProd FROM ServiceProdList ORDER BY ServiceProd");
    default:
        return {};
    }
}

bool Scheduling()
{
    return ProgramOptions::Flags().MachMaintenaceAndScheduling;
}

} // namespace

// Builds controls only. The button handlers use FQuery when clicked, and it doesn't exist until
// SetFormVariables has run.
TQA::TQA(int Section, int ToolsMask, QWidget *Parent) : QDialog(Parent), FSection(Section), FMask(ToolsMask)
{
    setObjectName(QStringLiteral("QA"));
    // Read once and kept, so that columns, pick lists and checks of one open form all follow the
    // same setting.
    FScheduling = Scheduling();
    setWindowTitle(QARegister::Caption(Section));
    auto *outer = new QVBoxLayout(this);
    // The title as the user reads it: the label is plain text, so "&&" shows as one ampersand here too.
    FTitle = new QLabel(QARegister::Caption(Section), this);
    FTitle->setObjectName(QStringLiteral("lblTitle"));
    FTitle->setTextFormat(Qt::PlainText);
    outer->addWidget(FTitle);
    FGrid = new TDBGrid(this);
    FGrid->setObjectName(QStringLiteral("grdQA"));
    FGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FGrid->SetOptions(FGrid->Options() | dgAppendKeys | dgTabEditableOnly);
    outer->addWidget(FGrid, 3);
    // The grain storage section's varieties delivered into the current row's silo, a quarter of the height.
    FVarietiesLabel = new QLabel(this);
    FVarietiesLabel->setObjectName(QStringLiteral("lblVarieties"));
    FVarietiesLabel->setTextFormat(Qt::PlainText);
    outer->addWidget(FVarietiesLabel);
    FVarieties = new QTableWidget(0, 5, this);
    FVarieties->setObjectName(QStringLiteral("grdVarieties"));
    FVarieties->setHorizontalHeaderLabels(
        {QStringLiteral("Transactions"), QStringLiteral("Farm"), QStringLiteral("Paddock"), QStringLiteral("Crop"),
         QStringLiteral("Crop Variety")});
    FVarieties->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FVarieties->horizontalHeader()->setStretchLastSection(true);
    outer->addWidget(FVarieties, 1);
    // Built for every section and merely hidden in the others, so the pointers are valid
    // everywhere.
    FVarietiesLabel->setVisible(Section == qaGrainStorage);
    FVarieties->setVisible(Section == qaGrainStorage);
    auto *buttons = new QHBoxLayout;
    // Adds the button to the row at once, so the order of the calls below is the order on screen.
    auto button = [&](const QString &Caption, const char *Name) {
        auto *b = new QPushButton(Caption, this);
        b->setObjectName(QLatin1String(Name));
        buttons->addWidget(b);
        return b;
    };
    QPushButton *add = button(QStringLiteral("&Add"), "btnAdd");
    QPushButton *del = button(QStringLiteral("&Delete"), "btnDelete");
    QPushButton *post = button(QStringLiteral("&Post"), "btnPost");
    QPushButton *cancel = button(QStringLiteral("Cancel &Edit"), "btnCancelEdit");
    buttons->addStretch();
    FTools = new QToolButton(this);
    FTools->setObjectName(QStringLiteral("btnTools"));
    FTools->setText(QStringLiteral("&Tools"));
    // The button has no action of its own; a click opens the menu immediately.
    FTools->setPopupMode(QToolButton::InstantPopup);
    FToolsMenu = new QMenu(FTools);
    FTools->setMenu(FToolsMenu);
    buttons->addWidget(FTools);
    FReports = button(QStringLiteral("&Reports"), "btnReports");
    FClose = button(QStringLiteral("&Close"), "btnClose");
    outer->addLayout(buttons);

    // The tools: visible by section, enabled by the caller's mask.
    for (int item = tiMachinery; item <= tiServices; ++item) {
        QAction *a = FToolsMenu->addAction(ToolsItemCaption(item));
        a->setVisible(ToolsItemVisible(Section, item));
        a->setEnabled(ToolsItemEnabled(ToolsMask, item));
        connect(a, &QAction::triggered, this,
                MachineryScreens::Guarded("TQA.ToolsItemClick()", [this, item] { ToolsItem(item); }));
    }
    FTools->setVisible(ToolsButtonVisible(Section));

    connect(add, &QPushButton::clicked, this, MachineryScreens::Guarded("TQA.Add()", [this] {
                if (FQuery->Active())
                    FQuery->Append();
                FGrid->setFocus();
            }));
    // Deletes without asking. The dataset's BeforeDelete handler removes the dependent rows first.
    connect(del, &QPushButton::clicked, this, MachineryScreens::Guarded("TQA.Delete()", [this] {
                if (FQuery->Active() && !FQuery->IsEmpty())
                    FQuery->Delete();
            }));
    connect(post, &QPushButton::clicked, this, MachineryScreens::Guarded("TQA.Post()", [this] { PostPending(); }));
    connect(cancel, &QPushButton::clicked, this,
            MachineryScreens::Guarded("TQA.Cancel()", [this] { Global::CancelIfEditing(FQuery.get()); }));
    // The form stays open when the pending row is refused, so the user can complete or cancel it.
    connect(FClose, &QPushButton::clicked, this, MachineryScreens::Guarded("TQA.btnCloseClick()", [this] {
                if (PostPending())
                    accept();
            }));
    connect(FReports, &QPushButton::clicked, this, MachineryScreens::Guarded("TQA.btnReportsClick()", [this] {
                // Posted first so that the reports read the stored row; a refused row stops here.
                if (!PostPending())
                    return;
                // Three sections have a report group of their own and pass their section number;
                // the others pass -1.
                const int group = FSection == qaGrainStorage || FSection == qaMachinery || FSection == qaWaterSources
                                      ? FSection
                                      : -1;
                ScafoldCommands::OpenScreenFor(QStringLiteral("Quality Assurance Reports"),
                                               ScafoldCommands::Screen<"ShowQualityAssuranceReports">(), {group},
                                               QStringLiteral("TQA.btnReportsClick()"));
            }));
    resize(FSection == qaMachinery && FScheduling ? 800 : 720, 460);
}

// These handlers call back into the form. They are taken off before the members are destroyed, so
// that closing the dataset can't reach a form that is half gone. FQuery is null when
// SetFormVariables never got as far as creating it.
TQA::~TQA()
{
    if (FQuery) {
        FQuery->BeforePost = nullptr;
        FQuery->AfterPost = nullptr;
        FQuery->BeforeDelete = nullptr;
        FQuery->BeforeCancel = nullptr;
        FQuery->AfterCancel = nullptr;
        FQuery->AfterScroll = nullptr;
    }
}

// True when nothing was pending or the row was stored. EAbort means that BeforePost has already
// told the user why, so it is only turned into False and the row stays in edit; other exceptions
// pass to the caller.
bool TQA::PostPending()
{
    try {
        if (FQuery && Global::IsEditOrInsert(FQuery.get()))
            FQuery->Post();
        return true;
    } catch (const EAbort &) {
        return false;
    }
}

// Also called after a tool screen closes, to replace the pick lists with the current names.
// Besides the table lookups it sets the fixed choices of ckPick columns, which depend on the
// section and on scheduling, and the dialogs of the chemicals and memo columns.
void TQA::FillLookups()
{
    for (const TColumn &c : QARegister::Section(FSection).Columns) {
        const QString sql = LookupSQL(c.Kind);
        if (!sql.isEmpty())
            FGrid->SetPickList(c.Field, NameChoices(sql));
        if (c.Kind == ckChemicals)
            FGrid->SetCellDialog(c.Field, [this](TDBGrid *, TField *Field) { PickChemicals(Field); }, true);
        if (c.Kind == ckMemo)
            FGrid->SetCellDialog(c.Field, [this](TDBGrid *, TField *Field) { EditMemo(Field); }, true);
        if (c.Kind == ckPick) {
            QList<TDBGrid::TPickItem> items;
            for (const QARegister::TPickItem &p : PickItems(FSection, c.Field, FScheduling))
                items.append({p.Text, p.Value});
            FGrid->SetPickList(c.Field, items);
        }
    }
}

// The order matters: events are set before Open, field handlers after it, the schedule fields
// before the columns are arranged, and the grid is bound last. False means the error has already
// been shown and the form shouldn't be run.
bool TQA::SetFormVariables()
{
    try {
        if (FQuery)
            FQuery->Close();
        ovData::Initialise();
        FQuery = std::make_unique<TovQuery>();
        FQuery->SetDatabaseName(dbUtil::CurrentDataAlias);
        FQuery->SetSQL(SelectSQL(FSection));
        FQuery->SetRequestLive(true);
        FQuery->OnNewRecord = [this](TDataSet *D) { NewRecord(FSection, D, SysUtils::Date()); };
        FQuery->BeforePost = [this](TDataSet *D) { BeforePost(D); };
        FQuery->AfterPost = [this](TDataSet *D) { AfterPost(D); };
        FQuery->BeforeDelete = [this](TDataSet *D) { BeforeDelete(D); };
        // The job number has to be noted now, because the new row is gone once the cancel is done.
        // Cancelling a new row with JobNo 57 notes 57, and AfterCancel deletes the details of 57
        // if no stored row has that number. Cancelling an edit of a stored row notes 0, which
        // keeps its details.
        FQuery->BeforeCancel = [this](TDataSet *D) {
            FCancelledJob = D->State() == dsInsert ? D->FieldByName(QStringLiteral("JobNo"))->AsInteger() : 0;
        };
        FQuery->AfterCancel = [this](TDataSet *) {
            // A new row cancelled: the chemicals picked for it go with it.
            if (FCancelledJob && !dbUtil::RecordExists(QARegister::Section(FSection).Table, {QStringLiteral("JobNo")},
                                                       {FCancelledJob}))
                DeleteDetailRows(FSection, FCancelledJob);
            FCancelledJob = 0;
            FillVarieties();
        };
        if (FSection == qaGrainStorage) {
            MirrorTreatmentLabour(0);
            FQuery->AfterScroll = [this](TDataSet *D) {
                // A row being inserted or edited leaves the mirrored labour as it is, and an empty
                // dataset has no key to read.
                if (D->State() == dsBrowse && !D->IsEmpty())
                    MirrorTreatmentLabour(D->FieldByName(QStringLiteral("WorkRecsKey"))->AsInteger());
                FillVarieties();
            };
        }
        FQuery->Open();
        // The fields exist only once the query is open, so their change handlers can't be set
        // earlier.
        if (FSection == qaGrainStorage) {
            // Changing the season or the silo of the row being edited shows that silo's varieties.
            for (const char *name : {"Year", "HarvDestID"})
                FQuery->FieldByName(QLatin1String(name))->OnChange = [this](TField *) { FillVarieties(); };
            FillVarieties();
        }
        // Closes the query and opens it again with other field objects, so it must come before
        // visibility, order and captions are set on the fields.
        if (FSection == qaMachinery && FScheduling)
            AttachScheduleFields();
        // All fields are hidden first and only the section's columns shown again. Fields the
        // section doesn't list stay readable by name for the code.
        for (int i = 0; i < FQuery->FieldCount(); ++i)
            FQuery->Field(i)->SetVisible(false);
        int position = 0;
        for (const TColumn &c : QARegister::Section(FSection).Columns) {
            TField *f = FQuery->FindField(c.Field);
            // A column without a field is skipped and uses up no position: found, missing, found
            // gives the indexes 0 and 1.
            if (!f)
                continue;
            // The grid shows the fields in the section's order.
            f->SetIndex(position++);
            // OdometerStart is tested by name because it is a stored field, not a computed one,
            // yet it is shown only with scheduling.
            const bool scheduleColumn = c.Kind == ckComputed || c.Field == QLatin1String("OdometerStart");
            f->SetVisible(!(scheduleColumn && !FScheduling));
            f->SetDisplayLabel(c.Header);
            f->SetDisplayWidth(c.Width);
        }
        // Bound after the columns are arranged, so the grid takes up fields that already have
        // their final order and captions.
        FSource = std::make_unique<TDataSource>(FQuery.get());
        FGrid->SetDataSource(FSource.get());
        FillLookups();
        return true;
    } catch (...) {
        // Takes back a busy cursor that a failed step may have left on, so the message appears
        // with the normal one.
        QApplication::restoreOverrideCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TQA.SetFormVariables()"));
        return false;
    }
}

// Reached from cancel in every section and from scroll and field changes in grain storage, hence
// the tests for the section and for an open query.
void TQA::FillVarieties()
{
    if (FSection != qaGrainStorage || !FQuery || !FQuery->Active())
        return;
    // A first row still being inserted counts too, since the dataset may have no stored rows at
    // that moment. Without any row the season is empty and the silo 0.
    const bool any = !FQuery->IsEmpty() || Global::IsEditOrInsert(FQuery.get());
    const QString season = any ? FQuery->FieldByName(QStringLiteral("Year"))->AsString() : QString();
    const int silo = any ? FQuery->FieldByName(QStringLiteral("HarvDestID"))->AsInteger() : 0;
    const QList<QStringList> rows = DeliveredVarieties(season, silo);
    // Shrinking the count drops surplus rows, and setItem replaces and frees the old cell, so the
    // table needn't be cleared first.
    FVarieties->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            FVarieties->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    QString name;
    // The silo's name is looked up in the grid's own pick list, without another query; a silo that
    // isn't listed leaves the name empty.
    for (const TDBGrid::TPickItem &item : FGrid->PickList(QStringLiteral("HarvDestID")))
        if (item.Value.toInt() == silo)
            name = item.Text;
    // The label is plain text here: the name shows as typed.
    FVarietiesLabel->setText(DeliveredVarietiesLabel(name, !rows.isEmpty()).replace(QStringLiteral("&&"), QStringLiteral("&")));
}

// Replaces the query's fields with attached ones so that two calculated columns can be added. It
// must run while the query is open, since it reads the present fields, and it leaves the query
// open again.
void TQA::AttachScheduleFields()
{
    // The table's fields, then the service basis and the next service due worked out per row.
    struct TDesc {
        TFieldType Type;
        QString Name;
        int Size;
    };
    QList<TDesc> defs;
    // Type, name and size are copied by value, because the query is closed before the new fields
    // are made from them.
    for (int i = 0; i < FQuery->FieldCount(); ++i)
        defs.append({FQuery->Field(i)->DataType(), FQuery->Field(i)->FieldName(), FQuery->Field(i)->Size()});
    FQuery->Close();
    for (const TDesc &d : defs)
        TField::Attach(CreateFieldOfType(d.Type == ftAutoInc ? ftInteger : d.Type, d.Name, d.Size), FQuery.get());
    // These two have no column in the table; OnCalcFields below fills them for each row.
    for (const char *name : {"IntervalBasis", "NextServiceDue"})
        TField::Attach(std::make_unique<TStringField>(QLatin1String(name), 30), FQuery.get())
            ->SetFieldKind(fkCalculated);
    FQuery->OnCalcFields = [](TDataSet *D) {
        TScheduleRow row;
        row.MethodID = D->FieldByName(QStringLiteral("MethodID"))->AsInteger();
        row.JobNo = D->FieldByName(QStringLiteral("JobNo"))->AsInteger();
        row.Action = D->FieldByName(QStringLiteral("Action"))->AsInteger();
        row.TheDate = D->FieldByName(QStringLiteral("TheDate"))->AsDateTime();
        row.Odometer = D->FieldByName(QStringLiteral("OdometerStart"))->AsFloat();
        // A row without a machine yet (MethodID 0) shows default cells and asks for no schedule.
        const TScheduleCells cells = row.MethodID ? ScheduleFor(row) : TScheduleCells();
        D->FieldByName(QStringLiteral("IntervalBasis"))->SetAsString(cells.Basis);
        D->FieldByName(QStringLiteral("NextServiceDue"))->SetAsString(cells.NextDue);
    };
    // Opened with the attached fields and the calculation in place. The change handler is set
    // afterwards, on the field objects that stay in use.
    FQuery->Open();
    // Choosing an odometer-based machine starts the reading at its highest one, a service when no action is set.
    FQuery->FieldByName(QStringLiteral("MethodID"))->OnChange = [this](TField *Field) {
        // Values are preset only while a row is being edited; clearing the machine presets
        // nothing.
        if (!Global::IsEditOrInsert(FQuery.get()) || Field->IsNull())
            return;
        // The limits of the machine chosen before must go first, because a machine not serviced by
        // odometer returns on the next test and would otherwise keep them.
        FGrid->ClearNumberBounds(QStringLiteral("OdometerStart"));
        if (MachineService(Field->AsInteger()).Basis != ibOdometer)
            return;
        // An invalid value means there is no earlier reading. The reading and its limits are then
        // left alone, but the action below is still preset.
        const QVariant highest = HighestOdometer(Field->AsInteger());
        if (highest.isValid()) {
            FQuery->FieldByName(QStringLiteral("OdometerStart"))->SetAsFloat(highest.toDouble());
            // The reading may not go below the highest one, nor past twice the next service beyond it.
            TScheduleRow row;
            row.MethodID = Field->AsInteger();
            row.JobNo = FQuery->FieldByName(QStringLiteral("JobNo"))->AsInteger();
            const double due = ScheduleFor(row).NextDueValue;
            FGrid->SetNumberBounds(QStringLiteral("OdometerStart"), highest.toDouble(),
                                   OdometerMaximum(highest.toDouble(), due));
        }
        // Only a null action is filled, so one the user has already chosen stays.
        if (FQuery->FieldByName(QStringLiteral("Action"))->IsNull())
            FQuery->FieldByName(QStringLiteral("Action"))->SetAsInteger(3);
    };
    // Worked-out cells, and the odometer of machines not serviced by it, in the read-only colours.
    FGrid->OnCalcCellColors = [](TDBGrid *Grid, TField *Field, int, bool Highlight, TCellAttributes &Attributes) {
        // Selected cells keep their selection colours.
        if (Highlight)
            return;
        bool readOnly = Field->Calculated();
        // The grid also paints rows other than the dataset's current one, so the basis is read
        // from the IntervalBasis cell of the row being painted and not from the dataset. This sets
        // colours only and doesn't itself block editing.
        if (Field->FieldName() == QLatin1String("OdometerStart"))
            for (int c = 0; c < Grid->ColumnCount(); ++c)
                if (Grid->ColumnField(c)->FieldName() == QLatin1String("IntervalBasis"))
                    readOnly = Grid->model()->index(Grid->CellRow(), c).data().toString() !=
                               BasisText(ibOdometer);
        if (readOnly) {
            Attributes.Brush = QColor(0xEE, 0xEE, 0xEE);
            Attributes.FontColor = QColor(0x55, 0x55, 0x55);
        }
    };
}

// The chemicals are kept as detail rows under the row's JobNo; the register row itself gets only
// the cost, a summary text and the total. The row is left in edit for the user to post.
void TQA::PickChemicals(TField *Field)
{
    const QVariant answer = ScafoldCommands::OpenScreenFor(
        QStringLiteral("Chemical Applications"), ScafoldCommands::Screen<"ShowPickAppliedChemicals">(),
        {DetailTable(FSection), FQuery->FieldByName(QStringLiteral("JobNo"))->AsInteger(),
         FQuery->FieldByName(QStringLiteral("TheDate"))->AsDateTime()},
        QStringLiteral("TQA.PickChemicals()"));
    const QVariantList result = answer.toList();
    // The answer is expected as an accepted flag, the cost and a number for the summary. Anything
    // shorter, or a False flag, leaves the row untouched.
    if (result.size() < 3 || !result[0].toBool())
        return;
    // Edit starts only after the answer was accepted, so cancelling doesn't put a browsed row into
    // edit.
    if (!Global::IsEditOrInsert(FQuery.get()))
        FQuery->Edit();
    const double cost = result[1].toDouble();
    FQuery->FieldByName(QStringLiteral("ChemCst"))->SetAsFloat(cost);
    Field->SetAsString(ChemicalsSummary(result[2].toInt()));
    TField *labour = FQuery->FindField(QStringLiteral("LabourCst"));
    // A cost of 120.50 with labour of 30 gives 150.50; in a section without a LabourCst field the
    // total is the 120.50 alone.
    FQuery->FieldByName(QStringLiteral("TotCst"))->SetAsFloat(cost + (labour ? labour->AsFloat() : 0));
}

// Edits the memo and, where a LinkedDocuments_ field with the memo's name exists, its linked
// documents. Both are written together after the editor was accepted.
void TQA::EditMemo(TField *Field)
{
    TStringList lines;
    lines.SetText(Field->AsString());
    // The memo's linked documents, as rich text beside it.
    TField *linked = FQuery->FindField(QStringLiteral("LinkedDocuments_") + Field->FieldName());
    // Never shown itself: it only carries the rich text into the editor and back.
    QTextEdit rich;
    if (linked)
        rich.setHtml(linked->AsString());
    if (!NotesEditor::ShowNotesEditor(lines, 36, linked ? &rich : nullptr, QString()))
        return;
    if (!Global::IsEditOrInsert(FQuery.get()))
        FQuery->Edit();
    const QString text = lines.Text();
    // A text of nothing but blanks is stored as null, so an emptied memo and one never filled look
    // the same.
    if (text.trimmed().isEmpty())
        Field->Clear();
    else
        Field->SetAsString(text);
    if (linked) {
        // Tested as plain text because toHtml() returns markup even for an empty document, so the
        // HTML would never count as empty.
        if (rich.toPlainText().trimmed().isEmpty())
            linked->Clear();
        else
            linked->SetAsString(rich.toHtml());
    }
    // Stored at once. If BeforePost refuses the row, it stays in edit with the new text.
    PostPending();
}

// Throwing here is what stops the post. EAbort is used because the user has already seen the
// message, and PostPending relies on that type.
void TQA::BeforePost(TDataSet *DataSet)
{
    const QString missing = CheckBeforePost(FSection, DataSet, FScheduling);
    if (!missing.isEmpty()) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"), MissingValueText(missing),
                                   VekMessage::mkNote, VekMessage::taCenter);
        throw EAbort();
    }
    // The odometer note applies only to action 4 with scheduling on, and below only to machines
    // serviced by odometer.
    if (FSection == qaMachinery && FScheduling && DataSet->FieldByName(QStringLiteral("Action"))->AsInteger() == 4) {
        const int method = DataSet->FieldByName(QStringLiteral("MethodID"))->AsInteger();
        const TMachineService service = MachineService(method);
        if (service.Basis == ibOdometer) {
            TScheduleRow row;
            row.MethodID = method;
            row.JobNo = DataSet->FieldByName(QStringLiteral("JobNo"))->AsInteger();
            row.Action = 4;
            row.Odometer = DataSet->FieldByName(QStringLiteral("OdometerStart"))->AsFloat();
            // The due reading is worked out from the service before this job, so the row isn't
            // measured against itself. With 5000 due, a reading of 5200 brings the note and 5000
            // doesn't; a reading or due value of 0 counts as unknown and brings none.
            const TScheduleCells cells = Schedule(row, service, 0, EarlierServiceOdometer(method, row.JobNo));
            // The reading is kept: the note only tells the user a service is due.
            if (row.Odometer > 0 && cells.NextDueValue > 0 && row.Odometer > cells.NextDueValue)
                VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"),
                                           OdometerWarning(row.Odometer, service.Name, cells.NextDueValue),
                                           VekMessage::mkNote, VekMessage::taCenter);
        }
    }
}

// Runs only once the row is stored, so a refused post changes neither the labour rows nor the
// calibration date.
void TQA::AfterPost(TDataSet *DataSet)
{
    if (FSection == qaGrainStorage) {
        // A key of 0 means the row has no linked work record, so there is no labour to write back.
        const int key = DataSet->FieldByName(QStringLiteral("WorkRecsKey"))->AsInteger();
        if (key)
            ReplaceTreatmentLabour(key, MirroredLabour(key));
    } else if (FSection == qaMachinery && DataSet->FieldByName(QStringLiteral("Action"))->AsInteger() == 1) {
        // Action 1 passes the row's date on as the machine's calibration date, whether or not
        // scheduling is on.
        UpdateLastCalibrationDate(DataSet->FieldByName(QStringLiteral("MethodID"))->AsInteger(),
                                  DataSet->FieldByName(QStringLiteral("TheDate"))->AsDateTime());
    }
}

// The keys are read while the row is still current; after the delete they would belong to another
// row.
void TQA::BeforeDelete(TDataSet *DataSet)
{
    const int job = DataSet->FieldByName(QStringLiteral("JobNo"))->AsInteger();
    if (FSection == qaGrainStorage)
        DeleteTreatmentLabour(DataSet->FieldByName(QStringLiteral("WorkRecsKey"))->AsInteger());
    DeleteDetailRows(FSection, job);
}

void TQA::ToolsItem(int Item)
{
    PostPending();
    switch (Item) {
    case tiSilos:
        ContactsForm::ShowHarvestDestinations();
        break;
    case tiStaff:
        ContactsForm::ShowContacts(4, false);
        break;
    case tiVendors:
        ContactsForm::ShowContacts(1, false);
        break;
    case tiServices:
        QAForms::ShowServiceProductList(0);
        break;
    case tiMachinery:
        ListsSetup2::ShowWorkLists(0, 0);
        break;
    }
    // The screens above can add or rename entries, so the pick lists are read again whichever was
    // opened.
    FillLookups();
    // Silos and services also need the register rows themselves read again; deleting a service,
    // for one, removes the records that use it.
    if (Item == tiSilos || Item == tiServices)
        FQuery->Refresh();
}

// ---- Services and products list

namespace {

// Lists the services and products, with FList and FRows in the same order so that a list row is
// the index of its record. Every change is written to the database first, and Fill then reads
// everything back.
class TfmZandrelQASettings : public QDialog {
 public:
    explicit TfmZandrelQASettings(QWidget *Parent = nullptr) : QDialog(Parent)
    {
        setObjectName(QStringLiteral("fmZandrelQASettings"));
        setWindowTitle(QStringLiteral("Quality Assurance Services and Products Lists"));
        auto *outer = new QVBoxLayout(this);
        auto *caption = new QLabel(QStringLiteral("Service / Product"), this);
        outer->addWidget(caption);
        FList = new QListWidget(this);
        FList->setObjectName(QStringLiteral("lstServices"));
        outer->addWidget(FList, 1);
        auto *buttons = new QHBoxLayout;
        FAdd = new QPushButton(QStringLiteral("&Add... "), this);
        FAdd->setObjectName(QStringLiteral("btnAdd"));
        FEdit = new QPushButton(QStringLiteral("&Edit..."), this);
        FEdit->setObjectName(QStringLiteral("btnEdit"));
        FDelete = new QPushButton(QStringLiteral("&Delete "), this);
        FDelete->setObjectName(QStringLiteral("btnDelete"));
        auto *close = new QPushButton(QStringLiteral("&Close"), this);
        close->setObjectName(QStringLiteral("btnClose"));
        for (QPushButton *b : {FAdd, FEdit, FDelete})
            buttons->addWidget(b);
        buttons->addStretch();
        buttons->addWidget(close);
        outer->addLayout(buttons);
        connect(FAdd, &QPushButton::clicked, this, MachineryScreens::Guarded("TfmZandrelQASettings.Add()", [this] { Add(); }));
        connect(FEdit, &QPushButton::clicked, this, MachineryScreens::Guarded("TfmZandrelQASettings.Edit()", [this] { Edit(); }));
        connect(FList, &QListWidget::itemDoubleClicked, this,
                MachineryScreens::Guarded("TfmZandrelQASettings.Edit()", [this] { Edit(); }));
        connect(FDelete, &QPushButton::clicked, this,
                MachineryScreens::Guarded("TfmZandrelQASettings.Delete()", [this] { Delete(); }));
        connect(close, &QPushButton::clicked, this, &QDialog::accept);
        Fill();
        resize(360, 380);
    }

 private:
    // Select is the ID to make current, such as that of a service just added. With 0 or an ID no
    // longer in the list, the first row is taken.
    void Fill(int Select = 0)
    {
        FList->clear();
        FRows = ServiceProducts();
        for (const TServiceProduct &s : FRows) {
            FList->addItem(s.ServiceProd);
            if (s.ServiceProdID == Select)
                FList->setCurrentRow(FList->count() - 1);
        }
        // After clear() the list has no current row, so -1 here means that no ID matched.
        if (FList->currentRow() < 0 && FList->count() > 0)
            FList->setCurrentRow(0);
        FEdit->setEnabled(!FRows.isEmpty());
        FDelete->setEnabled(!FRows.isEmpty());
    }
    // Goes through the replaceable function of QAForms::AskName and not straight to an input
    // dialog.
    bool Ask(QString &Name)
    {
        return QAForms::AskName()(windowTitle(), QStringLiteral("Service / Product Name"), Name);
    }
    // Except is the ID left out of the search, so a service doesn't clash with its own name; 0 is
    // passed for a new one. An empty answer means the name is free; otherwise it is the text to
    // show.
    bool Refused(const QString &Name, int Except)
    {
        const QString taken = ServiceNameTaken(Name, Except);
        if (taken.isEmpty())
            return false;
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"), taken, VekMessage::mkNote,
                                   VekMessage::taCenter);
        return true;
    }
    void Add()
    {
        QString name;
        // Tested in this order so that the check for a taken name, which can show a message, runs
        // only for a name that was confirmed and isn't blank. Trimming is for the test alone: the
        // name is stored as typed.
        if (!Ask(name) || name.trimmed().isEmpty() || Refused(name, 0))
            return;
        Fill(AddServiceProduct(name));
    }
    void Edit()
    {
        // A double-click gets here without the Edit button, so the row is checked here and not
        // left to the button's state.
        const int row = FList->currentRow();
        if (row < 0 || row >= FRows.size())
            return;
        QString name = FRows[row].ServiceProd;
        // An unchanged name ends here without a database write.
        if (!Ask(name) || name.trimmed().isEmpty() || name == FRows[row].ServiceProd ||
            Refused(name, FRows[row].ServiceProdID))
            return;
        RenameServiceProduct(FRows[row].ServiceProdID, name);
        // The ID is passed by value, which matters because Fill replaces FRows while it still
        // needs the ID for the selection.
        Fill(FRows[row].ServiceProdID);
    }
    void Delete()
    {
        const int row = FList->currentRow();
        if (row < 0 || row >= FRows.size())
            return;
        const QString text = QStringLiteral("Are you sure you want to delete %1?\n\nIf you select \"Yes\" then all "
                                            "records containing this Service / Product will be permanently removed.")
                                 .arg(FRows[row].ServiceProd);
        if (VekMessage::AskYesNoNoDefault(windowTitle(), QStringLiteral("Confirmation"), text, VekMessage::mkQuestion,
                                          VekMessage::taCenter) != VekMessage::mrYes)
            return;
        DeleteServiceProduct(FRows[row].ServiceProdID);
        // The deleted ID can't be selected again, so the list returns to its first row.
        Fill();
    }

    QListWidget *FList = nullptr;
    QPushButton *FAdd = nullptr;
    QPushButton *FEdit = nullptr;
    QPushButton *FDelete = nullptr;
    QList<TServiceProduct> FRows;
};

} // namespace

namespace QAForms {

// Returns a reference to one static function object, so a caller can assign another way of asking,
// which then holds for the rest of the run.
TAskName &AskName()
{
    static TAskName ask = [](const QString &Caption, const QString &Prompt, QString &Value) {
        bool ok = false;
        const QString text =
            QInputDialog::getText(QApplication::activeWindow(), Caption, Prompt, QLineEdit::Normal, Value, &ok);
        // Longer input is cut without a message: 45 characters become the first 40. On Cancel,
        // Value keeps what it had.
        if (ok)
            Value = text.left(40);
        return ok;
    };
    return ask;
}

void ShowQualityAssuranceRecords(int Section, int ToolsMask)
{
    // The callers' -1 reads as every bit set: all five items.
    TQA form(OpenedSection(Section, Version::Flags().Horticulture), ToolsMask, Global::MainForm());
    TVekPermission *p = UserCaps::Permissions();
    // Either pointer may be null, so both are tested before Write() is asked.
    if (p && p->Cropping && !p->Cropping->Write())
        Global::MakeFormReadOnly(&form);
    // The error has already been shown by then, so the form is simply not run.
    if (!form.SetFormVariables())
        return;
    form.Grid()->setFocus();
    KeyForms::ShowModal(&form);
}

void ShowServiceProductList(int)
{
    TfmZandrelQASettings form(Global::MainForm());
    KeyForms::ShowModal(&form);
}

} // namespace QAForms
