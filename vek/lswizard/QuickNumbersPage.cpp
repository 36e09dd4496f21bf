/*
 * Edits mob numbers, one grid line per mob, over the LS_QuickAdd work table. Picked mobs enter
 * through TakeMobs, which fills the line and keeps a copy of the mob in the shared wizard data
 * under the line number. Counts are typed or come from the death causes dialog, and each change
 * leads to ValidateRow, which switches the wizard's Commit button. The wizard drives the page
 * through panel hooks: PanelNew empties the tables, OnExit checks every line when moving forwards,
 * and PanelPost saves. FSettingTally marks counts written by code rather than typed.
 */
#include "vek/lswizard/QuickNumbersPage.h"

#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "platform/db/DB.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/PickForms.h"
#include "vek/livestock/LSAgistment.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSLookups.h"
#include "vek/livestock/LSPageSupport.h"
#include "vek/livestock/LSPickLists.h"
#include "vek/livestock/LSSettings.h"
#include "vek/animals/MobPdkAnimals.h"
#include "vek/lswizard/LSPageControls.h"
#include "vek/lswizard/SelectAnimalPage.h"
#include "vek/base/Registry.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using LSJobServices::LSWizardData;
using LSJobServices::TLSWizardData;
using namespace LSPageControls;

namespace {
// The grid's columns in order, with their captions; the counts of a line are the editable ones.
const struct {
    const char *Field, *Caption;
    // Stops typing only: the page itself fills these columns through SetReadOnlyValue.
    bool ReadOnly;
    int Width; // characters
    // Shown only when LSSettings::IsQuvoClient is true.
    bool QuvoOnly;
} kColumns[] = {
    {"MobCode", "Mob Code", true, 18, false},
    {"Group", "Mob~Description", true, 20, false},
    {"MobTally", "Mob Tally", true, 6, false},
    {"Pdk", "Pdk ", true, 10, false},
    {"YearGroup", "Year~Group", false, 5, true},
    {"BreedID", "Breed", false, 8, true},
    {"MarketCategoryID", "Market~Category", false, 8, true},
    {"Weight", "Avg LW", false, 7, true},
    {"Tally", "Deaths", false, 8, false},
    {"Add", "Adjustment~Add", false, 10, false},
    {"Remove", "Adjustment~Remove", false, 10, false},
    {"RDeaths", "Reinstated~Deaths", false, 10, false},
    {"KFH", "Rations", false, 6, false},
    {"RRations", "Reinstated~Rations", false, 10, false},
    {"Lost", "Lost ", false, 6, false},
    {"Found", "Found ", false, 6, false},
};
// The fields that start at zero on a new line and trigger CountChanged. KFD is among them though
// the grid has no column for it. Tally is the number of deaths; the size of the mob is MobTally.
const char *const kCounts[] = {"Tally", "Add", "Remove", "RDeaths", "KFD", "KFH", "RRations", "Lost", "Found"};

} // namespace

