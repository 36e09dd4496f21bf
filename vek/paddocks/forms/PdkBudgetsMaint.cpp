/*
 * Adds, edits, copies and deletes budgets, which are PABR rows of type 3. Prepare opens a live
 * dataset and leaves the wanted row in edit or insert state; the control handlers then write into
 * that row as long as EditingRow holds, and OKClick checks the input before anything is posted. A
 * copy posts its new row first and then brings the source's records over, while a changed season
 * of an existing budget goes through MoveBudgetSeason. The free functions at the end run the form
 * modally and hand a new row's ID back through their reference argument.
 */
#include "vek/paddocks/forms/PdkBudgetsMaint.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/URI.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"
#include "vek/records/PadGlobals.h"
#include "vek/records/PerennialCropStats.h"
#include "vek/base/Errors.h"
#include "vek/base/Scafold.h"
#include "vek/base/Registry.h"
#include "vek/base/VekMessage.h"
#include "vek/base/Registry.h"
#include "vek/db/widgets/ListFillRecords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace {

const QString BudgetWord = QStringLiteral("Paddock Budget");
// Prepare gives a Save As row this name and InvalidInput refuses it, so a copy can't be stored
// until the user has typed a name.
const QString NamePlaceholder = QStringLiteral("<Please enter a new Budget Name>");
const QString AutoCreateKey = QStringLiteral("PdkBudget.AutoCreatePerennials");
const QString OKRoutine = QStringLiteral("PdkBudgetsMaint.OKClick()");

constexpr int PanelWidth = 400;
constexpr int ButtonBarHeight = 34;
// Also the height the panel shrinks to for Save As: whatever sits at or below this line is hidden
// there, so name and season must stay above it.
constexpr int RadiosTop = 102;
// The bottom AutoCreateHeight pixels hold just the check box, which starts at 262 - 28 = 234; that
// strip can be cut off without touching the end date above it.
constexpr int PanelHeight = 262;
constexpr int AutoCreateHeight = 28;

QLabel *NewLabel(QWidget *Parent, const QString &Text, int X, int Y, int W)
{
    auto *label = new QLabel(Text, Parent);
    label->setGeometry(X, Y, W, 20);
    return label;
}

int YearOf(TDateTime Date)
{
    int y = 0, m = 0, d = 0;
    SysUtils::DecodeDate(Date, y, m, d);
    return y;
}

// The date is kept as a number in the item's data. Index -1 has no data and reads as 0, so callers
// test the index first.
TDateTime ItemDate(const QComboBox *Combo, int Index)
{
    return Combo->itemData(Index).toDouble();
}

// The item of the date, else the last one before the first later item (none when every item is later).
void SelectDate(QComboBox *Combo, TDateTime Date)
{
    // With items for 1 July, 1 August and 1 September, 15 August passes the first two, stops at
    // September and selects 1 August; 15 June stops at once and leaves -1. This relies on the
    // items being in ascending order.
    int index = -1;
    for (int i = 0; i < Combo->count(); ++i) {
        const TDateTime item = ItemDate(Combo, i);
        // Whole days are compared, so a time of day in the stored date doesn't prevent a match.
        if (int(item) == int(Date)) {
            index = i;
            break;
        }
        if (item > Date)
            break;
        index = i;
    }
    // Selecting from code must not run the change handlers, which would write the chosen item back
    // into the row.
    const QSignalBlocker blocker(Combo);
    Combo->setCurrentIndex(index);
}

} // namespace

