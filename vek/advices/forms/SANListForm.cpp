/*
 * Shows stock notices in an upper grid with the stock lines of the selected one below, and lets
 * the user sort, filter, print, edit, delete and export them. Prepare must run before the list is
 * shown: it reads the rights, the client mode and the stored filter, then has ApplyFilter set the
 * SQL and RefreshSANList open it. A change of filter or sort needs both steps in that order, while
 * the other actions need the refresh alone. Moving to another row reaches UpdateDetails through
 * the data source. The filter dialog works on a TSANFilter: ShowFilter fills the controls,
 * Validate guards OK and TakeFilter writes the choices back.
 */
#include "vek/advices/forms/SANListForm.h"
#include "platform/rtl/ProgramClock.h"

#include "vek/advices/forms/AdvicesForms.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/advices/SANList.h"
#include "vek/advices/forms/LSSANRecs.h"
#include "vek/backup/KVSExport.h"
#include "vek/backup/KVSStations.h"
#include "vek/exchange/forms/XMLProgress.h"
#include "vek/reports/ReportServices.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListGridFields.h"
#include "vek/livestock/LSData.h"
#include "vek/livestock/LSEditRecs.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSReportHooks.h"
#include "vek/livestock/LSSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFile>
#include <QProgressBar>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// The wording for a notice comes from the company settings and is read again on each call, so
// captions and messages follow what is configured.
QString LongName()
{
    return CompanySettings::LivestockTerms().LSLongSAN;
}