TDeathsQAForm::TDeathsQAForm(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("DeathsQAForm"));
    setWindowTitle(QStringLiteral("Alter Mob Numbers"));
    const TPageFrame frame = MakePageFrame(this, QStringLiteral("Alter Mob Numbers"));
    ovWizardPanel1 = frame.Panel;
    paTitle = frame.Title;
    stOnlyView = frame.OnlyView;
    QVBoxLayout *main = frame.Layout;
    auto *top = new QHBoxLayout;
    lblFarms = new QLabel(QStringLiteral("Farm"), ovWizardPanel1);
    cbFarms = new QComboBox(ovWizardPanel1);
    cbFarms->setObjectName(QStringLiteral("cbFarms"));
    cbFarms->setMinimumWidth(180);
    lblCategory = new QLabel(QStringLiteral("Category"), ovWizardPanel1);
    cbCategory = new QComboBox(ovWizardPanel1);
    DBNavigator1 = new TPickNavigator(ovWizardPanel1);
    DBNavigator1->setFixedSize(100, 25);
    top->addWidget(lblFarms);
    top->addWidget(cbFarms);
    top->addWidget(lblCategory);
    top->addWidget(cbCategory);
    top->addStretch();
    top->addWidget(DBNavigator1);
    main->addLayout(top);
    grData = new TDBGrid(ovWizardPanel1);
    grData->setObjectName(QStringLiteral("grData"));
    grData->SetOptions(dgEditing | dgTitles | dgIndicator | dgColLines | dgRowLines | dgEnterToTab | dgAllowInsert |
                      dgAllowDelete);
    main->addWidget(grData, 1);

    // The query takes the grid columns first, then fields that are only carried along. The
    // brackets are needed because names such as Group and Add are reserved words in SQL.
    QStringList columns;
    for (const auto &c : kColumns)
        columns << QStringLiteral("[%1]").arg(QLatin1String(c.Field));
    for (const char *rest : {"LineNo", "KFD", "IAREntered", "MobIsInternalAgistment", "DestMobID", "IARTally", "PdkID",
                             "MobID", "CatID", "DSE", "CS", "BW", "Days"})
        columns << QStringLiteral("[%1]").arg(QLatin1String(rest));
    tbAlterNumbers = dbUtil::OpenWorkQuery(
        QStringLiteral("SELECT %1 FROM LS_QuickAdd ORDER BY [LineNo]").arg(columns.join(QStringLiteral(", "))), true);
    dsAlterNumbers = std::make_unique<TDataSource>(tbAlterNumbers.get());
    // Visibility is settled before the grid is linked, because the grid takes its columns from the
    // fields shown at that moment.
    SetupFields();
    grData->SetDataSource(dsAlterNumbers.get());
    DBNavigator1->SetDataSource(dsAlterNumbers.get());

    // A new line gets its number at once, since staged causes, chosen animals and the mob copy are
    // all filed under it.
    tbAlterNumbers->OnNewRecord = [this](TDataSet *) {
        SetReadOnlyValue("LineNo", LSNumberChanges::NextQuickLineNo());
        for (const char *c : kCounts)
            Field(c)->SetAsInteger(0);
        SetReadOnlyValue("IAREntered", false);
        Field("MobIsInternalAgistment")->SetAsBoolean(false);
    };
    // Last check before a line is stored. A new tally below zero is reported and the post aborted,
    // so the line stays in edit for correction. This holds for posts made by code as well.
    tbAlterNumbers->BeforePost = [this](TDataSet *) {
        if (CurrentLine().NewTally() < 0) {
            VekMessage::ShowMessageBox(LSWizardData().OperationName, QStringLiteral("Please Note"),
                                       QStringLiteral("\n") + LSNumberChanges::NegativeTallyText + QStringLiteral("\n"),
                                       VekMessage::mkNote, VekMessage::taCenter);
            throw EAbort();
        }
        SetReadOnlyValue("DestMobID", 0);
        // The flag is worked out again on each post, as changed counts may no longer match the
        // animals chosen. It is skipped where SetupFields left the column hidden.
        if (Field("IAREntered")->Visible())
            SetReadOnlyValue("IAREntered", LineAnimalsFit());
    };
    // Posting, deleting and cancelling can each change whether the whole set of lines is valid, so
    // all three check again and update Commit.
    tbAlterNumbers->AfterPost = [this](TDataSet *) { ValidateRow(); };
    tbAlterNumbers->AfterDelete = [this](TDataSet *) { ValidateRow(); };
    tbAlterNumbers->AfterCancel = [this](TDataSet *) { ValidateRow(); };
    // Runs before the delete because LineNo can still be read then. The line's staged details and
    // its mob copy go with it; left behind, they would belong to no line.
    tbAlterNumbers->BeforeDelete = [this](TDataSet *DataSet) {
        const int line = IntOf("LineNo");
        if (DataSet->IsEmpty() || line <= 0)
            return;
        LSNumberChanges::ClearLineDetails(line);
        RemoveLineMob(line);
    };
    DBNavigator1->BeforeAction = [this](TPickNavigator::TNavigateBtn Button) {
        if (Button != TPickNavigator::nbInsert)
            return;
        // New lines go at the end of the grid, not at the cursor.
        tbAlterNumbers->Append();
        // The line has already been appended, so the abort keeps the navigator from inserting a
        // second one at the cursor.
        throw EAbort();
    };
    grData->installEventFilter(this);
    // The client-company columns no step writes stand out, but for the cell being typed in.
    grData->OnCalcCellColors = [](TDBGrid *, TField *F, int State, bool, TCellAttributes &A) {
        if (F && (State & gsFocused) == 0 &&
            (F->FieldName() == QLatin1String("Weight") || F->FieldName() == QLatin1String("BreedID")))
            A.Brush = QColor(Qt::yellow);
    };
    grData->SetCellDialog(QStringLiteral("MobCode"),
                          [this](TDBGrid *, TField *) { AppHooks::Guarded([this] { cbxMobCode2CustomDlg(); }); });
    grData->SetCellDialog(QStringLiteral("IAREntered"),
                          [this](TDBGrid *, TField *) { AppHooks::Guarded([this] { IARDetailsCustomDlg(); }); });

    ovWizardPanel1->OnCreate = [](QObject *) { LSWizardData().Mobs.Clear(); };
    ovWizardPanel1->OnNew = [this](QObject *) { PanelNew(); };
    ovWizardPanel1->OnEntry = [](QObject *) { SetWizardCaption(); };
    ovWizardPanel1->OnActivate = [this](QObject *) {
        if (grData->isVisible() && grData->isEnabled())
            grData->setFocus();
    };
    // No page follows this one, so the wizard may go back but not on.
    ovWizardPanel1->OnCanChange = [](QObject *, bool &Forwards, bool &Backwards) {
        Forwards = false;
        Backwards = true;
    };
    // Asked without messages: a query about the button state must not open a box.
    ovWizardPanel1->OnCanFinish = [this](QObject *, bool &CanFinish) { CanFinish = ValidateRows(false); };
    // Only moving forwards is checked, so the user can go back with unfinished lines.
    ovWizardPanel1->OnExit = [this](QObject *) {
        if (!ovWizard::WizardForm || !ovWizard::WizardForm->MovingForwards)
            return;
        // Must come before the check: for a line still in edit, ValidateRows(true) returns false
        // without saying why.
        PostLine();
        if (!ValidateRows(true))
            throw EAbort();
    };
    ovWizardPanel1->OnPost = [this](QObject *) { PanelPost(); };
    // The query is closed before its tables are cleared, and the shared mob list is emptied so no
    // copies outlive the page.
    ovWizardPanel1->OnDestroy = [this](QObject *) {
        tbAlterNumbers->Close();
        LSNumberChanges::ClearQuickWorkTables();
        LSWizardData().Mobs.Clear();
    };
}