// Builds the controls with fixed positions and connects them. No dataset is open yet, so the
// handlers have nothing to write to until Prepare has run.
TPdkBudgetsForm::TPdkBudgetsForm(QWidget *Parent) : T_KeyDlgForm(Parent)
{
    setObjectName(QStringLiteral("PdkBudgetsForm"));
    setWindowTitle(QStringLiteral("Budgets"));
    btHelp()->hide();
    FPanel = new QWidget(this);
    FPanel->setObjectName(QStringLiteral("Panel1"));
    FPanel->setGeometry(0, 0, PanelWidth, PanelHeight);

    FTitle = new QLabel(QStringLiteral("Paddock Budget Maintenance"), FPanel);
    FTitle->setObjectName(QStringLiteral("paTitle"));
    QFont bold = FTitle->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    FTitle->setFont(bold);
    FTitle->setGeometry(8, 8, PanelWidth - 16, 26);

    NewLabel(FPanel, QStringLiteral("Budget Name :"), 16, 44, 110);
    FName = new QLineEdit(FPanel);
    FName->setObjectName(QStringLiteral("edBudgetName"));
    FName->setMaxLength(100);
    FName->setGeometry(130, 42, 254, 22);

    NewLabel(FPanel, QStringLiteral("Season :"), 16, 74, 110);
    FSeason = new QComboBox(FPanel);
    FSeason->setObjectName(QStringLiteral("cbSeason"));
    FSeason->setEditable(true);
    // A typed year is not added to the list, which lets InvalidInput refuse a season the list
    // doesn't offer. The validator below still lets an empty or partial year through.
    FSeason->setInsertPolicy(QComboBox::NoInsert);
    FSeason->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), FSeason));
    FSeason->setGeometry(130, 72, 90, 22);

    FTypeLabel = NewLabel(FPanel, QStringLiteral("Budget Periods :"), 16, RadiosTop + 2, 110);
    FMonthly = new QRadioButton(QStringLiteral("&Monthly"), FPanel);
    FMonthly->setObjectName(QStringLiteral("rbMonthly"));
    FMonthly->setGeometry(130, RadiosTop, 90, 22);
    FWeekly = new QRadioButton(QStringLiteral("&Weekly"), FPanel);
    FWeekly->setObjectName(QStringLiteral("rbWeekly"));
    FWeekly->setGeometry(230, RadiosTop, 90, 22);

    FStartLabel = NewLabel(FPanel, QString(), 16, 132, PanelWidth - 32);
    FStartLabel->setObjectName(QStringLiteral("lblStartDate"));
    FStartDate = new QComboBox(FPanel);
    FStartDate->setObjectName(QStringLiteral("cbStartDate"));
    FStartDate->setGeometry(16, 152, PanelWidth - 32, 22);
    FEndLabel = NewLabel(FPanel, QString(), 16, 180, PanelWidth - 32);
    FEndLabel->setObjectName(QStringLiteral("lblEndDate"));
    FEndDate = new QComboBox(FPanel);
    FEndDate->setObjectName(QStringLiteral("cbEndDate"));
    FEndDate->setGeometry(16, 200, PanelWidth - 32, 22);

    FAutoCreate = new QCheckBox(QStringLiteral("Auto-create current Perennial Crops?"), FPanel);
    FAutoCreate->setObjectName(QStringLiteral("cbxAutoCreatePerennials"));
    FAutoCreate->setGeometry(16, PanelHeight - AutoCreateHeight, PanelWidth - 32, 22);

    resize(PanelWidth, PanelHeight + ButtonBarHeight);

    // OK checks first and may keep the dialog open.
    QObject::disconnect(btOK(), &QPushButton::clicked, this, nullptr);
    connect(btOK(), &QPushButton::clicked, this, [this] { OKClick(); });
    // textEdited reports the user's typing but not setText, so neither the correction below nor
    // the name set by Prepare comes back into this handler.
    connect(FName, &QLineEdit::textEdited, this, [this](const QString &Text) {
        // Characters above code 128 are dropped as they are typed.
        QString kept;
        for (QChar c : Text)
            if (c.unicode() <= 128)
                kept += c;
        if (kept != Text) {
            // The cursor moves left by the number of dropped characters: typing an e with an
            // accent after "Caf" gives 4 characters with the cursor at 4, 3 are kept and the
            // cursor returns to 3.
            const int cursor = FName->cursorPosition() - int(Text.size() - kept.size());
            FName->setText(kept);
            FName->setCursorPosition(std::max(0, cursor));
        }
        if (EditingRow())
            FBudgets->FieldByName(QStringLiteral("PABRName"))->SetAsString(kept);
    });
    connect(FSeason, &QComboBox::currentIndexChanged, this, [this] { cbSeasonChange(); });
    // clicked follows the user's action and not setChecked, so Prepare has to call rbMonthlyClick
    // itself after ticking a button.
    connect(FMonthly, &QRadioButton::clicked, this, [this] { rbMonthlyClick(); });
    connect(FWeekly, &QRadioButton::clicked, this, [this] { rbMonthlyClick(); });
    connect(FStartDate, &QComboBox::currentIndexChanged, this, [this] { cbStartDateChange(); });
    connect(FEndDate, &QComboBox::currentIndexChanged, this, [this] { cbEndDateChange(); });
    connect(FAutoCreate, &QCheckBox::clicked, this, [this] { cbxAutoCreatePerennialsClick(); });
}

