/*
 * Lets the user type pasture covers and growth rates into a grid over the PastureCoversWork table,
 * then saves them for a date. The request decides the mode once, in the constructor. FillWorkTable
 * has the LSPastureCovers functions fill the table, reopens the query, notes which sides lack a
 * paddock, sets up the fields and links the grid, in that order. OK and Apply both post the row
 * being typed, ask about missing results and go through SaveCovers. FFilling is shared by the fill
 * and the area handlers, so that values written by code are not taken for typing.
 */
#include "vek/lswizard/PastureCovers.h"

#include "lib/ovcont/ovDBDate.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "platform/db/DB.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/DataChanges.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSSettings.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Holds the busy cursor for a scope: the destructor ends it on early returns and exceptions too,
// so each begin has its end.
struct TBusy {
    TBusy() { Global::BeginBusyCursor(); }
    ~TBusy() { Global::EndBusyCursor(); }
};

const QString kIndicatorKey = QStringLiteral("PastureCoversShowIndPdks");

// Tells whether the indicator check box is offered at all. A setting that cannot be read counts as
// yes, the same as the default.
bool UseIndicatorPaddocks()
{
    try {
        return ConfigFiler::GetConfigBoolean(4, QStringLiteral("IndicatorPaddocks"), true);
    } catch (const Exception &) {
        return true;
    }
}

} // namespace