TDeathsQAForm::~TDeathsQAForm() = default;

// Sets visibility, captions and handlers of the fields. It runs in the constructor and again in
// PanelNew after the query is reopened.
void TDeathsQAForm::SetupFields()
{
    for (int i = 0; i < tbAlterNumbers->Fields().Count(); ++i)
        tbAlterNumbers->Fields()[i]->SetVisible(false);
    const bool quvo = LSSettings::IsQuvoClient();
    for (const auto &c : kColumns) {
        TField *f = Field(c.Field);
        f->SetVisible(!c.QuvoOnly || quvo);
        f->SetDisplayLabel(QLatin1String(c.Caption));
        f->SetReadOnly(c.ReadOnly);
        f->SetDisplayWidth(c.Width);
    }
    for (const char *c : kCounts)
        Field(c)->OnChange = [this](TField *F) { AppHooks::Guarded([this, F] { CountChanged(F); }); };
    // Has to follow the column loop, which has just made these three visible.
    for (const char *f : {"Add", "Remove", "RRations"})
        Field(f)->SetVisible(!quvo);
    if (quvo)
        Field("RDeaths")->SetDisplayLabel(QStringLiteral("Recoveries"));
    // With individual animals each line names its animals.
    if (LSPageSupport::IsAnimalMode() && !quvo) {
        TField *iar = Field("IAREntered");
        iar->SetVisible(true);
        iar->SetDisplayLabel(QStringLiteral("IAR~Details"));
        iar->SetReadOnly(true);
        iar->SetDisplayWidth(8);
        // Only the displayed text is changed; the field stays a boolean, and a null shows as
        // blank.
        iar->OnGetText = [](TField *Sender, QString &Text, bool) {
            Text = Sender->IsNull() ? QString()
                   : Sender->AsBoolean() ? QStringLiteral("Valid")
                                         : QStringLiteral("Invalid");
        };
    }
}