// Closing without OK leaves the row in edit or insert state. Cancel drops those changes, and a row
// appended for Add or Save As is never stored. After a successful post there is nothing to cancel.
TPdkBudgetsForm::~TPdkBudgetsForm()
{
    if (EditingRow())
        FBudgets->Cancel();
}

TDataSet *TPdkBudgetsForm::Budgets() const
{
    return FBudgets.get();
}

// Guards the handlers: false before Prepare has opened the dataset and again once the row is
// posted, when writing to a field would fail.
bool TPdkBudgetsForm::EditingRow() const
{
    return FBudgets && (FBudgets->State() == dsEdit || FBudgets->State() == dsInsert);
}

// BudgetID -999 without SaveAs means a new budget. Otherwise it must name an existing row, which
// is edited or, for SaveAs, serves as the source of the copy.
void TPdkBudgetsForm::Prepare(int BudgetID, bool SaveAs)
{
    FSaveAs = SaveAs;
    // Save As counts as an edit because it too needs the source row located and its season and
    // period type read.
    FEdit = SaveAs || BudgetID != -999;
    setWindowTitle(SaveAs ? QStringLiteral("Save Budget As")
                          : (FEdit ? QStringLiteral("Edit a %1") : QStringLiteral("Add a %1")).arg(BudgetWord));

    if (Version::Flags().Horticulture) {
        FAutoCreate->hide();
        FPanel->resize(PanelWidth, PanelHeight - AutoCreateHeight);
        resize(width(), height() - AutoCreateHeight);
    } else {
        const QSignalBlocker blocker(FAutoCreate);
        FAutoCreate->setChecked(ConfigFiler::GetConfigBoolean(3, AutoCreateKey, false));
    }

    FBudgets =
        dbUtil::OpenQuery(QStringLiteral("Select * from PABR where PABRType = 3"), dbUtil::ooLive | dbUtil::ooReRaise);
    // The handlers must be in place before Append below, since it is the new-record handler that
    // supplies the ID, the dates and the default name.
    FBudgets->OnNewRecord = [this](TDataSet *) { qryBudgetsNewRecord(); };
    FBudgets->BeforePost = [this](TDataSet *) { qryBudgetsBeforePost(); };

    if (FEdit) {
        if (!FBudgets->Locate(QStringLiteral("PABRID"), BudgetID))
            throw Exception(QStringLiteral("Budget ID not found! : %1").arg(BudgetID));
        // The season before the user's changes: OKClick compares against it to detect a move, and
        // a copy uses it as the source's season.
        FOpeningSeason = FBudgets->FieldByName(QStringLiteral("Season"))->AsString();
        // The row's period kind is held, so seed-requisition budgets (types 2 and 3) keep theirs.
        FHeldBudgetType = FBudgets->FieldByName(QStringLiteral("BudgetType"))->AsInteger();
    }
    if (SaveAs) {
        FSourceID = BudgetID;
        FTitle->setText(
            QStringLiteral("Save %1 Budget As").arg(FBudgets->FieldByName(QStringLiteral("PABRName"))->AsString()));
        // Read before Append, which makes the new row current; after it the same fields would give
        // the new row's default dates instead of the source's.
        const QVariant start = FBudgets->FieldByName(QStringLiteral("StartOrRecheckedDate"))->Value();
        const QVariant end = FBudgets->FieldByName(QStringLiteral("EndDate"))->Value();
        // The new-record handler fills in defaults first, then the lines below replace name,
        // season and dates. The new row keeps its own ID, which becomes FBudgetID, while FSourceID
        // still points to the original.
        FBudgets->Append();
        FBudgetID = FBudgets->FieldByName(QStringLiteral("PABRID"))->AsInteger();
        FBudgets->FieldByName(QStringLiteral("PABRName"))->SetAsString(NamePlaceholder);
        FBudgets->FieldByName(QStringLiteral("Season"))->SetAsString(FOpeningSeason);
        FBudgets->FieldByName(QStringLiteral("BudgetType"))->SetAsInteger(FHeldBudgetType);
        FBudgets->FieldByName(QStringLiteral("StartOrRecheckedDate"))->SetValue(start);
        FBudgets->FieldByName(QStringLiteral("EndDate"))->SetValue(end);
    } else if (FEdit) {
        FBudgetID = BudgetID;
        FBudgets->Edit();
    } else {
        FBudgets->Append();
        FBudgetID = FBudgets->FieldByName(QStringLiteral("PABRID"))->AsInteger();
    }
    FName->setText(FBudgets->FieldByName(QStringLiteral("PABRName"))->AsString());

    // The order counts: the list is built around the row's season, then the season is selected
    // with signals blocked, and the explicit cbSeasonChange writes the selection into the row.
    FillSeasons();
    SelectSeason(FBudgets->FieldByName(QStringLiteral("Season"))->AsString());
    cbSeasonChange();

    {
        // BudgetType 0 alone shows as monthly; the held types 2 and 3 tick Weekly, just as type 1
        // does.
        const bool monthly = FBudgets->FieldByName(QStringLiteral("BudgetType"))->AsInteger() == 0;
        const QSignalBlocker m(FMonthly), w(FWeekly);
        (monthly ? FMonthly : FWeekly)->setChecked(true);
    }
    // Needs the radio buttons set first, as it reads the period from them. It runs for Save As as
    // well: the date lists get hidden there but are still checked and posted.
    rbMonthlyClick();
    if (SaveAs)
        ShrinkForSaveAs();
}