TPastureCoversForm::TPastureCoversForm(const LSPastureCovers::TCoversRequest &Request, QWidget *Parent)
    : QDialog(Parent), FRequest(Request)
{
    setObjectName(QStringLiteral("PastureCoversForm"));
    setWindowTitle(QStringLiteral("Pasture Covers"));
    auto *main = new QVBoxLayout(this);
    pnlTitle = new QLabel(QStringLiteral("Pasture Covers"), this);
    QFont title = pnlTitle->font();
    title.setBold(true);
    title.setPointSize(12);
    pnlTitle->setFont(title);
    main->addWidget(pnlTitle);
    auto *dateRow = new QHBoxLayout;
    la1 = new QLabel(QStringLiteral("Step &1. Specify the Date"), this);
    deDate = new TovDBDateEdit(this);
    deDate->setObjectName(QStringLiteral("deDate"));
    deDate->setFixedWidth(140);
    la1->setBuddy(deDate);
    dateRow->addWidget(la1);
    dateRow->addWidget(deDate);
    dateRow->addStretch();
    main->addLayout(dateRow);
    cbxIndicatorPdks = new QCheckBox(QStringLiteral("Show &Indicator Paddocks only?"), this);
    cbxIndicatorPdks->hide();
    main->addWidget(cbxIndicatorPdks);
    la2 = new QLabel(QStringLiteral("Step &2. Enter Pasture Covers and Growth Rates"), this);
    main->addWidget(la2);
    grd = new TDBGrid(this);
    grd->setObjectName(QStringLiteral("grd"));
    la2->setBuddy(grd);
    // Neither dgAllowInsert nor dgAllowDelete is given, unlike in the mob numbers grid: the rows
    // come from FillWorkTable and the user fills in their values.
    grd->SetOptions(dgEditing | dgTitles | dgIndicator | dgColLines | dgRowLines | dgEnterToTab);
    main->addWidget(grd, 1);
    auto *buttons = new QHBoxLayout;
    btApply = new QPushButton(QStringLiteral("Apply"), this);
    btApply->hide();
    btOK = new QPushButton(QStringLiteral("&OK"), this);
    btCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    buttons->addWidget(btApply);
    buttons->addStretch();
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    main->addLayout(buttons);

    // The order by AutoID matters beyond looks: FOutLocked and FInLocked are filled in this order
    // and later read by grid row number.
    tbPastureRecs = dbUtil::OpenWorkQuery(QStringLiteral("SELECT * FROM PastureCoversWork ORDER BY AutoID"), true);
    dsPastureRecs = std::make_unique<TDataSource>(tbPastureRecs.get());

    // In movement mode the date belongs to the movement, so the date controls are hidden and the
    // date goes into the title instead. Apply stays hidden as well, leaving OK and Cancel.
    if (FRequest.Movement()) {
        for (QWidget *w : QList<QWidget *>{la1, la2, deDate, cbxIndicatorPdks})
            w->hide();
        resize(880, 250);
        pnlTitle->setText(pnlTitle->text() + QStringLiteral(" - ") +
                          SysUtils::DateTimeToQDate(FRequest.Date).toString(QStringLiteral("ddd. dd MMMM yyyy")));
    } else {
        resize(600, 500);
        // The box starts ticked if its saved state cannot be read; a failed setting must not stop
        // the dialog from opening.
        bool indicator = true;
        try {
            indicator = ConfigFiler::GetConfigBoolean(2, kIndicatorKey, true);
        } catch (const Exception &) {
        }
        cbxIndicatorPdks->setChecked(indicator);
        cbxIndicatorPdks->setVisible(UseIndicatorPaddocks());
        btApply->show();
        btApply->setDefault(true);
    }
    // Has to come before the first FillWorkTable below, which reads the date back from this
    // control.
    deDate->SetValue(FRequest.Date);

    // A side without a paddock cannot be typed into.
    const auto locked = [this](TField *F) {
        // A column without a field is not treated as locked.
        if (!F)
            return false;
        const QString n = F->FieldName();
        const bool in = n.startsWith(QLatin1String("To"));
        // Only the measured values of a side can be locked. Other columns pass here, and
        // SetupFields makes the name columns read only.
        if (n != QLatin1String("Tdm") && n != QLatin1String("PGR") && n != QLatin1String("Area") &&
            n != QLatin1String("AreaPercentage") && n != QLatin1String("ToTdm") && n != QLatin1String("ToPGR") &&
            n != QLatin1String("ToArea") && n != QLatin1String("ToAreaPercentage"))
            return false;
        // Each side is judged by its own paddock. With PdkID 12 and ToPdkID null, Tdm can be
        // edited while ToTdm on the same row is refused. Zero and negative numbers count as no
        // paddock, as they do in FillWorkTable.
        const TField *pdk = Field(in ? "ToPdkID" : "PdkID");
        return pdk->IsNull() || pdk->AsInteger() <= 0;
    };
    // Throwing here stops the row from entering edit state at all, so there is no half-begun edit
    // to cancel.
    tbPastureRecs->BeforeEdit = [this, locked](TDataSet *) {
        if (locked(grd->ColumnField(grd->currentIndex().column())))
            throw EAbort();
    };
    // Paints the cells of a side without a paddock grey, matching what BeforeEdit refuses. The
    // name columns keep their colour.
    grd->OnCalcCellColors = [this](TDBGrid *Grid, TField *F, int, bool, TCellAttributes &A) {
        if (!F)
            return;
        const QString n = F->FieldName();
        if (n == QLatin1String("PaddockName") || n == QLatin1String("ToPaddockName") || n == QLatin1String("FarmName"))
            return;
        // The painted row's side, not the current record's.
        const int row = Grid->CellRow();
        // This list hides the lambda of the same name above. Painting reads the flags gathered by
        // FillWorkTable, as asking the fields would give the current record's paddock for each row
        // painted. With FInLocked holding false, true, the To cells of row 1 turn grey and those
        // of row 0 do not. A row outside the list is left unpainted.
        const QList<bool> &locked = n.startsWith(QLatin1String("To")) ? FInLocked : FOutLocked;
        if (row >= 0 && row < locked.size() && locked[row])
            A.Brush = QColor(Qt::lightGray);
    };
    connect(btOK, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { btOKClick(); }); });
    connect(btApply, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { btApplyClick(); }); });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The clicked signal comes from the user and not from setChecked, so restoring the saved state
    // neither writes the setting nor refills the table.
    connect(cbxIndicatorPdks, &QCheckBox::clicked, this, [this] {
        AppHooks::Guarded([this] {
            ConfigFiler::SetConfigBoolean(2, kIndicatorKey, cbxIndicatorPdks->isChecked());
            FillWorkTable();
        });
    });
    FillWorkTable();
}

// Defined here because the header only forward declares TovQuery and TDataSource, and unique_ptr
// needs the complete types to delete them.
TPastureCoversForm::~TPastureCoversForm() = default;

TField *TPastureCoversForm::Field(const char *Name) const
{
    return tbPastureRecs->FieldByName(QLatin1String(Name));
}

// Work table counts and saves do not see a row still being typed, so both buttons call this first.
// In browse state it does nothing.
void TPastureCoversForm::PostIfEditing()
{
    if (tbPastureRecs->State() == dsEdit || tbPastureRecs->State() == dsInsert)
        tbPastureRecs->Post();
}