// Compares the animals stored for the current line with its counts. It reads the current record,
// so callers must be on the right line.
bool TDeathsQAForm::LineAnimalsFit() const
{
    return LSNumberChanges::CheckLineAnimals(CurrentLine(), IntOf("LineNo"), IntOf("IARTally"));
}

// Lets the user choose the animals behind a line's numbers. A line without a mob, or one for which
// no animals are prepared, opens nothing.
void TDeathsQAForm::IARDetailsCustomDlg()
{
    if (IntOf("MobID") < 1)
        return;
    // Posted first so that the animals are prepared from the stored counts and not from an
    // unfinished edit.
    PostLine();
    const int line = IntOf("LineNo");
    if (LSNumberChanges::PrepareLineAnimals(line) == 0)
        return;
    if (SelectAnimalPage::ShowStockAdjustmentAnimals())
        LSNumberChanges::StoreLineAnimals(line);
    EnsureEditing();
    // Refreshed even when the selection was cancelled, so the column shows the present state
    // either way.
    SetReadOnlyValue("IAREntered", LineAnimalsFit());
    tbAlterNumbers->Post();
    ValidateRow();
}

bool TDeathsQAForm::Editing() const
{
    return tbAlterNumbers->State() == dsEdit || tbAlterNumbers->State() == dsInsert;
}

void TDeathsQAForm::PostLine()
{
    if (Editing())
        tbAlterNumbers->Post();
}

TField *TDeathsQAForm::Field(const char *Name) const
{
    return tbAlterNumbers->FieldByName(QLatin1String(Name));
}

// Null reads as 0, so a count cleared by CountChanged adds nothing and a line without a mob has
// MobID 0.
int TDeathsQAForm::IntOf(const char *Name) const
{
    TField *f = Field(Name);
    return f->IsNull() ? 0 : f->AsInteger();
}

// Gathers the current record into the form the LSNumberChanges checks take. Deaths comes from the
// field named Tally.
LSNumberChanges::TQuickLine TDeathsQAForm::CurrentLine() const
{
    LSNumberChanges::TQuickLine l;
    l.MobID = IntOf("MobID");
    l.MobTally = IntOf("MobTally");
    l.Deaths = IntOf("Tally");
    l.Add = IntOf("Add");
    l.Remove = IntOf("Remove");
    l.RDeaths = IntOf("RDeaths");
    l.KFD = IntOf("KFD");
    l.KFH = IntOf("KFH");
    l.RRations = IntOf("RRations");
    l.Lost = IntOf("Lost");
    l.Found = IntOf("Found");
    return l;
}

// The way to write fields the grid keeps read only. The record must be in edit or insert state,
// hence the calls to EnsureEditing before it.
void TDeathsQAForm::SetReadOnlyValue(const char *Name, const QVariant &Value)
{
    dbUtil::ForceFieldValue(Field(Name), Value, nullptr);
}

// Leaves a line already in edit or insert alone, so a freshly appended one is filled instead of
// being replaced. An empty table has no record to edit, so a line is appended.
void TDeathsQAForm::EnsureEditing()
{
    if (!Editing()) {
        if (tbAlterNumbers->IsEmpty())
            tbAlterNumbers->Append();
        else
            tbAlterNumbers->Edit();
    }
}