// Reduces the dialog to name and season. The hidden date lists keep their selection, and the post
// writes it into the copy.
void TPdkBudgetsForm::ShrinkForSaveAs()
{
    for (QWidget *w : std::initializer_list<QWidget *>{FTypeLabel, FMonthly, FWeekly, FStartLabel, FStartDate,
                                                       FEndLabel, FEndDate, FAutoCreate})
        w->hide();
    // Taken from the panel's present height because Prepare may already have cut the check box
    // strip. With it the form goes from 296 by 160 to 136; without it from 268 by 132, also to
    // 136.
    const int cut = FPanel->height() - RadiosTop;
    FPanel->resize(PanelWidth, RadiosTop);
    resize(width(), height() - cut);
}

// Defaults for a row just appended: a budget of twelve months that starts in the current month.
void TPdkBudgetsForm::qryBudgetsNewRecord()
{
    TDataSet *q = FBudgets.get();
    // The ID is drawn at append and not at post, so Prepare can note it in FBudgetID while the row
    // is still unsaved.
    q->FieldByName(QStringLiteral("PABRID"))->SetAsInteger(Formulae::GetNextPrimaryID());
    q->FieldByName(QStringLiteral("PABRType"))->SetAsInteger(PABR::ptBudget);
    q->FieldByName(QStringLiteral("BudgetType"))->SetAsInteger(FHeldBudgetType);
    dbUtil::SetFieldIfExists(q, QStringLiteral("ClientID"), MultiClient::CurrentClientID);
    dbUtil::SetFieldIfExists(q, QStringLiteral("URI"), URI::GenerateURI());
    const TDateTime today = dbUtil::GetCurrentDateTime();
    // If CalculateSeason gives 2024 for a day in July, the season is 2025, the start is 1 July
    // 2024 and the limit is 1 July 2025.
    const int season = PadGlobals::CalculateSeason(today) + 1;
    int y = 0, m = 0, d = 0;
    SysUtils::DecodeDate(today, y, m, d);
    const TDateTime start = SysUtils::EncodeDate(season - 1, m, 1);
    const TDateTime until = SysUtils::EncodeDate(season, m, 1);
    TDateTime end = start;
    // Steps month by month until the limit is reached; both dates fall on the 1st of the same
    // month, so twelve steps land exactly on it.
    while (end < until)
        end = SysUtils::IncMonth(end, 1);
    q->FieldByName(QStringLiteral("Season"))->SetAsString(QString::number(season));
    q->FieldByName(QStringLiteral("StartOrRecheckedDate"))->SetAsDateTime(start);
    q->FieldByName(QStringLiteral("EndDate"))->SetAsDateTime(end);
    // Start month and year, the date separator, then the two-digit end year: "July 2024/25" for
    // the dates above when the separator is a slash.
    q->FieldByName(QStringLiteral("PABRName"))
        ->SetAsString(SysUtils::FormatDateTime(QStringLiteral("mmmm yyyy"), start) +
                      SysUtils::FormatSettings().DateSeparator + SysUtils::FormatDateTime(QStringLiteral("yy"), end));
}

