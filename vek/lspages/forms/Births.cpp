/*
 * Records births in three steps: the dam mobs are chosen in an outline or through ticked animals,
 * the numbers are entered, and the live offspring are spread over mobs in a grid on the LSBirths
 * work table. The wizard's events drive the page: PanelNew fills it (LoadJob for an edited job),
 * PanelExit checks it and PanelPost writes it. The wizard's Mobs list holds the chosen dams and
 * TotalDamTally their head. Finish depends on the grid's tallies adding up to the live number,
 * which CanFinishBirths tests after changes. Loading mutes the handlers while the page fills
 * itself.
 */
#include "vek/lspages/forms/Births.h"

#include "lib/ovcont/RightEdit.h"
#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/MultiOutline.h"
#include "platform/rtl/Classes.h"
#include "platform/db/DB.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/JobNotesEdit.h"
#include "vek/db/widgets/ListGridFields.h"
#include "vek/db/widgets/PickForms.h"
#include "vek/livestock/LSEditRecs.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSLookups.h"
#include "vek/livestock/LSPageSupport.h"
#include "vek/livestock/LSSettings.h"
#include "vek/livestock/LSStockingQueries.h"
#include "vek/livestock/LSWorkLines.h"
#include "vek/livestock/forms/LSMatingSeasons.h"
#include "vek/livestock/forms/LSNewMobForm.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/forms/SelectAnimalsFrame.h"
#include "vek/livestock/LSAnimalContext.h"
#include "vek/livestock/LSJobAnimals.h"
#include "vek/lspages/LSBirthAnimals.h"
#include "vek/lspages/LSBreeding.h"
#include "vek/lspages/forms/SelectAnimalsIAR.h"
#include "vek/lspages/forms/BreedingPage.h"
#include "vek/lswizard/LSPageControls.h"
#include "vek/lswizard/MobAttribsPage.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using LSJobServices::LSWizardData;
using LSJobServices::TLSWizardData;
using namespace LSPageControls;

namespace {

void Problem(const QString &Caption, const QString &Text)
{
    VekMessage::ShowMessageBox(Caption, QStringLiteral("Problem"), Text, VekMessage::mkError, VekMessage::taCenter);
}

} // namespace