QString ShortName()
{
    return CompanySettings::LivestockTerms().LSShortSAN;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// The list

TSANList::TSANList(QWidget *Parent) : T_KeyForm(Parent)
{
    // Builds widgets and connections but opens no query. Captions that hold the notice's name are
    // left to SetupList, and the button states to UpdateDetails.
    setObjectName(QStringLiteral("SANList"));
    setWindowTitle(QStringLiteral("Livestock Transactions List"));
    auto *main = new QVBoxLayout(this);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(5);
    btnPrint = new QPushButton(QStringLiteral("Print &Preview"), this);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnEdit = new QPushButton(this);
    btnEdit->setObjectName(QStringLiteral("btnEdit"));
    btnDelete = new QPushButton(this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnFilter = new QPushButton(this);
    btnFilter->setObjectName(QStringLiteral("btnFilter"));
    btnExport = new QPushButton(QStringLiteral("E&xport"), this);
    btnExport->setObjectName(QStringLiteral("btnExport"));
    auto *exports = new QMenu(btnExport);
    // Only the export to the livestock information system does anything; the text exports carry no action.
    exports->addAction(QStringLiteral("Export to TXT"))->setObjectName(QStringLiteral("miExportTXT"));
    exports->addAction(QStringLiteral("Export to CSV"))->setObjectName(QStringLiteral("miExportCSV"));
    QAction *kvs = exports->addAction(QStringLiteral("Export to KVS"));
    kvs->setObjectName(QStringLiteral("miExportKVS"));
    btnExport->setMenu(exports);
    connect(kvs, &QAction::triggered, this,
            [this] { AdvicesForms::Guarded(QStringLiteral("ExportSANToXML"), [this] { ExportKVSClick(); }); });
    for (QPushButton *b : {btnPrint, btnEdit, btnDelete, btnFilter, btnExport})
        buttons->addWidget(b);
    buttons->addStretch();
    main->addLayout(buttons);
    grdSANs = new TDBGrid(this);
    grdSANs->setObjectName(QStringLiteral("grdSANs"));
    grdSANs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    main->addWidget(grdSANs, 2);
    grdDetails = new TDBGrid(this);
    grdDetails->setObjectName(QStringLiteral("grdDetails"));
    grdDetails->setEditTriggers(QAbstractItemView::NoEditTriggers);
    main->addWidget(grdDetails, 1);
    auto *bottom = new QHBoxLayout;
    chkDisplayAll = new QCheckBox(this);
    chkDisplayAll->setObjectName(QStringLiteral("chkDisplayAll"));
    bottom->addWidget(chkDisplayAll);
    bottom->addStretch();
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    bottom->addWidget(btnClose);
    main->addLayout(bottom);
    resize(820, 560);

    // The form owns both queries and both data sources; the grids only point to the sources, which
    // is why the destructor detaches them.
    SANS = std::make_unique<TovQuery>();
    SANS->SetDatabaseName(dbUtil::CurrentDataAlias);
    Details = std::make_unique<TovQuery>();
    Details->SetDatabaseName(dbUtil::CurrentDataAlias);
    FSource = std::make_unique<TDataSource>(SANS.get());
    FDetailsSource = std::make_unique<TDataSource>(Details.get());
    grdSANs->SetDataSource(FSource.get());
    grdDetails->SetDataSource(FDetailsSource.get());
    // A null Field means that the record as a whole changed, as on a move to another row, and not
    // a single field. The details are reloaded only then.
    FSource->OnDataChange = [this](TDataSource *, TField *Field) {
        if (!Field)
            AdvicesForms::Guarded(QStringLiteral("UpdateDetails"), [this] { UpdateDetails(); });
    };
    // Cancelled notices grey, closed green, open red.
    grdSANs->OnCalcCellColors = [this](TDBGrid *Grid, TField *, int, bool Highlight, TCellAttributes &A) {
        // Highlighted cells keep their selection colours, and without an open, filled list there
        // is no status to read.
        if (Highlight || !SANS->Active() || SANS->IsEmpty())
            return;
        // The row being painted need not be the current record, so the status is read for the
        // painted row with ValueAt and the record position stays where it is.
        const QString status = SANS->ValueAt(Grid->CellRow(), SANS->FieldByName(QStringLiteral("Status"))).toString();
        if (status == QLatin1String("B"))
            A.FontColor = QColor(Qt::gray);
        else if (status == QLatin1String("C"))
            A.FontColor = QColor(Qt::darkGreen);
        else if (status == QLatin1String("O"))
            A.FontColor = QColor(Qt::red);
    };

    connect(btnPrint, &QPushButton::clicked, this,
            [this] { AdvicesForms::Guarded(QStringLiteral("Print ") + LongName(), [this] { PrintClick(); }); });
    // A double click prints a notice that has its job, while printing is offered.
    connect(grdSANs, &QAbstractItemView::doubleClicked, this, [this] {
        // CurrentInt also gives 0 for a closed or empty list, so this one test covers those cases
        // too.
        if (btnPrint->isEnabled() && CurrentInt("JobNo") > 0)
            AdvicesForms::Guarded(QStringLiteral("Print ") + LongName(), [this] { PrintClick(); });
    });
    connect(btnEdit, &QPushButton::clicked, this,
            [this] { AdvicesForms::Guarded(QStringLiteral("EditSAN"), [this] { EditClick(); }); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteClick(); });
    connect(btnFilter, &QPushButton::clicked, this,
            [this] { AdvicesForms::Guarded(QStringLiteral("FilterClick"), [this] { FilterClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, [this] { close(); });
    connect(chkDisplayAll, &QCheckBox::toggled, this, [this] {
        // The selected number is read before the refresh closes the query, so the cursor can
        // return to that notice if the new list still holds it.
        AdvicesForms::Guarded(QStringLiteral("RefreshSANList"), [this] { RefreshSANList(CurrentInt("SAN No")); });
    });
    connect(grdSANs->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int Column) {
        TField *f = grdSANs->ColumnField(Column);
        if (!f)
            return;
        QMenu menu(this);
        QAction *asc = menu.addAction(QStringLiteral("Sort Ascending"));
        QAction *desc = menu.addAction(QStringLiteral("Sort Descending"));
        menu.addAction(QStringLiteral("No Sort"));
        QAction *chosen = menu.exec(QCursor::pos());
        // Dismissing the menu leaves the sort as it was, unlike No Sort, which takes the column
        // out of it.
        if (!chosen)
            return;
        // The name is copied first because SortDataset closes and reopens the query this field
        // belongs to.
        const QString name = f->FieldName();
        AdvicesForms::Guarded(QStringLiteral("SortDataset"), [&] {
            SortDataset(name, chosen == asc ? 1 : chosen == desc ? -1 : 0);
        });
    });
}

TSANList::~TSANList()
{
    // The data sources are members and are destroyed before the child widgets, which the QWidget
    // base deletes last. Without these calls the grids would still point to destroyed sources.
    grdSANs->SetDataSource(nullptr);
    grdDetails->SetDataSource(nullptr);
}

// Reads an integer field of the selected row, giving 0 when the list is closed or empty or has no
// such field. The callers take that 0 as "nothing selected" and stop.
int TSANList::CurrentInt(const char *Field) const
{
    if (!SANS->Active() || SANS->IsEmpty())
        return 0;
    TField *f = SANS->FindField(QLatin1String(Field));
    return f ? f->AsInteger() : 0;
}

void TSANList::Prepare(int LocateSANNo)
{
    FLocate = LocateSANNo;
    // The mode and the rights are read first, because SetupList, RefreshSANList and UpdateDetails
    // all decide by them.
    ClientCompany = LSSettings::IsQuvoClient();
    Admin = TGlobalPermission::IsAdmin();
    CanWrite = LSEditRecs::LSLivestockWrite();
    SANFilter::ReadUserFilter(Filter, MultiClient::GetUserID());
    // Ticking the box would fire its toggled handler and refresh the list before ApplyFilter has
    // set the SQL, so its signals are held back here.
    chkDisplayAll->blockSignals(true);
    // Outside client-company mode the box is hidden and stays ticked. In that mode it takes the
    // choice that closeEvent saved, with True as the fallback.
    chkDisplayAll->setChecked(!ClientCompany || ConfigFiler::GetConfigBoolean(2, QStringLiteral("ShowAllSANs"), true));
    chkDisplayAll->blockSignals(false);
    SetupList();
    ApplyFilter();
    RefreshSANList(FLocate);
}

void TSANList::SetupList()
{
    const QString s = ShortName();
    setWindowTitle(QStringLiteral("%1 List").arg(LongName()));
    // The ampersand makes the first letter the shortcut key. Without the write right the same
    // button reads View and still opens the notice.
    btnEdit->setText(CanWrite ? QStringLiteral("&") + QStringLiteral("Edit %1 Details").arg(s)
                              : QStringLiteral("&") + QStringLiteral("View %1 details").arg(s));
    btnEdit->setToolTip(QStringLiteral("Edit %1 Details").arg(s));
    btnDelete->setText(QStringLiteral("Delete %1").arg(s));
    btnDelete->setToolTip(QStringLiteral("Delete the selected %1").arg(s));
    // Deleting needs two rights: an administrator to see the button, and the write right for
    // UpdateDetails to enable it.
    btnDelete->setVisible(Admin);
    btnFilter->setText(QStringLiteral("&") + QStringLiteral("Filter %1 List").arg(s));
    btnFilter->setToolTip(QStringLiteral("Filter %1 List").arg(s));
    chkDisplayAll->setText(QStringLiteral("Displa&y all %1's").arg(s));
    chkDisplayAll->setToolTip(QStringLiteral("Show All, or only Unsent, %1's").arg(s) + QStringLiteral("..."));
    chkDisplayAll->setVisible(ClientCompany);
}

// Puts the current filter and sort into the query's SQL and leaves the query closed, so a
// RefreshSANList must follow. A bold filter button tells the user that a condition is in force.
// Since the current row is lost here, callers that want to return to it read its number first.
void TSANList::ApplyFilter()
{
    const QString condition = Filter.GetWhereClause();
    QFont f = btnFilter->font();
    f.setBold(!condition.isEmpty());
    btnFilter->setFont(f);
    SANS->Close();
    SANS->SetSQL(SANList::ListSQL(condition, SANFilter::SortSuffix(Sorted)));
}

// Reopens the query with the SQL already set and tries to place the cursor on SANNo; 0 leaves it
// where opening put it. A JobNo above 0 narrows the search to number and job together. Errors are
// shown here and not passed on, so a caller can't tell that the refresh failed.
void TSANList::RefreshSANList(int SANNo, int JobNo)
{
    try {
        SANS->Close();
        // In client-company mode a notice already sent shows only with Display-all.
        if (ClientCompany && !chkDisplayAll->isChecked()) {
            // An empty EmailDate counts as unsent. The test runs on the fetched records and is not
            // part of the SQL, so toggling the box needs a refresh but no ApplyFilter.
            SANS->OnFilterRecord = [](TDataSet *D, bool &Accept) {
                Accept = D->FieldByName(QStringLiteral("EmailDate"))->IsNull();
            };
            SANS->SetFiltered(true);
        } else {
            SANS->SetFiltered(false);
        }
        SANS->Open();
        // This form opens a query of its own, so the AfterOpen handler kept on the data module's
        // SANS query is called by hand with it. The step is passed over when the module, the query
        // or the handler is absent.
        if (TLSData *data = LSDataModule::GetLSData())
            if (TovQuery *kept = data->Query(QStringLiteral("SANS")); kept && kept->AfterOpen)
                kept->AfterOpen(SANS.get());
        // A width of 0 means that the field keeps the width it has. Station, for example, gets 19
        // in client-company mode and 25 otherwise, while San No is left alone in that mode and
        // gets 8 otherwise.
        const struct {
            const char *Field;
            int ClientCompany, Other;
        } widths[] = {{"Station", 19, 25},
                      {"San No", 0, 8},
                      {"SANDisplayType", 0, 18},
                      {"ConsignedFrom", 19, 22},
                      {"ConsignedTo", 17, 22}};
        for (const auto &w : widths)
            if (TField *f = SANS->FindField(QLatin1String(w.Field)); f && (ClientCompany ? w.ClientCompany : w.Other))
                f->SetDisplayWidth(ClientCompany ? w.ClientCompany : w.Other);
        if (!SANS->IsEmpty() && SANNo > 0) {
            if (JobNo > 0)
                SANS->Locate(QStringLiteral("SAN No;JobNo"), QVariantList{SANNo, JobNo}, {});
            else
                SANS->Locate(QStringLiteral("SAN No"), SANNo, {});
        }
        // The columns are made from the fields, so the widths have to be set before this call.
        Global::SetGridColumnsFromFields(SANS.get(), grdSANs);
        // Called outright, so that the buttons and the lower grid match the final row, and are
        // cleared when the list came back empty.
        UpdateDetails();
    } catch (...) {
        // During Prepare the busy cursor set by DisplaySANList is still on, so it is reset before
        // the message waits for the user.
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("RefreshSANList"));
    }
}

// Brings the buttons and the lower grid in line with the selected row. It runs on a change of
// record and again at the end of a refresh, so it must cope with a closed or empty list.
void TSANList::UpdateDetails()
{
    const bool any = SANS->Active() && !SANS->IsEmpty();
    btnPrint->setEnabled(any);
    btnEdit->setEnabled(any);
    btnDelete->setEnabled(any && CanWrite);
    btnExport->setEnabled(any);
    // Closing comes before the early return, so that the stock of the previous notice doesn't stay
    // in view when no row is left.
    Details->Close();
    if (!any)
        return;
    // The statement depends on the notice's type as well as its number, so it is built anew for
    // each row.
    Details->SetSQL(SANList::StockDetailsSQL(CurrentInt("SANType"), CurrentInt("SAN No"), MultiClient::CurrentClientID,
                                             ClientCompany));
    Details->Open();
    const struct {
        const char *Field, *Title;
    } titles[] = {{"Tally", "No. of Head"},
                  {"MobCode", "Mob Code"},
                  {"Breed", "Breed"},
                  {"Weight", "Avg LW"},
                  {"DressedorLiveWeight", "Dressed/Live"},
                  {"LotNumber", "Lot~Number"}};
    // A title is set only where the query returns that column; a missing one is passed over.
    for (const auto &t : titles)
        if (TField *f = Details->FindField(QLatin1String(t.Field)))
            f->SetDisplayLabel(QLatin1String(t.Title));
    // One of these two columns shows at a time: the lot number in client-company mode, the dressed
    // or live weight otherwise. Visibility and titles must be set before the grid builds its
    // columns from the fields.
    Details->FieldByName(QStringLiteral("DressedorLiveWeight"))->SetVisible(!ClientCompany);
    Details->FieldByName(QStringLiteral("LotNumber"))->SetVisible(ClientCompany);
    Global::SetGridColumnsFromFields(Details.get(), grdDetails);
}

// Sorted holds one entry per column in the order the columns were first chosen, with a leading
// minus for descending. With "Date", "-Status" in it, Status ascending gives "Date", "Status" in
// the same places, and Direction 0 then leaves "Date" alone.
void TSANList::SortDataset(const QString &Column, int Direction)
{
    QString name = Column;
    // Two grid columns sort under another name. The swap comes before the search below, so that a
    // second choice on the same column finds its earlier entry and doesn't add another.
    if (name.compare(QLatin1String("StatusDisplay"), Qt::CaseInsensitive) == 0)
        name = QStringLiteral("Status");
    else if (name.compare(QLatin1String("SANDisplayType"), Qt::CaseInsensitive) == 0)
        name = QStringLiteral("SANTypeDisplay");
    int at = -1;
    for (int i = 0; i < Sorted.size(); ++i)
        if (Sorted[i].compare(name, Qt::CaseInsensitive) == 0 ||
            Sorted[i].compare(QLatin1Char('-') + name, Qt::CaseInsensitive) == 0)
            at = i;
    if (Direction == 0) {
        if (at >= 0)
            Sorted.removeAt(at);
    } else {
        const QString entry = Direction > 0 ? name : QLatin1Char('-') + name;
        // Replacing in place keeps the column's rank among the others when just its direction
        // changes.
        if (at >= 0)
            Sorted[at] = entry;
        else
            Sorted << entry;
    }
    // Read before ApplyFilter closes the query; afterwards CurrentInt would give 0 and the
    // selection would be lost.
    const int san = CurrentInt("SAN No");
    ApplyFilter();
    RefreshSANList(san);
}

void TSANList::EditClick()
{
    // All that is needed from the row is copied before the notice window opens, and a notice
    // without a job is not opened.
    const int san = CurrentInt("SAN No");
    const int job = CurrentInt("JobNo");
    if (san == 0 || job == 0)
        return;
    const TDateTime date = SANS->FieldByName(QStringLiteral("Date"))->AsDateTime();
    const int type = CurrentInt("SANType");
    LSJobServices::LSWizardData().SANID = -1;
    setEnabled(false);
    // The guard enables the list again on each way out, also when an exception leaves the method;
    // otherwise the window would stay dead to the user.
    const auto enable = qScopeGuard([this] { setEnabled(true); });
    // The table is emptied before the notice opens, so that selections from an earlier notice
    // don't carry over.
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM LSMobSelections"));
    LSSANRecs::ShowSANForJob(job, type, date);
    LSJobServices::ReuseCancelledSANForJob(job);
    // Number and job are located together, so the cursor returns to the row that was edited even
    // if the number occurs with another job.
    RefreshSANList(san, job);
}

// Returns True only when the report hook succeeded and the print date was stored. A closed or
// empty list or an unset type raises an exception for the Guarded caller, while a missing or
// failing hook gives a plain False.
bool TSANList::PrintClick()
{
    if (!SANS->Active())
        throw Exception(QStringLiteral("Dataset not set"));
    if (SANS->IsEmpty())
        throw Exception(QStringLiteral("Dataset empty"));
    TField *type = SANS->FindField(QStringLiteral("SANType"));
    if (!type || type->IsNull())
        throw Exception(QStringLiteral("SAN Type value not set"));
    // The report is reached through a hook looked up at run time. While none is registered,
    // printing does nothing.
    const auto &print = Registry::Entry<LSReportHooks::THooks>().PrintSANForJob;
    if (!print)
        return false;
    const int san = CurrentInt("SAN No");
    const int job = CurrentInt("JobNo");
    if (!print(job, type->AsInteger()))
        return false;
    // The date is stored after the hook reports success, so a failed print leaves the notice's
    // print date untouched. DateOf drops the time of day.
    SANList::SetPrintDate(san, job, SysUtils::DateOf(dbUtil::GetCurrentDateTime()));
    RefreshSANList(san);
    return true;
}

void TSANList::DeleteClick()
{
    const int san = CurrentInt("SAN No");
    const int job = CurrentInt("JobNo");
    if (san <= 0)
        return;
    const QString s = ShortName();
    const QString text = QStringLiteral("Are you sure you wish to delete this %1.").arg(s) + QStringLiteral("\n\n") +
                         s + QStringLiteral(" ") + QStringLiteral("Number : %1").arg(san) + QStringLiteral("\n\n") +
                         QStringLiteral("Do you wish to proceed?");
    // No is the default button, and any answer but Yes leaves the notice alone.
    if (VekMessage::AskYesNoCancelNoDefault(LongName(), QStringLiteral("Confirmation"), text, VekMessage::mkQuestion,
                                            VekMessage::taCenter) != VekMessage::mrYes)
        return;
    try {
        SANList::DeleteSAN(san, job);
    } catch (...) {
        // A failed deletion is reported here and the method carries on to the refresh, so the list
        // shows what the database holds either way.
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Delete") + QStringLiteral(" ") + LongName());
    }
    // The notice should be gone by now, so 0 is passed and no row is looked for.
    RefreshSANList(0);
}

void TSANList::ExportKVSClick()
{
    const int san = CurrentInt("SAN No");
    if (san <= 0)
        return;
    // The export runs inside the progress window: it is registered under number 5 and then started
    // by that same number, so the two must agree. The notice number is captured by value and
    // doesn't depend on the selected row while the export runs.
    XMLProgress::RegisterActivity(5, [san](TXMLProgressForm &Form) { SANListForm::ExportSANToXML(san, Form); });
    XMLProgress::RunActivity(5);
    RefreshSANList(san);
}

void TSANList::FilterClick()
{
    // On True the dialog has already changed Filter and stored it for the user. On False Filter is
    // as it was and the list needs no reload.
    if (!SANListForm::ShowSANListFilter(Filter))
        return;
    ApplyFilter();
    RefreshSANList(0);
}

// Shift+1 can arrive as the digit or as the exclamation mark, depending on the keyboard, so both
// keys are accepted. Returning True marks the key as handled and keeps it from the base class.
bool TSANList::FormKeyPress(QKeyEvent *Event)
{
    // Ctrl+Shift+1 shows or hides the delete button for administrators.
    if (Admin && Event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
        (Event->key() == Qt::Key_1 || Event->key() == Qt::Key_Exclam)) {
        // Only the visibility changes; whether the button can be pressed is still decided by
        // UpdateDetails.
        btnDelete->setVisible(!btnDelete->isVisible());
        return true;
    }
    return T_KeyForm::FormKeyPress(Event);
}

void TSANList::closeEvent(QCloseEvent *Event)
{
    // Outside client-company mode the box was ticked by Prepare and not by the user, so saving it
    // there would overwrite a real choice.
    if (ClientCompany)
        ConfigFiler::SetConfigBoolean(2, QStringLiteral("ShowAllSANs"), chkDisplayAll->isChecked());
    // The query is closed before its filter is taken off, so the change doesn't act on an open
    // list.
    SANS->Close();
    SANS->SetFiltered(false);
    SANS->OnFilterRecord = nullptr;
    T_KeyForm::closeEvent(Event);
}

// ---------------------------------------------------------------------------------------------------------------
// The filter dialog

TSANListFilterForm::TSANListFilterForm(QWidget *Parent) : T_KeyDlgForm(Parent)
{
    // Lays out one row for each condition, with a tick box on the left and its entry on the right.
    // The connections further down keep each pair in step, so that TakeFilter can go by the boxes.
    setObjectName(QStringLiteral("SANListFilterForm"));
    const QString s = ShortName();
    setWindowTitle(QStringLiteral("Filter %1 List").arg(LongName()));
    auto *grid = new QGridLayout(this);
    auto *title = new QLabel(QStringLiteral("Filter %1 List").arg(s), this);
    grid->addWidget(title, 0, 0, 1, 2);
    auto box = [this](const char *Name, const QString &Text) {
        auto *b = new QCheckBox(Text, this);
        b->setObjectName(QLatin1String(Name));
        return b;
    };
    cbStation = box("cbStation", QStringLiteral("Station: "));
    cbType = box("cbType", QStringLiteral("%1 Type").arg(s) + QStringLiteral(":"));
    cbStatus = box("cbStatus", QStringLiteral("Status:"));
    cbDate = box("cbDate", QStringLiteral("%1 Date").arg(s) + QStringLiteral(":"));
    cbNumber = box("cbNumber", QStringLiteral("%1 Number").arg(s) + QStringLiteral(":"));
    cbFrom = box("cbFrom", QStringLiteral("Consigned From or Herd:"));
    cbTo = box("cbTo", QStringLiteral("Consigned To or Herd:"));
    lbStations = new QListWidget(this);
    lbStations->setObjectName(QStringLiteral("lbStations"));
    lbTypes = new QListWidget(this);
    lbTypes->setObjectName(QStringLiteral("lbTypes"));
    for (QListWidget *l : {lbStations, lbTypes})
        l->setMaximumHeight(90);
    auto *statuses = new QHBoxLayout;
    chkOpen = box("chkOpen", QStringLiteral("Open"));
    chkClosed = box("chkClosed", QStringLiteral("Closed"));
    chkCancelled = box("chkCancelled", QStringLiteral("Cancelled"));
    for (QCheckBox *c : {chkOpen, chkClosed, chkCancelled})
        statuses->addWidget(c);
    auto *dates = new QHBoxLayout;
    dtFrom = new QDateEdit(SysUtils::TodayDate(), this);
    dtFrom->setObjectName(QStringLiteral("dtFrom"));
    dtTo = new QDateEdit(SysUtils::TodayDate(), this);
    dtTo->setObjectName(QStringLiteral("dtTo"));
    dates->addWidget(dtFrom);
    dates->addWidget(new QLabel(QStringLiteral("to"), this));
    dates->addWidget(dtTo);
    edNumber = new QLineEdit(this);
    edNumber->setObjectName(QStringLiteral("edNumber"));
    edFrom = new QLineEdit(this);
    edFrom->setObjectName(QStringLiteral("edFrom"));
    edTo = new QLineEdit(this);
    edTo->setObjectName(QStringLiteral("edTo"));
    int row = 1;
    grid->addWidget(cbStation, row, 0);
    grid->addWidget(lbStations, row++, 1);
    grid->addWidget(cbType, row, 0);
    grid->addWidget(lbTypes, row++, 1);
    grid->addWidget(cbStatus, row, 0);
    grid->addLayout(statuses, row++, 1);
    grid->addWidget(cbDate, row, 0);
    grid->addLayout(dates, row++, 1);
    grid->addWidget(cbNumber, row, 0);
    grid->addWidget(edNumber, row++, 1);
    grid->addWidget(cbFrom, row, 0);
    grid->addWidget(edFrom, row++, 1);
    grid->addWidget(cbTo, row, 0);
    grid->addWidget(edTo, row++, 1);
    btnClear = new QPushButton(QStringLiteral("Clear Filter"), this);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    grid->addWidget(btnClear, row++, 0);
    grid->setRowMinimumHeight(row, 40);
    resize(520, 520);

    // The stations offered are those linked to the current user. The filter works with the ID,
    // kept as the item's user data, and the name serves for display.
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT ChildName, [ID] FROM ClientBudget INNER JOIN UserClients ON ClientBudget.[ID] = "
                       "UserClients.ClientID WHERE UserClients.UserID = :u"),
        {{QStringLiteral("u"), MultiClient::GetUserID()}});
    // Both lists are filled before their itemChanged signals are connected, since setting the
    // check state of a new item would otherwise tick the row's box.
    for (q->First(); !q->Eof(); q->Next()) {
        auto *item = new QListWidgetItem(q->Field(0)->AsString(), lbStations);
        item->setData(Qt::UserRole, q->Field(1)->AsInteger());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    const bool quvo = LSSettings::IsQuvoClient();
    // The rows don't follow the order of the codes: 7 stands before 6, and 11 follows directly
    // after. The code must therefore be read from the item's user data and not worked out from its
    // position.
    const std::pair<QString, int> types[] = {
        {QStringLiteral("External Sale"), 0},
        {QStringLiteral("External Purchase"), 1},
        {quvo ? QStringLiteral("Group Transfer In") : QStringLiteral("Transfers In"), 2},
        {quvo ? QStringLiteral("Group Transfer") : QStringLiteral("Transfers Out"), 3},
        {QStringLiteral("Agistments In"), 4},
        {QStringLiteral("Agistments Out"), 5},
        {QStringLiteral("Agistments Away"), 7},
        {QStringLiteral("Agistment Returns"), 6},
        {QStringLiteral("Stock Adjustment"), 11}};
    for (const auto &[text, code] : types) {
        auto *item = new QListWidgetItem(text, lbTypes);
        item->setData(Qt::UserRole, code);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Choosing in a row ticks its box; unticking a box clears its row.
    connect(lbStations, &QListWidget::itemChanged, this, [this] { cbStation->setChecked(true); });
    connect(lbTypes, &QListWidget::itemChanged, this, [this] { cbType->setChecked(true); });
    for (QCheckBox *c : {chkOpen, chkClosed, chkCancelled})
        connect(c, &QCheckBox::toggled, this, [this] {
            // This box follows its three choices both ways, so unticking the last one unticks it
            // as well. The two list boxes stay ticked when their last item is unticked, and
            // Validate then refuses the empty choice.
            cbStatus->setChecked(chkOpen->isChecked() || chkClosed->isChecked() || chkCancelled->isChecked());
        });
    connect(dtFrom, &QDateEdit::dateChanged, this, [this] { cbDate->setChecked(true); });
    connect(dtTo, &QDateEdit::dateChanged, this, [this] { cbDate->setChecked(true); });
    // textEdited is sent for the user's typing and not for setText or clear, so filling or
    // clearing an edit from code doesn't tick its box.
    connect(edNumber, &QLineEdit::textEdited, this, [this] { cbNumber->setChecked(true); });
    connect(edFrom, &QLineEdit::textEdited, this, [this] { cbFrom->setChecked(true); });
    connect(edTo, &QLineEdit::textEdited, this, [this] { cbTo->setChecked(true); });
    auto clearList = [](QListWidget *L) {
        for (int i = 0; i < L->count(); ++i)
            L->item(i)->setCheckState(Qt::Unchecked);
    };
    connect(cbStation, &QCheckBox::toggled, this, [this, clearList](bool On) {
        if (!On) {
            // Without the blocker, each item unticked here would send itemChanged and tick the box
            // again.
            const QSignalBlocker b(lbStations);
            clearList(lbStations);
        }
    });
    connect(cbType, &QCheckBox::toggled, this, [this, clearList](bool On) {
        if (!On) {
            const QSignalBlocker b(lbTypes);
            clearList(lbTypes);
        }
    });
    connect(cbStatus, &QCheckBox::toggled, this, [this](bool On) {
        if (!On)
            for (QCheckBox *c : {chkOpen, chkClosed, chkCancelled}) {
                // Unblocked, clearing the first of several ticked choices would run the handler
                // above, which would tick cbStatus again because of those still set.
                const QSignalBlocker b(c);
                c->setChecked(false);
            }
    });
    connect(cbDate, &QCheckBox::toggled, this, [this](bool On) {
        if (!On) {
            // Setting a date sends dateChanged, which would tick the box again, so both edits are
            // silenced while they go back to today.
            const QSignalBlocker a(dtFrom), b(dtTo);
            dtFrom->setDate(SysUtils::TodayDate());
            dtTo->setDate(SysUtils::TodayDate());
        }
    });
    for (auto [box, edit] : {std::pair{cbNumber, edNumber}, std::pair{cbFrom, edFrom}, std::pair{cbTo, edTo}})
        connect(box, &QCheckBox::toggled, this, [edit = edit](bool On) {
            if (!On)
                edit->clear();
        });
    connect(btnClear, &QPushButton::clicked, this, [this] {
        // Unticking is enough, because the toggled handlers above clear the rows. The caller's
        // filter doesn't change until the dialog is accepted with OK.
        for (QCheckBox *c : {cbStation, cbType, cbStatus, cbDate, cbNumber, cbFrom, cbTo})
            c->setChecked(false);
    });
    // The connections OK already has are dropped first, so that a click can't close the dialog
    // without passing Validate.
    disconnect(btOK(), &QPushButton::clicked, nullptr, nullptr);
    connect(btOK(), &QPushButton::clicked, this, [this] {
        const QString refused = Validate();
        if (refused.isEmpty()) {
            // ShowSANListFilter takes 1 as acceptance and any other result as cancelled.
            done(1);
            return;
        }
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Data Entry Error"), refused, VekMessage::mkError,
                                   VekMessage::taCenter);
    });
}

// Meant for a newly built dialog: it ticks the list items the filter names but doesn't untick any
// that were ticked before.
void TSANListFilterForm::ShowFilter(const TSANFilter &F)
{
    auto tick = [](QListWidget *L, const QString &Ids, QCheckBox *Box) {
        bool any = false;
        // The text is split just as TakeFilter joins it, and whole entries are compared. "3, 11"
        // ticks the types with codes 3 and 11 but not the one with code 1.
        const QStringList ids = Ids.split(QStringLiteral(", "), Qt::SkipEmptyParts);
        // The box is set from what was found, not through itemChanged. IDs that are no longer
        // offered therefore leave it unticked.
        const QSignalBlocker b(L);
        for (int i = 0; i < L->count(); ++i)
            if (ids.contains(QString::number(L->item(i)->data(Qt::UserRole).toInt()))) {
                L->item(i)->setCheckState(Qt::Checked);
                any = true;
            }
        Box->setChecked(any);
    };
    tick(lbStations, F.FarmName, cbStation);
    tick(lbTypes, F.SANType, cbType);
    // The filter keeps each status letter in its quotes, so the search includes them. cbStatus
    // isn't set here, because the toggled handler of these three does it.
    chkOpen->setChecked(F.Status.contains(QLatin1String("'O'")));
    chkClosed->setChecked(F.Status.contains(QLatin1String("'C'")));
    chkCancelled->setChecked(F.Status.contains(QLatin1String("'B'")));
    // A FromDate of 0 means no date condition; both edits then keep the date of today given at
    // construction.
    if (F.FromDate > 0) {
        dtFrom->setDate(SysUtils::DateTimeToQDate(F.FromDate));
        dtTo->setDate(SysUtils::DateTimeToQDate(F.ToDate));
    }
    cbDate->setChecked(F.FromDate > 0);
    // The mark for no number is -1, so 0 would still count as a number to filter by.
    if (F.SANNo != -1)
        edNumber->setText(QString::number(F.SANNo));
    cbNumber->setChecked(F.SANNo != -1);
    edFrom->setText(F.ConsignedFrom);
    cbFrom->setChecked(!F.ConsignedFrom.isEmpty());
    edTo->setText(F.ConsignedTo);
    cbTo->setChecked(!F.ConsignedTo.isEmpty());
}

// Returns the message for the first row that is ticked but not filled in, or an empty string when
// the entries can be taken. Rows with an unticked box are not held against the user.
QString TSANListFilterForm::Validate() const
{
    auto none = [](const QListWidget *L) {
        for (int i = 0; i < L->count(); ++i)
            if (L->item(i)->checkState() == Qt::Checked)
                return false;
        return true;
    };
    if (cbStation->isChecked() && none(lbStations))
        return QStringLiteral("Please Select a Farm to Filter By");
    if (cbType->isChecked() && none(lbTypes))
        return QStringLiteral("Please Select a SAN Type to Filter By");
    if (cbStatus->isChecked() && !chkOpen->isChecked() && !chkClosed->isChecked() && !chkCancelled->isChecked())
        return QStringLiteral("Please Select a Status to Filter By");
    bool number = false;
    // The flag stays False for empty text, for letters and for a value too large for an int.
    // TakeFilter converts the same trimmed text without a test of its own and relies on this one.
    edNumber->text().trimmed().toInt(&number);
    if (cbNumber->isChecked() && !number)
        return QStringLiteral("Please Select a SAN Number to Filter By");
    if (cbFrom->isChecked() && edFrom->text().isEmpty())
        return QStringLiteral("Please Select a Consigned From or Herd to Filter By");
    if (cbTo->isChecked() && edTo->text().isEmpty())
        return QStringLiteral("Please Select a Consigned To or Herd to Filter By");
    return QString();
}

// To be called after Validate has accepted the entries. The filter is reset first, so the dates
// keep their default values when the date box is unticked.
void TSANListFilterForm::TakeFilter(TSANFilter &F) const
{
    F = TSANFilter();
    // Joins the codes in the order of the rows, not by value: Group Transfer, Agistments Away and
    // Agistment Returns together give "3, 7, 6".
    auto ticked = [](const QListWidget *L) {
        QStringList ids;
        for (int i = 0; i < L->count(); ++i)
            if (L->item(i)->checkState() == Qt::Checked)
                ids << QString::number(L->item(i)->data(Qt::UserRole).toInt());
        return ids.join(QStringLiteral(", "));
    };
    F.FarmName = cbStation->isChecked() ? ticked(lbStations) : QString();
    F.SANType = cbType->isChecked() ? ticked(lbTypes) : QString();
    // cbStatus needs no test here, since unticking it clears the three choices. Open and Cancelled
    // together give 'O', 'B', with the quotes that ShowFilter looks for.
    QStringList status;
    if (chkOpen->isChecked())
        status << QStringLiteral("'O'");
    if (chkClosed->isChecked())
        status << QStringLiteral("'C'");
    if (chkCancelled->isChecked())
        status << QStringLiteral("'B'");
    F.Status = status.join(QStringLiteral(", "));
    if (cbDate->isChecked()) {
        F.FromDate = SysUtils::QDateToDateTime(dtFrom->date());
        F.ToDate = SysUtils::QDateToDateTime(dtTo->date());
    }
    F.SANNo = cbNumber->isChecked() ? edNumber->text().trimmed().toInt() : -1;
    F.ConsignedFrom = cbFrom->isChecked() ? edFrom->text() : QString();
    F.ConsignedTo = cbTo->isChecked() ? edTo->text() : QString();
}

namespace SANListForm {

void ExportSANToXML(int SANID, TXMLProgressForm &Form)
{
    Form.paCaption->setText(QStringLiteral("Data Export"));
    // Each callback from the writer moves the bar on by one of four steps. QProgressBar ignores a
    // value outside its range, so further calls would leave it full.
    Form.pgBar->setRange(0, 4);
    Form.pgBar->setValue(0);
    // The guard below keeps its own copy of the name. It removes the file when the function is
    // left, so the mail call has to be finished with the file by the time it returns.
    const QString file = Form.FileName;
    // Whatever happens, the file does not stay behind.
    const auto remove = qScopeGuard([file] { QFile::remove(file); });
    KVSExport::WriteSANFile(SANID, file, [&Form] { Form.pgBar->setValue(Form.pgBar->value() + 1); });
    QString recipient;
    ReportServices::SendEmailWithAttachments(
        {file},
        QStringLiteral("Stock Advice Notice ") + QString::number(SANID) + QStringLiteral(" - ") +
            KVSStations::GetCurrentStationName() + QStringLiteral(" ") +
            SysUtils::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), SysUtils::Now()),
        false, false, recipient);
}

void DisplaySANList(int LocateSANNo)
{
    // Without a base statement there is nothing to list, and the window isn't opened.
    if (SANList::BaseSQL().isEmpty())
        return;
    Global::BeginBusyCursor();
    TSANList form(QApplication::activeWindow());
    form.Prepare(LocateSANNo);
    // The busy cursor covers the loading and has to end before exec, which holds this function
    // until the user closes the list.
    Global::EndBusyCursor();
    form.exec();
}

bool ShowSANListFilter(TSANFilter &Filter)
{
    TSANListFilterForm form(QApplication::activeWindow());
    form.ShowFilter(Filter);
    if (form.exec() != 1)
        return false;
    // Filter is written and stored only after acceptance, so cancelling leaves both the caller's
    // filter and the saved one as they were. The next Prepare for this user reads the stored
    // filter back.
    form.TakeFilter(Filter);
    SANFilter::StoreUserFilter(Filter, MultiClient::GetUserID());
    return true;
}

} // namespace SANListForm