// Returns whether the current line is good, while Commit needs every line to be good. The button
// is touched only when this page is the wizard's current one, as other pages share it.
bool TDeathsQAForm::ValidateRow()
{
    const bool ok = !tbAlterNumbers->IsEmpty() && LSNumberChanges::QuickLineProblem(CurrentLine()).isEmpty() &&
                    LineAnimalsFit();
    if (ovWizard::WizardForm && ovWizard::WizardForm->CurrentForm == this)
        ovWizard::WizardForm->Commit->setEnabled(ok && ValidateRows(false));
    return ok;
}

// True when there is at least one line and none has a problem; an empty grid cannot be finished.
bool TDeathsQAForm::ValidateRows(bool ShowMessage)
{
    // Every line is saved as a job: each must pass, not only the current one.
    if (tbAlterNumbers->IsEmpty())
        return false;
    // Walking the table would move off the line being typed, so only that line is judged. With
    // ShowMessage the answer is always false here, which is why OnExit posts first.
    if (Editing())
        return LSNumberChanges::QuickLineProblem(CurrentLine()).isEmpty() && LineAnimalsFit() && !ShowMessage;
    const int current = tbAlterNumbers->RecNo();
    for (tbAlterNumbers->First(); !tbAlterNumbers->Eof(); tbAlterNumbers->Next()) {
        QString problem = LSNumberChanges::QuickLineProblem(CurrentLine());
        if (problem.isEmpty() && !LineAnimalsFit())
            problem = QStringLiteral("The animals chosen do not match the numbers of the line.");
        if (problem.isEmpty())
            continue;
        if (ShowMessage)
            VekMessage::ShowMessageBox(LSWizardData().OperationName, QStringLiteral("Please Note"),
                                       QStringLiteral("Line %1: ").arg(tbAlterNumbers->RecNo()) + problem,
                                       VekMessage::mkNote, VekMessage::taCenter);
        else
            tbAlterNumbers->SetRecNo(current);
        return false;
    }
    tbAlterNumbers->SetRecNo(current);
    return true;
}

// Runs on every change of a count. For a mob on agistment a non-zero count is taken out again: 5
// typed in Lost becomes null, which IntOf reads as 0.
void TDeathsQAForm::CountChanged(TField *F)
{
    // Ignores changes made by code, including the Clear below, which fires this handler again.
    if (FSettingTally)
        return;
    const int mob = IntOf("MobID");
    if (mob > 0 && !F->IsNull() && F->AsInteger() != 0 && LSAgistment::IsMobOnAgistment(mob)) {
        // Nothing is counted for a mob away on agistment.
        FSettingTally = true;
        F->Clear();
        FSettingTally = false;
    }
    ValidateRow();
}

// Drops the mob copy filed under a line number. A line that never had a mob is not found, and
// nothing happens.
void TDeathsQAForm::RemoveLineMob(int LineNo)
{
    TKeyedList<TMobObj> &mobs = LSWizardData().Mobs;
    const int index = LSPickLists::FindMobObjByRowID(&mobs, LineNo);
    if (index >= 0)
        mobs.Delete(index);
}

// Opens the mob picker through the registry, so this page does not depend on the picker's code. If
// none is registered, the cell button does nothing.
void TDeathsQAForm::cbxMobCode2CustomDlg()
{
    if (!Registry::Entry<LSWizard::TMobCodesPicker>())
        return;
    const TLSWizardData &w = LSWizardData();
    LSWizard::TMobCodesRequest request;
    request.FarmID = cbFarms->currentData().toInt();
    request.OperationID = w.OperationID;
    request.Sequence = w.Sequence();
    request.AtDate = w.GetJobDate();
    request.AnimalMode = LSPageSupport::IsAnimalMode();
    // The vector owns the picked mobs and frees them on return; TakeMobs therefore stores copies.
    std::vector<std::unique_ptr<TMobObj>> chosen;
    if (Registry::Entry<LSWizard::TMobCodesPicker>()(request, chosen))
        TakeMobs(chosen);
}

