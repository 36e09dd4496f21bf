/*
 * Asks for report options in modal dialogs, turns them into SQL and shows the result as a printed
 * listing or a graph. The dialogs share a base with a heading, a body for derived classes to fill
 * and a date panel. Each Show function first calls an Ask function and stops when it returns
 * false. The listings then build their query text, open it, and preview it only if it holds rows.
 * The graph window keeps its last selection, so the user can choose other data while it is open.
 */
#include "vek/shell/GPDiaryReportForms.h"

#include "vek/base/widgets/CloseGuard.h"
#include "lib/ovcont/DatePanel.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalSystem.h"
#include "vek/db/widgets/FormLayout.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/forms/DateRangeDlg.h"
#include "vek/shell/GPDiaryReports.h"
#include "vek/base/VekMessage.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// The values are copied out before the guard releases the query with ClearSQL. The guard also runs
// when reading a field raises, so the query is released on that path too.
QStringList Names(const QString &SQL, const QString &Field)
{
    QStringList values;
    TovQuery *q = dbUtil::FetchSQL(SQL);
    const auto clear = qScopeGuard([] { dbUtil::ClearSQL(); });
    for (q->First(); !q->Eof(); q->Next())
        values << q->FieldByName(Field)->AsString();
    return values;
}

// Makes the inside of an SQL IN list: two names become two quoted values with a comma between
// them. An empty list gives an empty string and so an invalid "in ()"; callers must rule that out,
// the numeric dialog by disabling OK and the reminders report by testing its labels.
QString QuotedList(const QStringList &Names)
{
    QStringList quoted;
    for (const QString &name : Names)
        quoted << dbUtil::QuoteSQLString(name);
    return quoted.join(QLatin1Char(','));
}

const QString NoRecords = QStringLiteral("There were no records found using your Report Options.\n\n"
                                         "Please adjust your Report Options and try again.");

// Takes the same left edge and width as Column, so a heading and its data line up when both are
// given the same numbers. Automatic sizing is off because right-justified text needs a box of
// fixed width.
TQRLabel *HeadLabel(TQRCustomBand *Band, const QString &Name, const QString &Caption, int Left, int Width)
{
    auto *l = new TQRLabel(Band, Name);
    l->SetBounds(Left, 3, Width, 17);
    l->SetAutoSize(false);
    l->SetCaption(Caption);
    return l;
}

TQRDBText *Column(TQRCustomBand *Band, const QString &Name, const QString &Field, int Left, int Width)
{
    auto *t = new TQRDBText(Band, Name);
    t->SetBounds(Left, 1, Width, 15);
    t->SetAutoSize(false);
    t->SetDataField(Field);
    return t;
}

} // namespace

// ---- Option dialogs

TGPDOptionsForm::TGPDOptionsForm(const QString &Title, int HelpContext, QWidget *Parent) : T_KeyDlgForm(Parent)
{
    setWindowTitle(QStringLiteral("Diary"));
    SetHelpContext(HelpContext);
    auto *content = new QWidget(this);
    auto *layout = new QVBoxLayout(content);
    FHeading = new QLabel(Title, content);
    QFont bold = FHeading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    FHeading->setFont(bold);
    layout->addWidget(FHeading);
    // Left empty here for derived classes to fill through Body(). Its stretch of 1 gives it the
    // spare height, while the period box keeps its own size.
    FBody = new QVBoxLayout;
    layout->addLayout(FBody, 1);
    auto *period = new QGroupBox(QStringLiteral("In the following period :"), content);
    auto *periodLayout = new QVBoxLayout(period);
    FDatePanel = new TDatePanel(period);
    FDatePanel->setMinimumHeight(120);
    Global::FillDateRangeSelections(FDatePanel);
    periodLayout->addWidget(FDatePanel);
    layout->addWidget(period);
    // The button bar sits at the bottom of the dialog base; the content fills the rest.
    content->setGeometry(0, 0, 440, 446);
    // Matches the geometry above: 480 less the 34 that resizeEvent keeps for the button bar is
    // 446.
    resize(440, 480);
    // resizeEvent uses this pointer, so it must be set before the dialog is first shown.
    FContent = content;
}

void TGPDOptionsForm::resizeEvent(QResizeEvent *Event)
{
    T_KeyDlgForm::resizeEvent(Event);
    FContent->setGeometry(0, 0, width(), height() - 34);
}