// Last word on the row as it is posted: the dates come from the lists, the type from the held
// value, and the name loses its outer spaces. A list without a selection leaves its field as it
// is.
void TPdkBudgetsForm::qryBudgetsBeforePost()
{
    TDataSet *q = FBudgets.get();
    if (FStartDate->currentIndex() >= 0)
        q->FieldByName(QStringLiteral("StartOrRecheckedDate"))
            ->SetAsDateTime(ItemDate(FStartDate, FStartDate->currentIndex()));
    if (FEndDate->currentIndex() >= 0)
        q->FieldByName(QStringLiteral("EndDate"))->SetAsDateTime(ItemDate(FEndDate, FEndDate->currentIndex()));
    q->FieldByName(QStringLiteral("BudgetType"))->SetAsInteger(FHeldBudgetType);
    TField *name = q->FieldByName(QStringLiteral("PABRName"));
    name->SetAsString(name->AsString().trimmed());
}

void TPdkBudgetsForm::FillSeasons()
{
    TField *field = FBudgets->FieldByName(QStringLiteral("Season"));
    // Null, non-numeric and zero seasons all end up as 0 or less and are replaced by the current
    // year, in the row too.
    int season = field->IsNull() ? 0 : field->AsString().trimmed().toInt();
    if (season <= 0) {
        season = YearOf(dbUtil::GetCurrentDateTime());
        if (EditingRow())
            field->SetAsString(QString::number(season));
    }
    // Otherwise the first item added would become current, and cbSeasonChange would overwrite the
    // row's season with the highest year of the list.
    const QSignalBlocker blocker(FSeason);
    FSeason->clear();
    // Newest first: 2025 gives 2030 down to 2023, eight items.
    for (int s = season + 5; s >= season - 2; --s)
        FSeason->addItem(QString::number(s));
}

void TPdkBudgetsForm::SelectSeason(const QString &Season)
{
    const QSignalBlocker blocker(FSeason);
    // A season that isn't in the list falls back to item 0, the latest year, instead of an empty
    // selection.
    FSeason->setCurrentIndex(std::max(0, FSeason->findText(Season.trimmed(), Qt::MatchFixedString)));
}

void TPdkBudgetsForm::cbSeasonChange()
{
    // Takes the selected item's text and not what stands in the edit line, so a half-typed year
    // doesn't reach the row.
    if (EditingRow() && FSeason->currentIndex() >= 0)
        FBudgets->FieldByName(QStringLiteral("Season"))->SetAsString(FSeason->itemText(FSeason->currentIndex()));
}