void TDeathsQAForm::TakeMobs(std::vector<std::unique_ptr<TMobObj>> &Mobs)
{
    const bool quvo = LSSettings::IsQuvoClient();
    for (size_t i = 0; i < Mobs.size(); ++i) {
        const TMobObj &mob = *Mobs[i];
        if (quvo && mob.YearBorn.trimmed().compare(QLatin1String("MX"), Qt::CaseInsensitive) == 0) {
            // No list of stock-return year groups exists for mixed ages yet.
            VekMessage::ShowMessageBox(windowTitle(), mob.MobCode,
                                       QStringLiteral("There appears to be no Stock Return Year Groups for this Stock "
                                                      "Class"),
                                       VekMessage::mkError, VekMessage::taCenter);
            throw EAbort();
        }
        // The line filled in the previous round is posted before the next is appended.
        if (i > 0) {
            PostLine();
            tbAlterNumbers->Append();
        }
        EnsureEditing();
        SetReadOnlyValue("MobID", mob.MobID);
        SetReadOnlyValue("MobCode", mob.MobCode);
        SetReadOnlyValue("Group", mob.Group);
        SetReadOnlyValue("PdkID", mob.PdkID);
        SetReadOnlyValue("DSE", mob.DSE);
        SetReadOnlyValue("CS", mob.CSin);
        SetReadOnlyValue("BW", mob.BodyWgt);
        SetReadOnlyValue("Days", mob.DaysIn);
        // The identified animals of the mob at the end of the job's day.
        if (LSPageSupport::IsAnimalMode())
            SetReadOnlyValue("IARTally",
                             MobPdkAnimals::CountAnimalsInMobPdk(mob.MobID, mob.PdkID, 99999999,
                                                                 LSWizardData().GetJobDate(), false, false));
        SetReadOnlyValue("CatID", mob.CatID);
        SetReadOnlyValue("MobIsInternalAgistment", false);
        SetReadOnlyValue("MobTally", mob.Tally);
        SetReadOnlyValue("Pdk", mob.Pdk);
        if (quvo)
            SetReadOnlyValue("YearGroup", mob.YearBorn);
        const int line = IntOf("LineNo");
        // A line may be given another mob, so the earlier copy is removed first; otherwise the
        // list would hold two for one line.
        RemoveLineMob(line);
        std::unique_ptr<TMobObj> copy = LSMobObjects::CopyMobObject(mob);
        // In the copy BodyWgt carries the line number, not a weight, and RemoveLineMob looks the
        // copy up by line number. The real body weight has already gone into the BW field.
        copy->BodyWgt = line;
        LSWizardData().Mobs.Add(mob.MobCode, std::move(copy));
        tbAlterNumbers->Post();
    }
    grData->viewport()->update();
    ValidateRow();
}