// The widgets are made first, then the work table is opened, then the handlers are attached,
// because the handlers reach for both. The wizard's own events are hooked last.
TBirthsFrm::TBirthsFrm(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("BirthsFrm"));
    setWindowTitle(QStringLiteral("Record Births"));
    const TPageFrame frame = MakePageFrame(this, QStringLiteral("Recording Births"));
    ovWizardPanel1 = frame.Panel;
    paTitle = frame.Title;
    stOnlyView = frame.OnlyView;
    QVBoxLayout *main = frame.Layout;

    auto *upper = new QHBoxLayout;
    main->addLayout(upper, 1);
    paDams = new QWidget(ovWizardPanel1);
    auto *dams = new QVBoxLayout(paDams);
    dams->setContentsMargins(0, 0, 0, 0);
    lblStep1 = new QLabel(QStringLiteral("Step 1 : Select the mothers' mobs"), paDams);
    dams->addWidget(lblStep1);
    tshMobs = new QWidget(paDams);
    auto *mobs = new QVBoxLayout(tshMobs);
    mobs->setContentsMargins(0, 0, 0, 0);
    const TFarmCategoryRow pickers = MakeFarmCategoryRow(tshMobs, QStringLiteral("Farm"));
    laFarm = pickers.FarmLabel;
    cbFarm = pickers.Farm;
    laCategory = pickers.CategoryLabel;
    laCategory->setText(QStringLiteral("&Category"));
    cbStock = pickers.Category;
    mobs->addLayout(pickers.Layout);
    MO = MakeMobOutline(tshMobs, true);
    mobs->addWidget(MO, 1);
    const TDamTabs tabs = MakeDamTabs(paDams, tshMobs, QString());
    pcSelect = tabs.Tabs;
    tshAnimals = tabs.Animals;
    FrameSelectAnimals1 = tabs.Frame;
    // The dams carry this fixed SAID, while a newborn animal's SAID is the number of its offspring
    // line, as LoadJob shows. That keeps the two groups apart in the job's animals.
    FrameSelectAnimals1->FrameSAID = LSBirthAnimals::DamSAID;
    dams->addWidget(pcSelect, 1);
    upper->addWidget(paDams, 3);

    paNumbers = new QWidget(ovWizardPanel1);
    auto *numbers = new QGridLayout(paNumbers);
    numbers->setContentsMargins(0, 0, 0, 0);
    numbers->addWidget(new QLabel(QStringLiteral("Step 2 : Enter the numbers"), paNumbers), 0, 0, 1, 3);
    edtMothers = BreedingNumberEdit(paNumbers, "edtMothers", 0);
    edtLive = BreedingNumberEdit(paNumbers, "edtLive", 0);
    edtStillborn = BreedingNumberEdit(paNumbers, "edtStillborn", 0);
    lblOf = new QLabel(QStringLiteral("of 0"), paNumbers);
    lblOf->setObjectName(QStringLiteral("lblOf"));
    lblPercentage = new QLabel(QStringLiteral("0%"), paNumbers);
    lblPercentage->setObjectName(QStringLiteral("lblPercentage"));
    const auto row = [&](int Row, const char *Caption, QWidget *Edit, QWidget *After) {
        auto *l = new QLabel(QLatin1String(Caption), paNumbers);
        l->setBuddy(Edit);
        numbers->addWidget(l, Row, 0);
        numbers->addWidget(Edit, Row, 1);
        if (After)
            numbers->addWidget(After, Row, 2);
    };
    row(1, "Enter the number of &Mothers", edtMothers, lblOf);
    row(2, "Number of Live &Offspring", edtLive, nullptr);
    row(3, "Number of &Stillborn Offspring", edtStillborn, nullptr);
    numbers->addWidget(new QLabel(QStringLiteral("Percentage of Offspring"), paNumbers), 4, 0);
    numbers->addWidget(lblPercentage, 4, 1);
    btnMobAttribs = new QPushButton(QStringLiteral("Mob Attributes..."), paNumbers);
    btnMobAttribs->setObjectName(QStringLiteral("btnMobAttribs"));
    numbers->addWidget(btnMobAttribs, 5, 0);
    paSeason = new QWidget(paNumbers);
    auto *season = new QHBoxLayout(paSeason);
    season->setContentsMargins(0, 0, 0, 0);
    cbxMatingSeason = new QComboBox(paSeason);
    cbxMatingSeason->setObjectName(QStringLiteral("cbxMatingSeason"));
    // Room for a season's name beside its caption and button.
    cbxMatingSeason->setMinimumContentsLength(12);
    cbxMatingSeason->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    btnNewSeason = new QPushButton(QStringLiteral("New..."), paSeason);
    btnNewSeason->setObjectName(QStringLiteral("btnNewSeason"));
    season->addWidget(new QLabel(QStringLiteral("Reproductive Season"), paSeason));
    season->addWidget(cbxMatingSeason, 1);
    season->addWidget(btnNewSeason);
    numbers->addWidget(paSeason, 6, 0, 1, 3);
    numbers->setRowStretch(7, 1);
    upper->addWidget(paNumbers, 2);

    paOffspring = new QWidget(ovWizardPanel1);
    auto *offspring = new QVBoxLayout(paOffspring);
    offspring->setContentsMargins(0, 5, 0, 0);
    lblStep3 = new QLabel(QStringLiteral("Step 3 : Select offspring mobs"), paOffspring);
    offspring->addWidget(lblStep3);
    DBNavigator1 = new TPickNavigator(paOffspring);
    DBNavigator1->setFixedSize(100, 25);
    auto *tools = new QHBoxLayout;
    tools->addWidget(DBNavigator1);
    btnDuplicate = new QPushButton(QStringLiteral("Duplicate Row"), paOffspring);
    btnDuplicate->setObjectName(QStringLiteral("btnDuplicate"));
    btnTools = new QPushButton(QStringLiteral("&Tools"), paOffspring);
    btnTools->setObjectName(QStringLiteral("btnTools"));
    pmTools = new QMenu(btnTools);
    pmTools->setObjectName(QStringLiteral("pmTools"));
    for (const char *item : {"Pre-saved Mixes", "Save as new Mix...", "Browse/Rename/Delete Mixes..."})
        pmTools->addAction(QLatin1String(item));
    btnTools->setMenu(pmTools);
    btnDuplicate->hide();
    btnTools->hide();
    tools->addWidget(btnDuplicate);
    tools->addWidget(btnTools);
    tools->addStretch();
    offspring->addLayout(tools);
    grdOffspring = new TDBGrid(paOffspring);
    grdOffspring->setObjectName(QStringLiteral("grdOffspring"));
    grdOffspring->SetOptions(dgEditing | dgTitles | dgIndicator | dgColLines | dgRowLines | dgEnterToTab | dgAllowInsert);
    offspring->addWidget(grdOffspring, 1);
    auto *footer = new QHBoxLayout;
    lblMobCount = new QLabel(QStringLiteral("Offspring Mobs: 0"), paOffspring);
    lblMobCount->setObjectName(QStringLiteral("lblMobCount"));
    lblToAssign = new QLabel(QStringLiteral(" "), paOffspring);
    lblToAssign->setObjectName(QStringLiteral("lblToAssign"));
    lblTotal = new QLabel(QStringLiteral("0"), paOffspring);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setMinimumWidth(40);
    lblTotalText = new QLabel(QStringLiteral("Total (must match No. of Live Offspring) "), paOffspring);
    footer->addWidget(lblMobCount);
    footer->addWidget(lblToAssign);
    footer->addStretch();
    footer->addWidget(lblTotalText);
    footer->addWidget(lblTotal);
    offspring->addLayout(footer);
    main->addWidget(paOffspring, 1);

    tbBirths = dbUtil::OpenWorkQuery(QStringLiteral("SELECT * FROM LSBirths ORDER BY AutoID"), true);
    dsBirths = std::make_unique<TDataSource>(tbBirths.get());
    // The fields get their captions and visibility before the grid is connected to the table.
    SetupFields();
    grdOffspring->SetDataSource(dsBirths.get());
    grdOffspring->installEventFilter(this);
    DBNavigator1->SetDataSource(dsBirths.get());

    // A new line starts with MobID -1, meaning no mob yet, and BeforePost refuses to store it in
    // that state. While Loading is set no defaults are written.
    tbBirths->OnNewRecord = [this](TDataSet *) {
        if (Loading)
            return;
        dbUtil::ForceFieldValue(Field("LineNo"), LSBreeding::NextLineNo(), nullptr);
        dbUtil::ForceFieldValue(Field("MobID"), -1, nullptr);
        dbUtil::ForceFieldValue(Field("Tally"), 0, nullptr);
        dbUtil::ForceFieldValue(Field("Attribs"), false, nullptr);
    };
    // Three rules guard a line: it has a mob, the mob is not one of the dams, and no other line
    // has the same mob. The first fails silently, the other two with a message. EAbort stops the
    // post and leaves the line open, which is why callers look at Editing() after posting.
    tbBirths->BeforePost = [this](TDataSet *) {
        const int mob = Field("MobID")->IsNull() ? -1 : Field("MobID")->AsInteger();
        if (mob <= 0)
            throw EAbort();
        const TKeyedList<TMobObj> &dams = LSWizardData().Mobs;
        // Only the MobID is compared, so a dam mob is refused as an offspring mob whatever paddock
        // it stands in.
        for (int i = 0; i < dams.Count(); ++i)
            if (dams.Objects(i)->MobID == mob) {
                Problem(QStringLiteral("Select Offspring Mob"),
                        QStringLiteral("Offspring mob(s) cannot be the same as Dam mob(s)"));
                throw EAbort();
            }
        if (!LSBreeding::IsOffspringMobUnique(mob, Field("LineNo")->AsInteger())) {
            Problem(QStringLiteral("Select Offspring Mob"), QStringLiteral("Mob \"") +
                                                                Field("MobCode")->AsString() +
                                                                QStringLiteral("\" has already been selected as an "
                                                                               "offspring mob"));
            throw EAbort();
        }
    };
    // A failed post is given up without a further message from here; the line stays in edit state
    // for the caller to notice.
    tbBirths->OnPostError = [](TDataSet *, EDatabaseError &, TDataAction &Action) { Action = daAbort; };
    // The line's animals and attributes are found by its LineNo, so they must be released before
    // the row itself is gone.
    tbBirths->BeforeDelete = [this](TDataSet *D) {
        if (D->IsEmpty())
            return;
        if (LSPageSupport::IsAnimalMode())
            LSBirthAnimals::UnassignRowAnimals(Field("MobID")->AsInteger(), Field("LineNo")->AsInteger());
        dbUtil::ExecWorkSQL(
            QStringLiteral("DELETE FROM LSAttributes WHERE [LineNo] = %1").arg(Field("LineNo")->AsInteger()));
    };
    // Post, cancel and delete share one handler, as each can change the row count and the total
    // that Finish depends on.
    const auto changed = [this](TDataSet *) {
        if (Loading)
            return;
        LSWizardData().JobChanged = true;
        UpdateFooter();
        UpdateWizardButtons();
    };
    tbBirths->AfterPost = changed;
    tbBirths->AfterCancel = changed;
    tbBirths->AfterDelete = changed;
    // Insert is turned into an append, so new lines go to the end; EAbort then stops the
    // navigator's own insert. A delete on an empty table is stopped too.
    DBNavigator1->BeforeAction = [this](TPickNavigator::TNavigateBtn Button) {
        if (Button == TPickNavigator::nbInsert) {
            tbBirths->Append();
            throw EAbort();
        }
        if (Button == TPickNavigator::nbDelete && tbBirths->IsEmpty())
            throw EAbort();
    };
    // A title click fills the current line's value of an editable column down into the lines below.
    connect(grdOffspring->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int Column) {
        AppHooks::Guarded([this, Column] {
            // Of the four shown columns only Tally is writable, so a click on another title does
            // nothing.
            if (TField *f = grdOffspring->ColumnField(Column); f && !f->ReadOnly() && !ViewOnly())
                Global::FillDownFieldValue(tbBirths.get(), f->FieldName());
        });
    });
    grdOffspring->SetCellDialog(QStringLiteral("MobCode"),
                                [this](TDBGrid *, TField *) { AppHooks::Guarded([this] { MobCodeDialog(); }); });
    grdOffspring->SetCellDialog(QStringLiteral("Attribs"),
                                [this](TDBGrid *, TField *) { AppHooks::Guarded([this] { MobAttributes(true); }); });

    // Wraps a handler so that it runs through AppHooks::Guarded. The handler is held by value and
    // therefore outlives the constructor.
    const auto guarded = [](auto F) { return [F] { AppHooks::Guarded(F); }; };
    // The combos use activated, which Qt emits only for a choice by the user, so setting an index
    // from code does not reset the page.
    connect(cbFarm, &QComboBox::activated, this, guarded([this] { cbFarmChange(); }));
    connect(cbStock, &QComboBox::activated, this, guarded([this] {
                if (!Loading)
                    cbStockChange();
            }));
    connect(cbxMatingSeason, &QComboBox::activated, this, guarded([this] {
                if (Loading)
                    return;
                LSWizardData().JobChanged = true;
                UpdateWizardButtons();
            }));
    connect(btnNewSeason, &QPushButton::clicked, this, guarded([this] {
                LSMatingSeasons::ShowMatingSeasons();
                // The season chosen before the dialog is passed on, so the refilled combo can
                // return to it.
                FillSeasons(cbxMatingSeason->currentData().toInt());
            }));
    connect(btnMobAttribs, &QPushButton::clicked, this, guarded([this] { MobAttributes(false); }));
    // Ticking a mob rebuilds the dams first, since that renews TotalDamTally. The maximum is then
    // set before the value, so that the new number is within the range in force: two mobs of 60
    // and 40 head propose 100 mothers.
    MO->OnSelect = guarded([this] {
        if (!Loading) {
            BuildDamSelection();
            edtMothers->SetMax(TotalDamTally);
            edtMothers->SetValue(TotalDamTally);
        }
        UpdateWizardButtons();
    });
    for (TRightEdit *e : {edtMothers, edtLive, edtStillborn})
        ConnectUserEdit(e, this, [this, e] {
            if (Loading)
                return;
            // The number of mothers is limited to the head of the chosen dams, and the limit is
            // renewed before the typed number is used.
            if (e == edtMothers)
                edtMothers->SetMax(TotalDamTally);
            LSWizardData().JobChanged = true;
            UpdatePercentage();
            UpdateFooter();
            UpdateWizardButtons();
        });

    {
        // The frame's own handlers run first; the ticked females then become the dam mobs.
        TFrameSelectAnimals *f = FrameSelectAnimals1;
        const auto apply = guarded([this] { ApplyAnimalSelection(); });
        connect(f->lstAnimals, &QListWidget::itemClicked, this, apply);
        for (QAction *a : {f->SelectOriginalAnimals1, f->SelectAll1, f->SelectNone1, f->InvertSelection1, f->Clear1,
                           f->FromCSVFile, f->OriginalAnimalList})
            connect(a, &QAction::triggered, this, apply);
        // The frame's handler for showing animals is replaced here, so it has to call
        // ShowAnimalsFor itself before the dams are rebuilt.
        f->OnShowAnimalsItem = [this, f](QAction *Item) {
            f->ShowAnimalsFor(Item, false);
            ApplyAnimalSelection();
        };
        connect(pcSelect, &QTabWidget::currentChanged, this, guarded([this] { pcSelectChange(true); }));
    }

    ovWizardPanel1->OnCreate = [this](QObject *) {
        AttributesEdited = Activated = false;
        paSeason->setVisible(!LSSettings::IsQuvoClient());
        LSWizardData().Mobs.Clear();
        MO->Clear();
        FMobs.clear();
        LSJobAnimals::WizardAnimals().Clear();
    };
    ovWizardPanel1->OnNew = [this](QObject *) { PanelNew(); };
    ovWizardPanel1->OnEntry = [this](QObject *) {
        const TLSWizardData &w = LSWizardData();
        pcSelect->tabBar()->setVisible(LSPageSupport::IsAnimalMode() && !w.ImportFromCSV);
        {
            // The tab chosen before is shown again without regrouping the dams.
            const QSignalBlocker block(pcSelect);
            // An edited job opens on the tab it was saved with, a new job on the tab PanelExit
            // last stored (1 for animals, 0 for mobs). Outside animal mode it is the mobs tab.
            const bool byAnimals = LSPageSupport::IsAnimalMode() &&
                                   (w.IsEdit ? w.SelectByIAR : LSPageSupport::GetLastLSPage() == 1);
            pcSelect->setCurrentWidget(byAnimals ? tshAnimals : tshMobs);
        }
        // Called with false it only brings SelectByIAR, the mothers' field and the Tally cell into
        // line with the tab; the dams stay as they are.
        pcSelectChange(false);
        if (ovWizard::WizardForm && ovWizard::WizardForm->MovingForwards)
            AttributesEdited = false;
        SetWizardCaption();
    };
    // The animal selection is restored once per visit: PanelExit clears Activated, and a repeated
    // activation in between leaves the ticks alone. For a new job this is also where Loading ends.
    ovWizardPanel1->OnActivate = [this](QObject *) {
        if (!Activated && SelectionMode())
            FrameSelectAnimals1->RestoreSelection();
        Activated = true;
        Loading = false;
        cbFarm->setFocus();
        UpdateWizardButtons();
    };
    ovWizardPanel1->OnCanChange = [this](QObject *, bool &Forwards, bool &) { Forwards = CanMoveNext(); };
    ovWizardPanel1->OnCanFinish = [this](QObject *, bool &CanFinish) { CanFinish = CanFinishBirths(); };
    ovWizardPanel1->OnExit = [this](QObject *) { PanelExit(); };
    ovWizardPanel1->OnPost = [this](QObject *) { PanelPost(); };
    ovWizardPanel1->OnDestroy = [this](QObject *) {
        tbBirths->Close();
        MO->Clear();
        FMobs.clear();
        LSWizardData().Mobs.Clear();
    };
}