// Brings labels, type, dates and both lists in line with the chosen period. The row's own dates
// are the starting point, so switching the period keeps the range close to what it was.
void TPdkBudgetsForm::rbMonthlyClick()
{
    if (!EditingRow())
        return;
    const bool monthly = FMonthly->isChecked();
    FStartLabel->setText(monthly ? QStringLiteral("Commencing :")
                                 : QStringLiteral("Starting on the Week Commencing :"));
    FEndLabel->setText(monthly ? QStringLiteral("Finishing :") : QStringLiteral("Finishing on the Week Commencing :"));
    // Types 2 and 3 survive a click on either button; the others become 0 for monthly or 1 for
    // weekly.
    if (FHeldBudgetType != 2 && FHeldBudgetType != 3)
        FHeldBudgetType = monthly ? 0 : 1;
    TField *startField = FBudgets->FieldByName(QStringLiteral("StartOrRecheckedDate"));
    TField *endField = FBudgets->FieldByName(QStringLiteral("EndDate"));
    // The row's dates are replaced by the starts of the periods they belong to, so that the lists
    // built below can offer them.
    const TDateTime start = PadGlobals::GetBudgetPeriodStart(monthly, startField->AsDateTime());
    const TDateTime end = PadGlobals::GetBudgetPeriodStart(monthly, endField->AsDateTime());
    startField->SetAsDateTime(start);
    endField->SetAsDateTime(end);
    // The lists reach from January of the year before the start to five years after the end: a
    // budget from July 2024 to July 2025 gives about January 2023 to July 2030.
    FRangeStart = PadGlobals::AlignDateToBudgetPeriod(monthly, quint16(YearOf(start) - 1), 1, 1, start);
    int y = 0, m = 0, d = 0;
    SysUtils::DecodeDate(end, y, m, d);
    TDateTime anchor = 0;
    // The encoded date itself isn't used, the call just tests whether the day exists: an end of 29
    // February 2024 would need 29 February 2029, so the day becomes 28.
    if (!SysUtils::TryEncodeDate(y + 5, m, d, anchor))
        d = 28; // 29 February five years on
    FRangeEnd = PadGlobals::AlignDateToBudgetPeriod(monthly, quint16(y + 5), quint16(m), quint16(d), end);
    // Both lists get the same range, which is what allows InvalidInput to compare their indexes in
    // place of dates.
    PadGlobals::FillObjectWithBudgetDates(FStartDate, monthly, FRangeStart, FRangeEnd);
    PadGlobals::FillObjectWithBudgetDates(FEndDate, monthly, FRangeStart, FRangeEnd);
    SelectDate(FStartDate, start);
    SelectDate(FEndDate, end);
}

void TPdkBudgetsForm::cbStartDateChange()
{
    // Index -1, as reported when the list is emptied, leaves the date in the row untouched.
    if (EditingRow() && FStartDate->currentIndex() >= 0)
        FBudgets->FieldByName(QStringLiteral("StartOrRecheckedDate"))
            ->SetAsDateTime(ItemDate(FStartDate, FStartDate->currentIndex()));
}

void TPdkBudgetsForm::cbEndDateChange()
{
    if (EditingRow() && FEndDate->currentIndex() >= 0)
        FBudgets->FieldByName(QStringLiteral("EndDate"))->SetAsDateTime(ItemDate(FEndDate, FEndDate->currentIndex()));
}

// The setting is stored at the click, independent of the budget row, so Cancel doesn't take it
// back. A failure is shown here and doesn't leave the handler.
void TPdkBudgetsForm::cbxAutoCreatePerennialsClick()
{
    try {
        ConfigFiler::SetConfigBoolean(3, AutoCreateKey, FAutoCreate->isChecked());
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("TPdkBudgetsForm.cbxAutoCreatePerennialsClick()"));
    }
}

// Shows the message first and then puts the focus on the control to correct, so the user lands
// there once the box is closed.
void TPdkBudgetsForm::Note(const QString &Text, QWidget *Focus)
{
    VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"), Text, VekMessage::mkNote,
                               VekMessage::taCenter);
    Global::TrySetFocus(Focus);
}