// Chooses the columns for the mode and ties the area fields to their percentages. FillWorkTable
// runs it after the query is open and before the grid is linked, since the grid reads the visible
// fields at that moment.
void TPastureCoversForm::SetupFields()
{
    const bool movement = FRequest.Movement();
    const bool pemberlo = LSSettings::IsPemberloClient();
    // The query selects every column of the table, so all are hidden first and only the listed
    // ones come back.
    for (int i = 0; i < tbPastureRecs->Fields().Count(); ++i)
        tbPastureRecs->Fields()[i]->SetVisible(false);
    struct TColumn {
        const char *Field, *Title;
        bool Shown, ReadOnly;
    };
    const QList<TColumn> columns = movement ? QList<TColumn>{{"PaddockName", "\"Out\" Paddock", true, true},
                                                             {"AreaPercentage", "Percentage~%", pemberlo, false},
                                                             {"Area", "Area~Ha", pemberlo, false},
                                                             {"Tdm", "Post-Grazing~Pasture Mass", true, false},
                                                             {"PGR", "\"Out\" Paddock~PGR", true, false},
                                                             {"ToPaddockName", "\"In\" Paddock", true, true},
                                                             {"ToAreaPercentage", "Percentage~%", pemberlo, false},
                                                             {"ToArea", "Area~Ha", pemberlo, false},
                                                             {"ToTdm", "Pre-Grazing~Pasture Mass", true, false},
                                                             {"ToPGR", "\"In\" Paddock~PGR", true, false}}
                                            : QList<TColumn>{{"FarmName", "Farm", true, true},
                                                             {"PaddockName", "Paddock", true, true},
                                                             {"Tdm", "Kg DM/Ha", true, false},
                                                             {"PGR", "PGR~(Kg/Ha/Day)", true, false}};
    for (const TColumn &c : columns) {
        TField *f = Field(c.Field);
        f->SetVisible(c.Shown);
        // The tilde marks a line break in a caption: "Area~Ha" is shown as Area above Ha.
        f->SetDisplayLabel(QString::fromLatin1(c.Title).replace(u'~', u'\n'));
        f->SetReadOnly(c.ReadOnly);
        f->SetDisplayWidth(c.ReadOnly ? 22 : 12);
    }
    // Each pair is listed in both directions, so typing in either field updates the other. Out and
    // In sides have their own actual area. The names are string literals, so the pointers captured
    // by the handlers stay valid.
    for (const auto &[changed, other, actual, fromPercentage] :
         QList<std::tuple<const char *, const char *, const char *, bool>>{
             {"AreaPercentage", "Area", "ActualArea", true},
             {"Area", "AreaPercentage", "ActualArea", false},
             {"ToAreaPercentage", "ToArea", "ToActualArea", true},
             {"ToArea", "ToAreaPercentage", "ToActualArea", false}})
        Field(changed)->OnChange = [this, changed, other, actual, fromPercentage](TField *) {
            AppHooks::Guarded([=, this] { KeepInStep(changed, other, actual, fromPercentage); });
        };
}

// Recomputes the partner of an area or percentage that was just typed. Typing 50 in AreaPercentage
// passes 50 and ActualArea to AreaFromPercentage and puts the result in Area; typing in Area goes
// the other way and may also change the typed value.
void TPastureCoversForm::KeepInStep(const char *Changed, const char *Other, const char *Actual, bool FromPercentage)
{
    // Writing the partner field fires that field's own handler. Without this check the two would
    // keep calling each other, and loading rows would count as typing.
    if (FFilling)
        return;
    FFilling = true;
    // Clears the flag on every way out, including the early return and an exception from a field;
    // left set, it would switch the handlers off.
    struct TEnd {
        bool &Flag;
        ~TEnd() { Flag = false; }
    } end{FFilling};
    const double actual = Field(Actual)->AsFloat();
    TField *changed = Field(Changed);
    // An area cleared stays empty: the save then takes the paddock's own area.
    if (changed->IsNull()) {
        Field(Other)->Clear();
        return;
    }
    if (FromPercentage) {
        Field(Other)->SetAsFloat(LSPastureCovers::AreaFromPercentage(changed->AsFloat(), actual));
    } else {
        // The capped area is written back before the percentage is worked out, so the percentage
        // describes the area that is stored, not the one typed.
        changed->SetAsFloat(LSPastureCovers::CappedArea(changed->AsFloat(), actual));
        Field(Other)->SetAsFloat(LSPastureCovers::PercentageOfArea(changed->AsFloat(), actual));
    }
}