// Makes the Delete key clear the deaths of a line while the causes dialog is attached to that
// cell. Returning true keeps the key from the grid; in all other cases the grid handles it as
// usual.
bool TDeathsQAForm::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == grData && Event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Delete) {
        const TField *f = grData->ColumnField(grData->currentIndex().column());
        if (f && f->FieldName() == QLatin1String("Tally") && grData->HasCellDialog(grData->currentIndex().column())) {
            AppHooks::Guarded([this] { ClearLineDeaths(); });
            return true;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

// Empties the staged causes together with the count, so the stored causes never add up to more
// than the deaths shown.
void TDeathsQAForm::ClearLineDeaths()
{
    const int line = IntOf("LineNo");
    LSNumberChanges::StoreLineCauses(line, IntOf("MobID"), IntOf("PdkID"), {});
    EnsureEditing();
    // Keeps CountChanged out of the way; the post below still leads to ValidateRow through
    // AfterPost.
    FSettingTally = true;
    Field("Tally")->SetAsInteger(0);
    FSettingTally = false;
    PostLine();
}

// Opens the causes of death for a line: the staged causes go in as rows, and the edited rows come
// back with a total that becomes the line's deaths. Lines without a mob, or with one on agistment,
// are passed over.
void TDeathsQAForm::DeathsCustomDlg()
{
    const int mob = IntOf("MobID"), pdk = IntOf("PdkID"), line = IntOf("LineNo");
    if (mob < 1 || LSAgistment::IsMobOnAgistment(mob))
        return;
    TDeathCauseRows rows;
    for (const LSNumberChanges::TStagedCause &c : LSNumberChanges::StagedCauses(line))
        rows << TDeathCauseRow{c.FateID, c.NumberOfDeaths, mob, pdk, 0, 0};
    PostLine();
    int total = 0;
    // ExecDeathCauses, when set, takes the place of the standard dialog and gets the same rows and
    // total to fill.
    const bool ok =
        ExecDeathCauses ? ExecDeathCauses(line, rows, total) : ShowDeathCauses(line, mob, pdk, 0, 0, rows, total);
    // A cancelled dialog leaves both the staged causes and the count as they were.
    if (!ok)
        return;
    LSNumberChanges::TStagedCauses staged;
    for (const TDeathCauseRow &r : rows)
        staged << LSNumberChanges::TStagedCause{r.FateID, r.NumberOfDeaths};
    LSNumberChanges::StoreLineCauses(line, mob, pdk, staged);
    EnsureEditing();
    FSettingTally = true;
    Field("Tally")->SetAsInteger(total);
    FSettingTally = false;
    tbAlterNumbers->Post();
}

// Prepares an empty grid for a new run of the wizard. The query is closed around the clearing so
// that it reopens on empty tables, and the mob list is cleared with them to keep both in step.
void TDeathsQAForm::PanelNew()
{
    SetWizardCaption();
    // A new pass starts from no lines; the lines then live until the wizard closes, whatever takes the focus.
    tbAlterNumbers->Close();
    LSNumberChanges::ClearQuickWorkTables();
    tbAlterNumbers->Open();
    SetupFields();
    LSWizardData().Mobs.Clear();
    FillCombo(cbFarms, LSLookups::FarmComboItems(!LSSettings::IsQuvoClient(), false));
    FillCombo(cbCategory, LSLookups::CategoryComboItems(true, 0, false));
    if (cbFarms->count() > 0)
        cbFarms->setCurrentIndex(0);
    lblCategory->hide();
    cbCategory->hide();
    // Decides whether deaths are entered by cause or as a plain number. An unreadable setting
    // falls back to causes.
    bool causes = true;
    try {
        causes = ConfigFiler::GetConfigBoolean(3, QStringLiteral("DeathCauses"), true);
    } catch (const Exception &) {
    }
    if (causes)
        grData->SetCellDialog(QStringLiteral("Tally"),
                              [this](TDBGrid *, TField *) { AppHooks::Guarded([this] { DeathsCustomDlg(); }); });
    else
        grData->ClearCellDialog(QStringLiteral("Tally"));
    // Linked again so that the grid picks up the columns SetupFields has just chosen.
    grData->SetDataSource(dsAlterNumbers.get());
    if (ovWizard::WizardForm)
        ovWizard::WizardForm->Commit->setEnabled(false);
}

// Saves the lines with the job notes. The grid is disabled meanwhile, and the local struct enables
// it and resets the cursor however the method ends.
void TDeathsQAForm::PanelPost()
{
    const TLSWizardData &w = LSWizardData();
    Global::BeginBusyCursor();
    grData->setEnabled(false);
    struct TEnd {
        TDBGrid *Grid;
        ~TEnd()
        {
            Grid->setEnabled(true);
            Global::ResetBusyCursor();
        }
    } end{grData};
    try {
        // May abort through BeforePost if the new tally is negative; nothing has been saved at
        // that point.
        PostLine();
        LSNumberChanges::PostQuickEntryLines(w.JobNotes ? *w.JobNotes : QStringList());
        // Each line is a job of its own: the replay after the save runs over every mob from the job date.
        LSWizardData().Mobs.Clear();
    } catch (const EAbort &) {
        // An abort has already been explained to the user, so it passes on without a second
        // message.
        throw;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Alter Mob Numbers Post"));
        // Once the error has been shown it is turned into an abort, so the wizard learns that the
        // save failed without reporting it again.
        throw EAbort();
    }
}