// The outline is emptied while FMobs still exists. Members are destroyed before the child widgets,
// which go in the QWidget destructor, so the outline would otherwise outlast the mobs it was
// filled from.
TBirthsFrm::~TBirthsFrm()
{
    MO->Clear();
}

// Ctrl+Delete removes the current line. The key is swallowed even when the table is empty or the
// job is view-only, so the grid never handles it itself.
bool TBirthsFrm::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == grdOffspring && Event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(Event);
        if (key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier)) {
            AppHooks::Guarded([this] {
                if (!tbBirths->IsEmpty() && !ViewOnly())
                    tbBirths->Delete();
            });
            return true;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

// The label is the only record of the view-only state. isHidden() is asked because isVisible()
// would also be false while the page itself is not on screen.
bool TBirthsFrm::ViewOnly() const
{
    return !stOnlyView->isHidden();
}

TField *TBirthsFrm::Field(const char *Name) const
{
    return tbBirths->FieldByName(QLatin1String(Name));
}

bool TBirthsFrm::Editing() const
{
    return Global::IsEditOrInsert(tbBirths.get());
}

// Runs again after each reopening of the table. It hides everything, then shows four columns.
// ViewOnly() is part of the read-only flag, so the view-only label must be set before this is
// called.
void TBirthsFrm::SetupFields()
{
    for (int i = 0; i < tbBirths->Fields().Count(); ++i)
        tbBirths->Fields()[i]->SetVisible(false);
    const struct {
        const char *Field, *Caption;
        int Width;
        bool ReadOnly;
    } shown[] = {{"MobCode", "Mob Code", 25, true},
                 {"Group", "Description", 20, true},
                 {"Tally", "Number", 10, false},
                 {"Attribs", "Attributes", 10, true}};
    for (const auto &c : shown) {
        TField *f = Field(c.Field);
        f->SetVisible(true);
        f->SetDisplayLabel(QLatin1String(c.Caption));
        f->SetDisplayWidth(c.Width);
        f->SetReadOnly(c.ReadOnly || ViewOnly());
    }
    // The flag is shown as a word or as an empty cell; the stored value stays a boolean.
    Field("Attribs")->OnGetText = [](TField *Sender, QString &Text, bool) {
        Text = Sender->AsBoolean() ? QStringLiteral("Entered") : QString();
    };
    Field("Tally")->OnChange = [this](TField *) {
        AppHooks::Guarded([this] {
            if (Loading)
                return;
            // The footer counts the typed tally before the line is posted, so the user sees at
            // once what is left to assign.
            UpdateFooter();
            CanFinishBirths();
        });
    };
}

int TBirthsFrm::CategoryLivestockType() const
{
    return LSLookups::GetLivestockTypeOfCategory(cbStock->currentText());
}

void TBirthsFrm::FillSeasons(int KeepMatingID)
{
    FillSeasonCombo(cbxMatingSeason, KeepMatingID, CategoryLivestockType());
}

// Puts numbers, dam total, season and offspring lines back to empty. The table is closed while its
// rows and the attribute work rows are deleted, then opened again, which is why the fields must be
// set up anew.
void TBirthsFrm::ResetEntry()
{
    edtMothers->SetMax(0);
    for (TRightEdit *e : {edtMothers, edtLive, edtStillborn})
        e->SetValue(0);
    TotalDamTally = 0;
    lblOf->setText(QStringLiteral("of 0"));
    lblTotal->setText(QStringLiteral("0"));
    lblPercentage->setText(QStringLiteral("0%"));
    cbxMatingSeason->setCurrentIndex(-1);
    tbBirths->Close();
    LSBreeding::ClearBirthsWork();
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM LSAttributes"));
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM LSAttributesDetail"));
    tbBirths->Open();
    SetupFields();
    // The reopened table's hidden fields stay out of the grid also while it is empty.
    Global::SetGridColumnsFromFields(tbBirths.get(), grdOffspring);
    UpdateFooter();
}

// Dams and numbers belong to one farm and category, so a change of either starts the entry afresh,
// offspring lines included.
void TBirthsFrm::cbFarmChange()
{
    ResetEntry();
    FMobs.clear();
    if (!ViewOnly())
        FillBreederOutline(MO, cbFarm->currentText(), cbStock->currentText(), true, LSSettings::IsQuvoClient(), FMobs);
    LSWizardData().Mobs.Clear();
    TotalDamTally = 0;
    CanFinishBirths();
}

void TBirthsFrm::cbStockChange()
{
    cbFarmChange();
    // The seasons offered depend on the livestock type of the category, so they are filled again
    // after it changes; 0 asks for no particular season to be kept.
    FillSeasons(0);
}

// Ticks a mob from code and then does by hand what the outline's OnSelect handler does. It returns
// false and leaves the selection alone when the mob can't be ticked in that paddock.
bool TBirthsFrm::SelectDam(int MobID, int PdkID)
{
    if (!TickMob(MO, MobID, PdkID, true))
        return false;
    BuildDamSelection();
    edtMothers->SetMax(TotalDamTally);
    edtMothers->SetValue(TotalDamTally);
    UpdateWizardButtons();
    return true;
}

// Rebuilds the wizard's dam list from the ticked mobs. The list owns copies, so changes to a dam's
// tally don't reach the outline's own objects.
void TBirthsFrm::BuildDamSelection()
{
    TLSWizardData &w = LSWizardData();
    TotalDamTally = 0;
    w.Mobs.Clear();
    try {
        for (const TMobObj *m : TickedMobs(MO)) {
            std::unique_ptr<TMobObj> copy = LSMobObjects::CopyMobObject(*m);
            // For a new job the present tally becomes the original one. In an edited job the
            // original tally that came with the mob is kept.
            if (!w.IsEdit)
                copy->OriginalTally = copy->Tally;
            // The head and the key are read before the copy is moved into the list, as the pointer
            // is empty afterwards.
            TotalDamTally += copy->HeadStanding();
            // Code and paddock together make the key: mob A12 in paddocks 7 and 9 gives A127 and
            // A129, so it stands in the list once for each paddock.
            const QString key = copy->MobCode.trimmed() + QString::number(copy->PdkID);
            w.Mobs.Add(key, std::move(copy));
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Matings - Build Selection List"));
    }
    // A default season is proposed only when none is chosen; the user's choice is not replaced.
    if (cbxMatingSeason->currentIndex() < 0)
        LSMatingSeasons::SetDefaultMatingSeason(cbxMatingSeason, CategoryLivestockType());
    lblOf->setText(QStringLiteral("of %1").arg(TotalDamTally));
    CanFinishBirths();
}

// The percentage is live offspring over mothers: 95 from 110 is 86.36 and shows 86%. nearbyint
// rounds a half to the even number in the default rounding mode, so 1 from 8 (12.5) shows 12%.
// Without mothers the division is skipped.
void TBirthsFrm::UpdatePercentage()
{
    const int mothers = edtMothers->ValueasInt();
    lblPercentage->setText(
        mothers > 0 ? QString::number(std::nearbyint(double(edtLive->ValueasInt()) / mothers * 100)) + u'%'
                    : QStringLiteral("0%"));
}

// While a line is open, its number and its typed tally are handed along, because the work table
// still has the line as it was last posted. Otherwise the stored rows are enough.
int TBirthsFrm::GetOffspringTotal() const
{
    if (Editing())
        return LSBreeding::OffspringTotal(Field("LineNo")->AsInteger(), Field("Tally")->AsInteger());
    return LSBreeding::OffspringTotal();
}

void TBirthsFrm::UpdateFooter()
{
    if (!tbBirths->Active())
        return;
    const int total = GetOffspringTotal();
    const int live = edtLive->ValueasInt();
    int rows = tbBirths->RecordCount();
    // A line being inserted is not yet in the record count, so it is added here.
    if (tbBirths->State() == dsInsert)
        ++rows;
    lblMobCount->setText(QStringLiteral("Offspring Mobs: %1").arg(rows));
    lblTotal->setText(QString::number(total));
    const int left = live - total;
    // With 50 live and 30 assigned it shows 20 still to assign. The text stays blank when nothing
    // is assigned yet (50 is not below 50), when all are assigned, and when too many are (60 gives
    // -10).
    lblToAssign->setText(left > 0 && left < live ? QString::number(left) + QStringLiteral(" still to assign")
                                                 : QStringLiteral(" "));
}

// Refreshes the percentage, works out whether the job can be saved and sets Commit if this page is
// current. In animal mode with the dams chosen by mobs the result is false, as the animal pages
// must follow. An error is reported and counts as false.
bool TBirthsFrm::CanFinishBirths()
{
    bool ok = false;
    try {
        UpdatePercentage();
        // A job the user may only look at is never saved from here.
        if (!ViewOnly()) {
            ok = BaseCondition() && LSBreeding::NoEmptyOffspringRows() && OffspringMobUnique() &&
                 !(LSPageSupport::IsAnimalMode() && !SelectionMode());
        }
        if (ovWizard::WizardForm && ovWizard::WizardForm->CurrentForm == this)
            ovWizard::WizardForm->Commit->setEnabled(ok);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("Mob Births - Error Testing Exit Status (CanFinish)"));
    }
    return ok;
}

// Next is used only in animal mode. CanFinishBirths sets Commit as well, so the final decision on
// that button comes after it.
void TBirthsFrm::UpdateWizardButtons()
{
    TWizardForm *w = ovWizard::WizardForm;
    const bool current = w && w->CurrentForm == this;
    if (current)
        w->Next->setEnabled(LSPageSupport::IsAnimalMode() && CanMoveNext());
    const bool finish = CanFinishBirths();
    // With the dams chosen by mobs the animal pages come first.
    if (current && LSPageSupport::IsAnimalMode() && !SelectionMode())
        w->Commit->setEnabled(false);
    else if (current)
        w->Commit->setEnabled(finish);
}

// The grid must add up to the live number exactly: with 38 live, lines of 20 and 18 pass, 20 and
// 17 do not. The stillborn number plays no part. In the animals tab at least one female must be
// ticked, in the mobs tab at least one dam mob chosen.
bool TBirthsFrm::BaseCondition()
{
    const int live = edtLive->ValueasInt();
    const bool dams = SelectionMode() ? FrameSelectAnimals1->CountSelectedFemales() > 0 : LSWizardData().Mobs.Count() > 0;
    return edtMothers->ValueasInt() > 0 && TotalDamTally > 0 && live > 0 && live == GetOffspringTotal() && dams;
}

bool TBirthsFrm::OffspringMobUnique()
{
    const int mob = Field("MobID")->IsNull() ? -1 : Field("MobID")->AsInteger();
    return tbBirths->IsEmpty() || LSBreeding::IsOffspringMobUnique(mob, Field("LineNo")->AsInteger());
}

bool TBirthsFrm::SelectionMode() const
{
    return pcSelect->currentWidget() == tshAnimals;
}

// Besides answering, it sets the Skip flag of activity 161 to follow the present tab, so the
// wizard's path changes as soon as the buttons are updated. A view-only job may move on even if
// its numbers don't add up.
bool TBirthsFrm::CanMoveNext()
{
    if (!LSPageSupport::IsAnimalMode())
        return false;
    const bool ok = BaseCondition() && OffspringMobUnique() && LSBreeding::NoEmptyOffspringRows();
    // The dams' page is passed over when they were picked here.
    if (TWizardForm *w = ovWizard::WizardForm)
        for (const auto &a : w->Activities)
            if (a->ActivityID == 161)
                a->Skip = SelectionMode();
    return ok || ViewOnly();
}

// BySender tells a click on a tab from the call made when the page is entered. The first part only
// adapts the controls and always runs; the regrouping of the dams below is for a click while
// nothing is loading.
void TBirthsFrm::pcSelectChange(bool BySender)
{
    TLSWizardData &w = LSWizardData();
    const bool byAnimals = SelectionMode();
    w.SelectByIAR = byAnimals;
    // In the animals tab the number of mothers follows from the ticked females, so it can't be
    // typed.
    edtMothers->setEnabled(!byAnimals && !ViewOnly());
    if (LSPageSupport::IsAnimalMode())
        grdOffspring->SetCellDialog(QStringLiteral("Tally"),
                                    [this](TDBGrid *, TField *) { AppHooks::Guarded([this] { TallyDialog(); }); });
    else
        grdOffspring->ClearCellDialog(QStringLiteral("Tally"));
    if (Loading || !BySender)
        return;
    Global::BeginBusyCursor();
    const auto end = qScopeGuard([] { Global::EndBusyCursor(); });
    // The dams of the tab being left are dropped before the new tab supplies its own.
    w.Mobs.Clear();
    if (byAnimals) {
        LSMatingSeasons::FillMatingSeasonCombo(cbxMatingSeason, true, cbxMatingSeason->currentData().toInt(), 0,
                                               false);
        ApplyAnimalSelection();
        return;
    }
    // Going to the mobs tab resets numbers and offspring lines through cbStockChange. Going to the
    // animals tab, above, keeps the live number and the lines.
    cbStockChange();
    BuildDamSelection();
}

// Takes the ticked animals over as dams. The mothers become the number of ticked females, while
// the label shows the head of their mobs: 8 ticked in a mob of 30 give 8 of 30.
void TBirthsFrm::ApplyAnimalSelection()
{
    if (!SelectionMode())
        return;
    TLSWizardData &w = LSWizardData();
    TotalDamTally = 0;
    // Must run before the loop, since it brings the dam mobs and their IARTally up to date with
    // the ticks.
    FrameSelectAnimals1->lstAnimalsSelect();
    const int females = FrameSelectAnimals1->CountSelectedFemales();
    for (int i = 0; i < w.Mobs.Count(); ++i) {
        // A mob holds at least the females picked from it, where its stocking shows fewer head.
        TMobObj *m = w.Mobs.Objects(i);
        // With a tally of 5 and 8 animals picked the mob counts as 8.
        m->Tally = std::max(m->Tally, m->IARTally);
        TotalDamTally += m->HeadStanding();
    }
    edtMothers->SetMax(females);
    edtMothers->SetValue(females);
    lblOf->setText(QStringLiteral("of %1").arg(TotalDamTally));
    if (cbxMatingSeason->currentIndex() < 0)
        LSMatingSeasons::SetDefaultMatingSeason(cbxMatingSeason, CategoryLivestockType());
    w.JobChanged = true;
    UpdatePercentage();
    UpdateWizardButtons();
}

void TBirthsFrm::TallyDialog()
{
    if (!LSPageSupport::IsAnimalMode() || ViewOnly())
        return;
    if (Editing() && (Field("MobID")->IsNull() || Field("MobID")->AsInteger() <= 0))
        return;
    // The animals are picked for a stored line, so the open line is posted first. If the post is
    // refused the line is still in edit state, and the dialog does not open.
    Global::PostIfEditing(tbBirths.get());
    if (tbBirths->IsEmpty() || Editing())
        return;
    const int mob = Field("MobID")->AsInteger();
    if (mob <= 0)
        return;
    const int number = Field("Tally")->AsInteger();
    int selected = 0;
    const TSexType sex = LSBirthAnimals::OffspringSexType(Field("MobCode")->AsString());
    if (!TfmSelectAnimalsIAR::SelectAnimals(mob, 0, Field("LineNo")->AsInteger(), number, sex, selected))
        return;
    tbBirths->Edit();
    dbUtil::ForceFieldValue(Field("IARTally"), selected, nullptr);
    // The tally is raised to the number picked but never lowered: 10 with 12 picked becomes 12, 10
    // with 7 picked stays 10.
    dbUtil::ForceFieldValue(Field("Tally"), std::max(number, selected), nullptr);
    tbBirths->Post();
    UpdateFooter();
    UpdateWizardButtons();
}

bool TBirthsFrm::CheckAttributeTallies()
{
    if (LSSettings::IsQuvoClient())
        return true;
    if (!LSWorkLines::IsAttributeTallyWithin(0, TotalDamTally)) {
        Problem(QStringLiteral("Mob Attributes"),
                QStringLiteral("Number weighed (as entered via Mob Attributes) for Dam mobs must be between 1 and ") +
                    QString::number(TotalDamTally));
        return false;
    }
    std::unique_ptr<TovQuery> q =
        dbUtil::OpenWorkQuery(QStringLiteral("SELECT [LineNo], MobID, Tally, MobCode FROM LSBirths ORDER BY AutoID"));
    // Lines without a mob or without head are passed over.
    for (; !q->Eof(); q->Next())
        if (q->Field(1)->AsInteger() > 0 && q->Field(2)->AsInteger() > 0 &&
            !LSWorkLines::IsAttributeTallyWithin(q->Field(0)->AsInteger(), q->Field(2)->AsInteger())) {
            Problem(QStringLiteral("Mob Attributes"),
                    QStringLiteral("Number weighed (as entered via Mob Attributes) for offspring mob \"") +
                        q->Field(3)->AsString() + QStringLiteral("\" must be between 1 and ") +
                        QString::number(q->Field(2)->AsInteger()));
            return false;
        }
    return true;
}

// Adds one posted line per chosen mob and stops at the first that is refused; lines added before
// it stay. The new lines have a tally of 0, which the user then fills in.
void TBirthsFrm::AddOffspringMobs(const std::vector<const TMobObj *> &Mobs)
{
    const TDateTime date = LSWizardData().GetJobDate();
    for (const TMobObj *m : Mobs) {
        // A line being typed without a mob is given up for the chosen ones.
        if (Editing() && (Field("MobID")->IsNull() || Field("MobID")->AsInteger() <= 0))
            tbBirths->Cancel();
        if (Editing())
            tbBirths->Post();
        tbBirths->Append();
        dbUtil::ForceFieldValue(Field("MobID"), m->MobID, nullptr);
        dbUtil::ForceFieldValue(Field("MobCode"), m->MobCode, nullptr);
        dbUtil::ForceFieldValue(Field("Group"), m->Group, nullptr);
        // A mob of mixed years ("MX" in either case) gets the year of the job date, since its
        // newborn are of that year; other mobs keep their own year.
        const QString born = m->YearBorn.trimmed();
        dbUtil::ForceFieldValue(
            Field("YearBorn"),
            born.compare(QLatin1String("MX"), Qt::CaseInsensitive) == 0
                ? QString::number(SysUtils::DateTimeToQDate(date).year())
                : born,
            nullptr);
        // A refused post can show itself in two ways: as an exception, caught here, or as a line
        // still open, tested below. Both cancel the line, so no half-filled row stays behind.
        try {
            tbBirths->Post();
        } catch (...) {
            tbBirths->Cancel();
            return;
        }
        if (Editing()) {
            // The post was refused: the mob and those after it are dropped.
            tbBirths->Cancel();
            return;
        }
    }
}

void TBirthsFrm::MobCodeDialog()
{
    // Offspring mobs can be chosen only after the dams, because BeforePost compares them with the
    // dam list.
    const TLSWizardData &w = LSWizardData();
    if (ViewOnly() || w.Mobs.Count() == 0)
        return;
    TMobPickerOptions o;
    o.Category = cbStock->currentText();
    o.AtDate = w.GetJobDate();
    o.AtSequence = w.Sequence();
    o.OperationID = w.OperationID;
    TMobObjects chosen;
    if (!LSNewMobForm::SelectMobCodes(chosen, o, false))
        return;
    // The pointers refer to mobs owned by chosen, which lives until the lines are added.
    std::vector<const TMobObj *> mobs;
    for (const auto &m : chosen)
        mobs.push_back(m.get());
    AddOffspringMobs(mobs);
}

void TBirthsFrm::MobAttributes(bool Row)
{
    const TKeyedList<TMobObj> &dams = LSWizardData().Mobs;
    int line = 0, number = 0;
    if (Row) {
        if (tbBirths->IsEmpty() && !Editing())
            return;
        // The line is posted first, as its attributes are filed under its LineNo.
        if (Editing())
            tbBirths->Post();
        line = Field("LineNo")->AsInteger();
        number = Field("Tally")->AsInteger();
    }
    std::vector<std::unique_ptr<TMobObj>> list;
    for (int i = 0; i < dams.Count(); ++i) {
        const TMobObj *d = dams.Objects(i);
        std::unique_ptr<TMobObj> m;
        if (Row) {
            // The offspring mob is entered once for each dam and placed in that dam's paddock,
            // with the dam's head as OriginalTally for the sharing below.
            m = std::make_unique<TMobObj>();
            m->MobID = Field("MobID")->AsInteger();
            m->MobCode = Field("MobCode")->AsString();
            m->Group = Field("Group")->AsString();
            m->Tally = number;
        } else {
            m = LSMobObjects::CopyMobObject(*d);
        }
        if (m->MobID != -1) {
            m->PdkID = d->PdkID;
            m->Pdk = d->Pdk;
            m->Category = d->Category;
            m->OriginalTally = d->HeadStanding();
        }
        // Two dams in the same paddock would give the same offspring entry twice. The second is
        // merged into the first by adding up OriginalTally, so the paddock keeps its full weight
        // in the sharing.
        auto same = std::find_if(list.begin(), list.end(), [&m](const std::unique_ptr<TMobObj> &o) {
            return o->MobID == m->MobID && o->PdkID == m->PdkID;
        });
        if (same != list.end())
            (*same)->OriginalTally += m->OriginalTally;
        else if (m->HeadStanding() > 0)
            list.push_back(std::move(m));
    }
    if (Row && list.size() > 1) {
        QList<int> tallies;
        for (const auto &m : list)
            tallies << m->OriginalTally;
        // The line's number is divided by the dams' head in each paddock: 50 offspring of dams
        // with 60 and 40 head come to 30 and 20.
        const QList<int> shares = LSBreeding::ShareByTally(tallies, TotalDamTally, number);
        for (size_t i = 0; i < list.size(); ++i)
            list[i]->Tally = shares[int(i)];
    }
    QList<const TMobObj *> mobs;
    for (const auto &m : list)
        mobs << m.get();
    if (mobs.isEmpty() || !LSWizard::ShowMobAttributesDialog(mobs, line, false, LSWizardData().GetJobDate()))
        return;
    // Reached only when the dialog reports a change; a cancelled dialog leaves the job and the
    // line's flag untouched.
    AttributesEdited = true;
    LSWizardData().JobChanged = true;
    if (Row) {
        tbBirths->Edit();
        dbUtil::ForceFieldValue(Field("Attribs"), true, nullptr);
        tbBirths->Post();
    }
    CanFinishBirths();
}

void TBirthsFrm::PanelNew()
{
    TLSWizardData &w = LSWizardData();
    try {
        SetWizardCaption();
        laFarm->setText(ShortFarmWord());
        // A new job needs only the general livestock write right; an edited one also needs
        // CanWrite. It is set before ResetEntry, because SetupFields reads it through ViewOnly().
        stOnlyView->setVisible(w.IsEdit ? !w.CanWrite || !LSSettings::LSLivestockWrite()
                                        : !LSSettings::LSLivestockWrite());
        ResetEntry();
        // Set before the combos are filled, so that handlers that test it stay quiet until the
        // page is ready.
        Loading = true;
        FillCombo(cbFarm, LSLookups::FarmComboItems(false, false));
        FillCombo(cbStock, LSLookups::CategoryComboItems(false, 0, false));
        if (!w.IsEdit) {
            // A new job starts with the farm and the category that are kept between jobs, and the
            // outline is then filled for them.
            SelectID(cbFarm, LSPageSupport::LoadComboConfigID(LSPageSupport::WizFromFarmKey));
            SelectID(cbStock, LSPageSupport::LoadComboConfigID(LSPageSupport::WizStockTypeReadKey));
            cbFarmChange();
            FillSeasons(0);
            // A new job keeps Loading until the page is activated.
            return;
        }
        LoadJob();
    } catch (const EAbort &) {
        // EAbort is passed on to the wizard, other errors are shown here. Both ways clear Loading,
        // which would otherwise leave the page without reactions.
        Loading = false;
        throw;
    } catch (...) {
        Loading = false;
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Births - ovWizardPanel1New"));
    }
}

void TBirthsFrm::LoadJob()
{
    TLSWizardData &w = LSWizardData();
    // Loading is cleared on every way out, whether the load succeeds, returns early or throws.
    const auto done = qScopeGuard([this] { Loading = false; });
    LSEditRecs::TLSEditRequest request;
    request.RecsID = 30;
    request.ListKind = LSEditRecs::elOutline;
    request.HasFarmCombo = request.HasCategoryCombo = true;
    // The combo texts go along with the request, so the answer can name the stored farm and
    // category by their index in these combos.
    request.FarmItems = ItemTexts(cbFarm);
    request.CategoryItems = ItemTexts(cbStock);
    LSEditRecs::TLSEditResult edit = LSEditRecs::SetupLSEdit(request);
    if (!edit.OK) {
        if (ovWizard::WizardForm)
            ovWizard::WizardForm->Cancel->click();
        return;
    }
    if (edit.FarmIndex >= 0)
        cbFarm->setCurrentIndex(edit.FarmIndex);
    if (edit.CategoryIndex >= 0)
        cbStock->setCurrentIndex(edit.CategoryIndex);
    // The stored values come by position: 1 the mothers, 2 the stillborn, 3 the mating season.
    const int matingID = int(edit.Value[3]);
    FillSeasons(matingID);
    // Each dam mob once, ticked.
    std::vector<LSEditRecs::TLSEditNode> nodes;
    // Nodes at level 0 and nodes without a mob are kept as they come. A mob is dropped when the
    // same mob in the same paddock is already in the list, which would count its head twice.
    for (LSEditRecs::TLSEditNode &n : edit.Nodes) {
        if (n.Level > 0 && n.Mob)
            if (std::any_of(nodes.begin(), nodes.end(), [&n](const LSEditRecs::TLSEditNode &o) {
                    return o.Mob && o.Mob->MobID == n.Mob->MobID && o.Mob->PdkID == n.Mob->PdkID;
                }))
                continue;
        nodes.push_back(std::move(n));
    }
    FillEditOutline(MO, std::move(nodes), FMobs, true);
    // Whole panels are disabled first and the attributes button is enabled again after, so the
    // attributes of a view-only job can still be opened.
    if (ViewOnly()) {
        Global::DisableChildControls(paDams, true);
        Global::DisableChildControls(paNumbers, true);
        btnMobAttribs->setEnabled(true);
        DBNavigator1->setEnabled(false);
    }
    tbBirths->Close();
    LSBreeding::LoadOffspringRows(w.JobNo);
    tbBirths->Open();
    SetupFields();
    Global::SetGridColumnsFromFields(tbBirths.get(), grdOffspring);
    const bool byAnimals = LSPageSupport::IsAnimalMode() && w.SelectByIAR;
    if (LSPageSupport::IsAnimalMode()) {
        // The job's animals as they were: the dams in the frame, the newborn counted on their lines.
        FrameSelectAnimals1->OriginalAnimalListClick();
        for (TAnimalObj *a : LSBirthAnimals::OffspringAnimals())
            dbUtil::ExecWorkSQL(
                QStringLiteral("UPDATE LSBirths SET IARTally = IARTally + 1 WHERE [LineNo] = %1").arg(a->SAID));
        tbBirths->Refresh();
    }
    {
        // The tab is set with its signals blocked, so pcSelectChange does not clear the dams and
        // lines just loaded.
        const QSignalBlocker block(pcSelect);
        pcSelect->setCurrentWidget(byAnimals ? tshAnimals : tshMobs);
    }
    if (byAnimals) {
        Loading = false;
        ApplyAnimalSelection();
        Loading = true;
    } else {
        BuildDamSelection();
        edtMothers->SetMax(TotalDamTally);
    }
    // The stored numbers are written after the dams are built, because ApplyAnimalSelection puts
    // the count of ticked females into the mothers' field.
    edtMothers->SetValue(edit.Value[1]);
    edtLive->SetValue(edit.TotalTally);
    edtStillborn->SetValue(edit.Value[2]);
    w.LoadState = 2;
    // The attribute rows of the job into the work lines: line 0 the dams', then each offspring line.
    QSet<QString> handled;
    for (int i = 0; i < w.Mobs.Count(); ++i) {
        const TMobObj *d = w.Mobs.Objects(i);
        const auto bring = [&](int Line, int MobID) {
            const QString key = QStringLiteral("%1 %2 %3").arg(Line).arg(MobID).arg(d->PdkID);
            if (handled.contains(key))
                return;
            handled.insert(key);
            // The first dam copies the stored attributes into the work line; later dams only add
            // their weighed tally to it.
            if (i == 0)
                LSWorkLines::CopyJobAttributesToWork(Line, w.JobNo, MobID, d->PdkID, w.JobNo, QString());
            else
                LSWorkLines::AddWeighedTallyToWorkLine(Line, w.JobNo, MobID, d->PdkID);
        };
        bring(0, d->MobID);
        std::unique_ptr<TovQuery> rows =
            dbUtil::OpenWorkQuery(QStringLiteral("SELECT [LineNo], MobID FROM LSBirths ORDER BY AutoID"));
        for (; !rows->Eof(); rows->Next())
            bring(rows->Field(0)->AsInteger(), rows->Field(1)->AsInteger());
    }
    // The flag is derived from the attribute rows just brought in, so the column shows which lines
    // have some.
    dbUtil::ExecWorkSQL(QStringLiteral("UPDATE LSBirths SET Attribs = True WHERE [LineNo] IN (SELECT [LineNo] FROM "
                                       "LSAttributes)"));
    tbBirths->Refresh();
    UpdateFooter();
    // Comes last, so the steps of loading don't mark the job as changed. PanelPost relies on this
    // to leave an untouched job alone.
    w.JobChanged = false;
}

// Going back makes no checks and, in animal mode, clears the job's animals. Going forwards, the
// open line is posted, the animal lists are built, and the checks follow; EAbort keeps the wizard
// on the page.
void TBirthsFrm::PanelExit()
{
    Activated = false;
    const bool animalMode = LSPageSupport::IsAnimalMode();
    if (!ovWizard::WizardForm || !ovWizard::WizardForm->MovingForwards) {
        if (animalMode)
            LSJobAnimals::WizardAnimals().Clear();
        return;
    }
    Global::PostIfEditing(tbBirths.get());
    if (animalMode)
        BuildDamAndMobLists();
    // In animal mode it is enough to be able to move on, or to finish here with the dams picked
    // one by one. Otherwise the page must be able to finish.
    if (!(animalMode ? CanMoveNext() || (SelectionMode() && CanFinishBirths()) : CanFinishBirths()))
        throw EAbort();
    if (animalMode && SelectionMode() &&
        LSBirthAnimals::AnyLineOverChosen()) {
        VekMessage::ShowMessageBox(LSWizardData().OperationName, QStringLiteral("Error"),
                                   QStringLiteral("Offspring mobs cannot have more individuals selected than the "
                                                  "entered Tally."),
                                   VekMessage::mkError, VekMessage::taCenter);
        throw EAbort();
    }
    // Farm, category, season and tab are stored only after the checks above have passed, so a
    // refused page does not change what the next job starts with.
    LSPageSupport::SaveWizFromFarm(cbFarm);
    LSPageSupport::SaveWizStockType(cbStock);
    LSPageSupport::SaveWizMateSeason(cbxMatingSeason);
    LSPageSupport::SaveLastLSPage(SelectionMode() ? 1 : 0);
    const TKeyedList<TMobObj> &dams = LSWizardData().Mobs;
    // Offspring are shared among the dam mobs by their head, so a small mob may get none. The user
    // is asked only if that happens and the dams were chosen by mobs.
    if (dams.Count() > 0) {
        QList<int> tallies, lines;
        for (int i = 0; i < dams.Count(); ++i)
            tallies << dams.Objects(i)->HeadStanding();
        std::unique_ptr<TovQuery> q = dbUtil::OpenWorkQuery(QStringLiteral("SELECT Tally FROM LSBirths ORDER BY AutoID"));
        for (; !q->Eof(); q->Next())
            lines << q->Field(0)->AsInteger();
        if (!LSBreeding::EveryDamAllocated(tallies, edtMothers->ValueasInt(), lines) && !SelectionMode() &&
            VekMessage::AskYesNoCancelNoDefault(
                LSWizardData().OperationName, QStringLiteral("Confirmation"),
                QStringLiteral("Some female mobs could not be allocated any offspring amounts.\n\nFemale mobs "
                               "offspring tallies are allocated based on the mothers respective percentage of the "
                               "total female mob tally.\n\nIf you wish to proceed then you may have to add in any "
                               "extra birth records for these mothers.\n\nDo you wish to continue?"),
                VekMessage::mkQuestion, VekMessage::taCenter) != 6)
            throw EAbort();
    }
    if (!ViewOnly() && !CheckAttributeTallies())
        throw EAbort();
}

// Reads the offspring lines from the work table, so an open line must have been posted before;
// PanelExit does that first.
void TBirthsFrm::BuildDamAndMobLists()
{
    const TLSWizardData &w = LSWizardData();
    LSBirthAnimals::TBirthAnimalsJob job;
    job.JobNo = w.JobNo;
    job.Sequence = w.Sequence();
    job.JobDate = w.GetJobDate();
    job.Mothers = edtMothers->ValueasInt();
    job.ByAnimals = SelectionMode();
    QList<LSBirthAnimals::TOffspringLine> lines;
    std::unique_ptr<TovQuery> q =
        dbUtil::OpenWorkQuery(QStringLiteral("SELECT MobCode, MobID, Tally FROM LSBirths ORDER BY AutoID"));
    for (; !q->Eof(); q->Next())
        lines.append({q->Field(0)->AsString(), q->Field(1)->AsInteger(), q->Field(2)->AsInteger()});
    LSBirthAnimals::BuildDamAndMobLists(job, w.Mobs, lines);
}

// Tells whether the wizard has made the form of activity 144. PanelPost uses it to decide whether
// the newborn animals are saved there.
bool TBirthsFrm::IsBirthParentsPageCreated()
{
    if (const TWizardForm *w = ovWizard::WizardForm)
        for (const auto &a : w->Activities)
            if (a->ActivityID == 144 && a->Form)
                return true;
    return false;
}

void TBirthsFrm::PanelPost()
{
    TLSWizardData &w = LSWizardData();
    Global::PostIfEditing(tbBirths.get());
    // A line still open here was refused by BeforePost, so the save stops instead of writing the
    // job without it.
    if (Editing())
        throw EAbort();
    // A job the user may only look at writes nothing, its attributes included.
    if (ViewOnly())
        return;
    try {
        Global::BeginBusyCursor();
        const auto idle = qScopeGuard([] { Global::EndBusyCursor(); });
        // The sum is tested once more right before writing, as the rows posted must match the live
        // number.
        if (GetOffspringTotal() != edtLive->ValueasInt()) {
            Problem(QStringLiteral("Offspring Tally"), QStringLiteral("Number of live offspring does not match"));
            throw EAbort();
        }
        if (!CheckAttributeTallies())
            throw EAbort();
        if (w.IsEdit) {
            // Notes are edited outside this page, so an edited job that looks unchanged is also
            // compared with its stored notes. If these match too, nothing is rewritten.
            if (!w.JobChanged) {
                TStringList stored;
                PadGlobals::LoadJobNotes(w.JobNo, &stored, nullptr);
                if (w.JobNotes && stored.Text() != TStringList(*w.JobNotes).Text())
                    w.JobChanged = true;
            }
            if (!w.JobChanged) {
                w.EntryRowCount = 1;
                return;
            }
            // A changed job is replaced, not updated: its old records are deleted and the job is
            // posted again under the same JobNo.
            if (!LSJobServices::DeleteLSJob(w.JobNo, 0))
                throw EAbort();
        }
        LSBreeding::TBirthsJob job;
        job.JobNo = w.JobNo;
        job.Sequence = w.Sequence();
        job.OperationID = w.OperationID;
        job.JobDate = w.GetJobDate();
        job.Mothers = edtMothers->ValueasInt();
        job.Live = edtLive->ValueasInt();
        job.Stillborn = edtStillborn->ValueasInt();
        // Without a chosen season the job is stored with MatingID 0.
        job.MatingID = cbxMatingSeason->currentIndex() >= 0 ? cbxMatingSeason->currentData().toInt() : 0;
        job.SelectByIAR = LSPageSupport::IsAnimalMode() && SelectionMode();
        LSBreeding::PostBirths(job, w.Mobs);
        w.EntryRowCount = 1;
        // Without the parents page (Finish here, the dams picked one by one) the newborn animals are saved here.
        if (LSPageSupport::IsAnimalMode() && !IsBirthParentsPageCreated())
            LSJobAnimals::SaveBirthJobAnimals(w.Mobs.Count() > 0 ? w.Mobs.Objects(0)->PdkID : -1);
        int shown = 0;
        // Called after the births are posted, since it works on the job's LS_MobStats rows.
        LSJobServices::CreateSANForJob(w.JobNo, 11, QStringLiteral("LS_MobStats"), w.GetJobDate(), shown, QString(),
                                       0);
    } catch (const EAbort &) {
        throw;
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("Error occurred in Mob Births PanelPost, please report"));
        // The wizard rolls the whole job back: rows written so far must not be committed.
        throw EAbort();
    }
}