// Rebuilds the rows and everything derived from them. The query is closed while the table is
// refilled, and the locks are rebuilt from the new rows before the grid can paint them.
void TPastureCoversForm::FillWorkTable()
{
    FFilling = true;
    tbPastureRecs->Close();
    LSPastureCovers::TCoversRequest r = FRequest;
    // An emptied date control reads as zero or less, and then the date of the request is used.
    // SaveCovers applies the same rule.
    r.Date = deDate->Value() > 0 ? deDate->Value() : FRequest.Date;
    // Uses isVisibleTo because the first fill runs in the constructor, before the dialog is shown,
    // when isVisible would be false even for a box that is going to appear. A hidden box never
    // limits the rows, whatever its tick.
    r.IndicatorOnly = cbxIndicatorPdks->isVisibleTo(this) && cbxIndicatorPdks->isChecked();
    r.ReloadSaved = LSSettings::IsPemberloClient();
    LSPastureCovers::FillWorkTable(r);
    tbPastureRecs->Open();
    FOutLocked.clear();
    FInLocked.clear();
    // Adds one flag per side for each row, in query order, so list index 0 is the first grid row.
    // The loop ends past the last row, hence the return to the first one afterwards.
    for (tbPastureRecs->First(); !tbPastureRecs->Eof(); tbPastureRecs->Next()) {
        FOutLocked << (Field("PdkID")->IsNull() || Field("PdkID")->AsInteger() <= 0);
        FInLocked << (Field("ToPdkID")->IsNull() || Field("ToPdkID")->AsInteger() <= 0);
    }
    tbPastureRecs->First();
    SetupFields();
    // The grid takes its columns from the fields shown when it is linked.
    grd->SetDataSource(nullptr);
    grd->SetDataSource(dsPastureRecs.get());
    FFilling = false;
}

// True means the save may go ahead: either no result is missing on either side, or the user
// answered Yes. No and Cancel both lead back to the dialog.
bool TPastureCoversForm::ConfirmMissingResults()
{
    if (LSPastureCovers::CountMissingResults(true) == 0 && LSPastureCovers::CountMissingResults(false) == 0)
        return true;
    return VekMessage::AskYesNoCancel(windowTitle(), QStringLiteral("Please Note"), LSPastureCovers::MissingResultsText,
                                      VekMessage::mkQuestion, VekMessage::taCenter) == VekMessage::mrYes;
}

// Saves under the movement's number for the chosen day, with the time of day cut off. A failure is
// shown here and comes back as false, so callers need no handling of their own.
bool TPastureCoversForm::SaveCovers(bool RefreshAfter)
{
    const TDateTime date = SysUtils::DateOf(deDate->Value() > 0 ? deDate->Value() : FRequest.Date);
    try {
        LSPastureCovers::SaveCovers(FRequest.MoveJobNo, date);
    } catch (...) {
        // The busy cursor set by the button handler is dropped before the error is shown, so the
        // user does not face a message under a wait cursor.
        Global::ResetBusyCursor();
        // Nothing of the save is kept; the rows stay as typed for another try.
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Save Pasture Covers"));
        return false;
    }
    // The paddock diary of the date was rebuilt; the views showing it follow (after the wizard, when it holds them).
    DataChanges::RecordsChanged({20, 0, date, 0});
    if (RefreshAfter)
        FillWorkTable();
    return true;
}

// Closes the dialog unless the user declines the missing results question or the save fails; in
// both cases the typed rows remain on screen.
void TPastureCoversForm::btOKClick()
{
    TBusy busy;
    PostIfEditing();
    const int rows = LSPastureCovers::WorkRowCount();
    // With nothing entered there is nothing to save, so OK just closes. In general mode, 12 rows
    // with 12 missing results close at once, while 11 missing lead to the question. A movement
    // with rows always goes through ConfirmMissingResults.
    if (rows == 0 || (!FRequest.Movement() && LSPastureCovers::CountMissingResults(true) == rows)) {
        accept();
        return;
    }
    // The order matters: the save is not tried until the question is settled. No refill is asked
    // for, as the dialog is about to close.
    if (ConfirmMissingResults() && SaveCovers(false)) {
        accept();
        Global::RefreshMainPanelView(0);
    }
}

// Same path as OK, but the dialog stays open and the table is refilled after a successful save. An
// empty table is passed over silently.
void TPastureCoversForm::btApplyClick()
{
    TBusy busy;
    PostIfEditing();
    if (LSPastureCovers::WorkRowCount() > 0 && ConfirmMissingResults())
        SaveCovers(true);
}

namespace LSWizard {

// Runs the dialog modally and returns once it closes. True does not prove that anything was saved,
// since OK also accepts when there is nothing to save.
bool ShowPastureCovers(const QList<int> &Sources, const QList<int> &Destinations, int MoveJobNo, TDateTime TheDate)
{
    LSPastureCovers::TCoversRequest r;
    r.Sources = Sources;
    r.Destinations = Destinations;
    r.MoveJobNo = MoveJobNo;
    r.Date = SysUtils::DateOf(TheDate);
    TPastureCoversForm form(r);
    return form.exec() == QDialog::Accepted;
}

// Empty lists and job number 0 ask for general mode, dated today as the job services see it.
bool ShowPastureCoversToday()
{
    return ShowPastureCovers({}, {}, 0, LSJobServices::GetTodaysDate());
}

} // namespace LSWizard