// The checks of OK in their order; true (after the note) when one fails.
bool TPdkBudgetsForm::InvalidInput()
{
    const QString name = FName->text().trimmed();
    if (name.isEmpty() || name.compare(NamePlaceholder, Qt::CaseInsensitive) == 0) {
        Note(QStringLiteral("Please specify the %1 before proceeding.").arg(QStringLiteral("Budget Name")), FName);
        return true;
    }
    bool taken = false;
    // A row being added isn't stored yet, so an equal name found among the budgets belongs to
    // another one.
    if (!FEdit) {
        taken = dbUtil::NameTaken(QStringLiteral("PABR"), QStringLiteral("PABRName"), name,
                                  {QStringLiteral("PABRType")}, {PABR::ptBudget});
    } else {
        // A name holding both quote characters could not be quoted by other code: refused here.
        dbUtil::Quote(name);
        TovQuery q;
        q.SetDatabaseName(dbUtil::CurrentDataAlias);
        q.SetSQL(QStringLiteral("SELECT PABRID, PABRName FROM PABR WHERE ") +
                 dbUtil::SameNameCondition(QStringLiteral("PABRName"), QStringLiteral("PABRName")) +
                 QStringLiteral(" AND (PABRType = 3)"));
        q.ParamByName(QStringLiteral("PABRName")).SetAsString(name);
        q.Open();
        // When editing, the budget finds its own stored name, which must not count. For Save As
        // FBudgetID is the new, unsaved ID, so keeping the source's name is refused.
        taken = !q.IsEmpty() && q.FieldByName(QStringLiteral("PABRID"))->AsInteger() != FBudgetID;
    }
    if (taken) {
        Note(QStringLiteral("%1 \"%2\" already exists").arg(QStringLiteral("Budget Name"), name) +
                 QStringLiteral("\n\nPlease try again."),
             FName);
        return true;
    }
    // A list has no selection when it is empty or when SelectDate found that its first item was
    // already later than the row's date.
    if (FStartDate->currentIndex() < 0 || FEndDate->currentIndex() < 0) {
        Note(QStringLiteral("Please specify a Commencing Date and/or Finishing Date before proceeding."),
             FStartDate->currentIndex() < 0 ? FStartDate : FEndDate);
        return true;
    }
    // Equal indexes pass: a budget may start and finish in the same period.
    if (FEndDate->currentIndex() < FStartDate->currentIndex()) {
        Note(QStringLiteral("You have specified a Starting Date greater than the Ending Date.") +
                 QStringLiteral("\n\nPlease adjust these settings before proceeding."),
             FStartDate);
        return true;
    }
    const QString seasonText = FSeason->currentText().trimmed();
    TField *season = FBudgets->FieldByName(QStringLiteral("Season"));
    // The visible text must be one of the offered years and the row must hold a season as well,
    // since the text steers OKClick while the field is what gets stored.
    if (seasonText.isEmpty() || FSeason->findText(seasonText, Qt::MatchFixedString) < 0 || season->IsNull() ||
        season->AsString().trimmed().isEmpty()) {
        Note(QStringLiteral("Please specify the %1 before proceeding.").arg(QStringLiteral("Season")), FSeason);
        return true;
    }
    return false;
}

// Takes one of three ways: post and copy for Save As, a season move for an edited budget whose
// season changed, or a plain post. The dialog stays open when the input is refused or the move
// fails.
void TPdkBudgetsForm::OKClick()
{
    try {
        if (!EditingRow() || InvalidInput())
            return;
        FBudgets->FieldByName(QStringLiteral("PABRName"))->SetAsString(FName->text());
        const QString newSeason = FSeason->currentText().trimmed();
        if (FSaveAs) {
            // The new row is stored before the records are copied to its ID. From here on the
            // destructor's Cancel no longer removes it.
            FBudgets->Post();
            // The post has ended the edit state, so input and buttons are locked while the copy
            // runs.
            FPanel->setEnabled(false);
            btOK()->setEnabled(false);
            btCancel()->setEnabled(false);
            if (DoCopyBudgetRecs(FSourceID, FBudgetID, newSeason, FOpeningSeason)) {
                done(QDialog::Accepted);
                return;
            }
            // The copy reported failure, so the row posted above is deleted again and the caller
            // sees a cancelled dialog.
            dbUtil::DeleteWhere(QStringLiteral("PABR"), PABR::BuildPABRIDWhere(FBudgetID));
            done(QDialog::Rejected);
            return;
        }
        // No post here: the row goes to MoveSeason still in edit state, because a new season
        // concerns more than this one field.
        if (FEdit && newSeason.compare(FOpeningSeason, Qt::CaseInsensitive) != 0) {
            if (MoveSeason(FOpeningSeason, newSeason))
                done(QDialog::Accepted);
            return;
        }
        FBudgets->Post();
        FBudgetID = FBudgets->FieldByName(QStringLiteral("PABRID"))->AsInteger();
        done(QDialog::Accepted);
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrapDataSet(std::current_exception(), FBudgets.get(), OKRoutine);
        // If the row had left edit state before the error, it is reopened. Without this EditingRow
        // would be false and the next OK would return at once. A Save As row is left alone.
        if (FBudgets && FBudgets->State() == dsBrowse && !FSaveAs)
            FBudgets->Edit();
    }
}