TGPDTickListForm::TGPDTickListForm(const QString &Title, int HelpContext, const QString &BoxCaption,
                                   const QStringList &Names, bool NeedOneTicked, QWidget *Parent)
    : TGPDOptionsForm(Title, HelpContext, Parent), FNeedOne(NeedOneTicked)
{
    // The box starts as a child of the dialog; adding it to the body layout below makes it a child
    // of the content widget, so it moves and resizes with the rest.
    auto *box = new QGroupBox(BoxCaption, this);
    auto *boxLayout = new QVBoxLayout(box);
    FList = new QListWidget(box);
    FList->setObjectName(QStringLiteral("lbNames"));
    for (const QString &name : Names) {
        auto *item = new QListWidgetItem(name, FList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    boxLayout->addWidget(FList);
    Body()->addWidget(box);
    // Connected after the list is filled, so the rows added above do not each trigger the check.
    // The direct call then sets the state of OK for a list with nothing ticked.
    connect(FList, &QListWidget::itemChanged, this, [this] { UpdateOK(); });
    UpdateOK();
}

QStringList TGPDTickListForm::Ticked() const
{
    QStringList names;
    for (int i = 0; i < FList->count(); ++i)
        if (FList->item(i)->checkState() == Qt::Checked)
            names << FList->item(i)->text();
    return names;
}

// Sets each row both ways, so an empty list unticks them all. Names that are no longer in the list
// are ignored, and the comparison is case-sensitive. Each change of state reaches UpdateOK through
// itemChanged.
void TGPDTickListForm::SetTicked(const QStringList &Names)
{
    for (int i = 0; i < FList->count(); ++i)
        FList->item(i)->setCheckState(Names.contains(FList->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
}

void TGPDTickListForm::UpdateOK()
{
    // When no tick is required, the button is left alone and OK can return an empty selection.
    if (FNeedOne)
        btOK()->setEnabled(!Ticked().isEmpty());
}

TGPDReportInfoForm::TGPDReportInfoForm(QWidget *Parent)
    : TGPDOptionsForm(QStringLiteral("Diary keyword search "), 12012, Parent)
{
    Body()->addWidget(new QLabel(QStringLiteral("Search the diary notes for the following :"), this));
    // The hint is the real text of the edit, not a placeholder. showEvent therefore selects it,
    // and the first character typed replaces it.
    FEdit = new QLineEdit(QStringLiteral("<<Enter Search Word(s) Here>>"), this);
    FEdit->setObjectName(QStringLiteral("edSearch"));
    CloseGuard::NotInput(FEdit);
    Body()->addWidget(FEdit);
    Body()->addStretch();
}

void TGPDReportInfoForm::showEvent(QShowEvent *Event)
{
    TGPDOptionsForm::showEvent(Event);
    FEdit->setFocus();
    FEdit->selectAll();
}

namespace GPDiaryReportForms {

void PlainListing(T_StdListingForm &Form)
{
    // Both listings call this first in their constructors. The query is opened read-only, and the
    // group, footer and summary bands are switched off because the listings place their controls
    // only in ColHead and Details.
    Form.Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Form.Qry->SetRequestLive(false);
    Form.DisableBusinessUnitGroup();
    for (TQRCustomBand *band : std::initializer_list<TQRCustomBand *>{Form.PdkGroup, Form.QRGroup2, Form.PdkFooter,
                                                                      Form.Footer, Form.Summary})
        band->SetEnabled(false);
}

QStringList NumericTypeNames()
{
    return Names(QStringLiteral("Select NumericTag, URI from NumericTags"), QStringLiteral("NumericTag"));
}

QStringList ReminderLabelNames()
{
    return Names(QStringLiteral("Select * from RemTags"), QStringLiteral("ReminderTag"));
}

namespace {

// The result is always true, so the Ask functions can return it directly as their own "OK was
// pressed". Failure shows itself as an exception instead.
bool ReadDates(TGPDOptionsForm &Form, TDateTime &FromDate, TDateTime &ToDate)
{
    // Dates that do not form dates raise here, for the caller.
    FromDate = Form.DatePanel()->FromDate();
    // FromDate has already been overwritten when this raises, so a caller that catches the
    // exception must not count on its old dates.
    ToDate = Form.DatePanel()->ToDate();
    return true;
}

} // namespace

bool AskNumericDataOptions(QStringList &Types, TDateTime &FromDate, TDateTime &ToDate)
{
    TGPDTickListForm form(QStringLiteral("Select Numeric Data Types"), 14014, QString(), NumericTypeNames(), true);
    form.setObjectName(QStringLiteral("GPDReportInfoN"));
    // Types works in both directions: the names passed in are ticked at the start, and OK replaces
    // them with the new selection. Cancel leaves Types and both dates untouched.
    form.SetTicked(Types);
    if (KeyForms::ShowModal(&form) != 1)
        return false;
    Types = form.Ticked();
    return ReadDates(form, FromDate, ToDate);
}

bool AskReminderReportOptions(QStringList &Labels, TDateTime &FromDate, TDateTime &ToDate)
{
    TGPDTickListForm form(QStringLiteral("Select Diary Reminders"), 0,
                          QStringLiteral("Search the diary for the following reminders:"), ReminderLabelNames(), false);
    form.setObjectName(QStringLiteral("GPD_ReportInfoB"));
    if (KeyForms::ShowModal(&form) != 1)
        return false;
    // The ticked labels are appended to what the caller passed, so an empty list must be passed to
    // get just this selection. Nothing is ticked beforehand, and OK is possible with no label
    // ticked.
    Labels << form.Ticked();
    return ReadDates(form, FromDate, ToDate);
}

bool AskDiarySearch(QString &Text, TDateTime &FromDate, TDateTime &ToDate)
{
    TGPDReportInfoForm form;
    form.setObjectName(QStringLiteral("GPDReportInfoForm"));
    if (KeyForms::ShowModal(&form) != 1)
        return false;
    Text = form.SearchText()->text();
    return ReadDates(form, FromDate, ToDate);
}

bool AskDateRange(TDateTime &FromDate, TDateTime &ToDate)
{
    return DateRangeDlg::AskDateRange(FromDate, ToDate);
}

QString NumericDataSQL(const QStringList &Types, TDateTime FromDate, TDateTime ToDate)
{
    // Types must not be empty. Both limits are inclusive, so equal dates select that one day. The
    // closing bracket of the IN list separates it from the AND that follows without a blank.
    return QStringLiteral("SELECT NumericData.ClientID, NumericData.TheDate, NumericData.DataType, "
                          "NumericData.DataValue FROM NumericData ") +
           QStringLiteral(" Where  NumericData.DataType in (") + QuotedList(Types) + QStringLiteral(")") +
           QStringLiteral("AND (NumericData.TheDate >= ") + dbUtil::DateToSQL(FromDate) +
           QStringLiteral(") AND (NumericData.TheDate <= ") + dbUtil::DateToSQL(ToDate) + QStringLiteral(") ") +
           QStringLiteral("ORDER BY TheDate");
}

QString ReminderDatesSQL(int ClientID, const QStringList &Labels, TDateTime FromDate, TDateTime ToDate)
{
    // The LEFT JOIN keeps reminders that have no global counterpart; their Notes are NULL, so
    // their own text is shown. With a counterpart that has notes, the notes are shown instead. The
    // label filter still tests the reminder's own text, so a printed line can differ from the
    // labels that were ticked.
    return QStringLiteral("SELECT RemindersSet.ClientID, RemindersSet.TheDate, IIF(GlobalReminders.Notes IS NULL, "
                          "RemindersSet.Reminder, GlobalReminders.Notes) AS Reminder FROM RemindersSet   LEFT JOIN "
                          "GlobalReminders ON RemindersSet.ReminderID = GlobalReminders.ReminderID ") +
           QStringLiteral(" Where  RemindersSet.ClientID=") + QString::number(ClientID) +
           QStringLiteral(" and RemindersSet.Reminder in (") + QuotedList(Labels) + QStringLiteral(")") +
           QStringLiteral(" AND (RemindersSet.TheDate >= ") + dbUtil::DateToSQL(FromDate) +
           QStringLiteral(") AND (RemindersSet.TheDate <= ") + dbUtil::DateToSQL(ToDate) + QStringLiteral(") ") +
           QStringLiteral("ORDER BY RemindersSet.TheDate");
}

void ShowNumericDataReport()
{
    QStringList types;
    TDateTime from = 0, to = 0;
    if (!AskNumericDataOptions(types, from, to))
        return;
    auto form = T_StdListingForm::Create<TNumericDataRepForm>();
    form->QRTitle->SetCaption(QStringLiteral("Diary Numeric Data Values Report"));
    form->Qry->SetSQL(NumericDataSQL(types, from, to));
    {
        // The inner block ends the busy cursor before a message or the preview appears, and the
        // guard ends it even if opening raises.
        Global::BeginBusyCursor();
        const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
        dbUtil::SafeOpenDataset(form->Qry);
    }
    // An inactive query has no result to test or print, so this check must come before IsEmpty.
    if (!form->Qry->Active())
        return;
    if (form->Qry->IsEmpty()) {
        VekMessage::ShowMessageBox(form->Caption(), QStringLiteral("Please Note"), NoRecords, VekMessage::mkNote,
                                   VekMessage::taCenter);
        return;
    }
    form->QR.Preview();
}

void ShowReminderDatesReport()
{
    QStringList labels;
    TDateTime from = 0, to = 0;
    // The dialog accepts OK without a tick, so an empty selection is treated like Cancel here,
    // before it can reach the IN list.
    if (!AskReminderReportOptions(labels, from, to) || labels.isEmpty())
        return;
    auto form = T_StdListingForm::Create<Tqrep_ReminderDates>();
    form->QRTitle->SetCaption(QStringLiteral("Diary reminders report"));
    form->Qry->SetSQL(ReminderDatesSQL(MultiClient::CurrentClientID, labels, from, to));
    dbUtil::SafeOpenDataset(form->Qry);
    if (!form->Qry->Active())
        return;
    if (form->Qry->IsEmpty()) {
        AppHooks::ShowMessage(QStringLiteral("No items where found"));
        return;
    }
    form->QR.Preview();
}

void ShowNumericDataGraph()
{
    TGPDGraph graph;
    // The options are asked before the window is shown, so Cancel means that no empty graph
    // appears.
    if (!graph.SelectData())
        return;
    KeyForms::ShowModal(&graph);
}

} // namespace GPDiaryReportForms

// ---- Listings

TNumericDataRepForm::TNumericDataRepForm()
    : T_StdListingForm(QStringLiteral("Dates with Data Values : General Purpose Diary Report"))
{
    GPDiaryReportForms::PlainListing(*this);
    // Headings and data share the same columns: date 0 to 100, type 110 to 360, value 370 to 490,
    // with gaps of 10. A change to one must be made in the matching Column call too.
    HeadLabel(ColHead, QStringLiteral("lblDate"), QStringLiteral("Date"), 0, 100);
    HeadLabel(ColHead, QStringLiteral("lblType"), QStringLiteral("Data Type"), 110, 250);
    HeadLabel(ColHead, QStringLiteral("lblValue"), QStringLiteral("Data Value"), 370, 120)->SetAlignment(taRightJustify);
    Column(Details, QStringLiteral("txtDate"), QStringLiteral("TheDate"), 0, 100);
    Column(Details, QStringLiteral("txtType"), QStringLiteral("DataType"), 110, 250);
    auto *value = Column(Details, QStringLiteral("txtValue"), QStringLiteral("DataValue"), 370, 120);
    value->SetAlignment(taRightJustify);
    value->SetMask(QStringLiteral("#########.###"));
}

Tqrep_ReminderDates::Tqrep_ReminderDates() : T_StdListingForm(QStringLiteral("Dates with Reminders"))
{
    GPDiaryReportForms::PlainListing(*this);
    HeadLabel(ColHead, QStringLiteral("lblDate"), QStringLiteral("Date"), 0, 100);
    HeadLabel(ColHead, QStringLiteral("lblText"), QStringLiteral("Text "), 110, 300);
    Column(Details, QStringLiteral("txtDate"), QStringLiteral("TheDate"), 0, 100);
    // The text starts at 110, so taking 115 from the band width leaves 5 free at the right edge: a
    // band of 700 gives a text 585 wide that ends at 695. Long reminders wrap, and automatic
    // stretching gives them the extra height.
    auto *text = Column(Details, QStringLiteral("txtReminder"), QStringLiteral("Reminder"), 110, Details->Width() - 115);
    text->SetWordWrap(true);
    text->SetAutoStretch(true);
}

// ---- Graph

TGPDGraph::TGPDGraph(QWidget *Parent) : TGraphForm(Parent)
{
    setObjectName(QStringLiteral("GPDGraph"));
    setWindowTitle(QStringLiteral("Numeric data graphs - General Purpose Diary"));
    SetHelpContext(12017);
    auto *select = new QPushButton(QStringLiteral("Select data..."), Panel2);
    select->setObjectName(QStringLiteral("btnSelect"));
    // The cast relies on Panel2 having a horizontal box layout; with another layout type the call
    // would be undefined. Index 0 puts the button before the ones already there.
    static_cast<QHBoxLayout *>(Panel2->layout())->insertWidget(0, select);
    // SelectData can raise on unusable dates, and an exception must not travel through Qt's signal
    // handling, so the call goes through Guarded.
    connect(select, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { SelectData(); }); });
}

TGPDGraph::~TGPDGraph() = default;

bool TGPDGraph::SelectData()
{
    // FTypes keeps the last selection, so reopening the dialog shows it ticked. After Cancel the
    // chart, types and dates stay as they were, but Selected becomes false even if an earlier
    // selection is still drawn.
    Selected = GPDiaryReportForms::AskNumericDataOptions(FTypes, FromDate, ToDate);
    if (Selected) {
        GPDiaryReports::BuildNumericGraph(&Chart(), FTypes, FromDate, ToDate);
        Chart1->update();
    }
    return Selected;
}