// Hands over the live dataset with the user's unposted values. On false the caller keeps the
// dialog open for another try.
bool TPdkBudgetsForm::MoveSeason(const QString &OldSeason, const QString &NewSeason)
{
    if (PdkBudgetsMaint::MoveBudgetSeason(FBudgets.get(), FBudgetID, OldSeason, NewSeason))
        return true;
    // The row goes back to editing: the dialog stays open with the user's values.
    if (FBudgets->State() == dsBrowse)
        FBudgets->Edit();
    return false;
}

bool TPdkBudgetsForm::DoCopyBudgetRecs(int SourceID, int TargetID, const QString &NewSeason, const QString &OldSeason)
{
    return PdkBudgetsMaint::DoCopyBudgetRecs(SourceID, TargetID, NewSeason, OldSeason);
}

namespace PdkBudgetsMaint {

// Edits the given budget, or adds one for -999. BudgetID changes just after a confirmed add, when
// it receives the new row's ID; a cancelled dialog returns false and leaves it alone.
bool ShowPdkBudgetDialog(int &BudgetID)
{
    TPdkBudgetsForm form;
    form.Prepare(BudgetID, false);
    if (KeyForms::ShowModal(&form) != QDialog::Accepted)
        return false;
    if (!form.IsEdit())
        BudgetID = form.BudgetID();
    return true;
}

bool SavePdkBudgetAs(int &BudgetID)
{
    // Covers -999, the value that stands for a new budget: there is no source row to copy, so no
    // dialog opens.
    if (BudgetID < -998)
        return false;
    TPdkBudgetsForm form;
    form.Prepare(BudgetID, true);
    if (KeyForms::ShowModal(&form) != QDialog::Accepted)
        return false;
    // The caller's variable moves from the source to the copy, and just when the copy succeeded.
    BudgetID = form.BudgetID();
    return true;
}

// Asks first, then leaves the work to the registered deletion routine. False covers a refusal, an
// aborted run and an error already shown to the user.
bool DeletePdkBudget(int BudgetID)
{
    const QString where = PABR::BuildPABRIDWhere(BudgetID);
    // Name and season are read while the row still exists: the question shows the name, and the
    // deletion routine is given the season.
    const QString name =
        PABR::GetPABRValue(QStringLiteral("PABRName"), where, QStringLiteral("Unknown"), true).toString();
    const QString season = PABR::GetPABRValue(QStringLiteral("Season"), where, QString(), true).toString();
    const QString text =
        QStringLiteral("Are you sure you want to delete every item associated with the %1").arg(BudgetWord) +
        QStringLiteral("...\n\n'") + name + QStringLiteral("'\n\n") +
        QStringLiteral("Please Note: This procedure cannot be undone!");
    // Both No and Cancel end here, before the cursor or the status note has changed.
    if (VekMessage::AskYesNoCancel(QStringLiteral("Delete a Budget"), QStringLiteral("Confirmation"), text,
                                   VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return false;
    Global::BeginBusyCursor();
    ShowDeletingBudgetStatus(true);
    bool deleted = false;
    try {
        // One transaction: a failure part-way is rolled back by the engine (and reported by it, or here).
        const auto &deletion = Registry::Entry<TBudgetDeletion>();
        // PaddocksForms::Register fills this entry at start-up. If it is empty, the exception is
        // caught below and shown like other errors, and the result stays false.
        if (!deletion)
            throw Exception(QStringLiteral("The deletion of budgets is not available."));
        deleted = deletion(BudgetID, season);
    } catch (const EAbort &) {
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PdkBudgetsMaint.DeletePdkBudget()"));
    }
    // Reached after success, abort and error alike, since neither catch rethrows; the note and the
    // busy cursor don't outlive the deletion.
    ShowDeletingBudgetStatus(false);
    Global::EndBusyCursor();
    return deleted;
}

void ShowDeletingBudgetStatus(bool Show)
{
    // The status display is optional: with no routine registered the call does nothing and the
    // deletion runs without a note.
    if (const auto &note = Registry::Entry<Scafold::TStatusNote>().Show)
        note(Show, QStringLiteral("Deleting Budget..."), 220);
}

} // namespace PdkBudgetsMaint
