/*
 * Gives the newborn animals of a births job their sire, dam and corrected details. PanelEntry
 * fills the offspring list and both parent combos, and each list row carries an index into
 * Offspring, through which selection, Apply and Update reach the animal objects. PanelActivate
 * then selects the first row, so it relies on PanelEntry having run. ShowDetails redraws the
 * details panel after a change of selection or data. Saving is left to PanelPost, which hands the
 * work to LSJobAnimals when the wizard posts the job.
 */
#include "vek/lspages/forms/BirthsSelParents.h"

#include "lib/ovcont/RightEdit.h"
#include "lib/ovcont/ovDBDate.h"
#include "lib/ovcont/ovWizard.h"
#include "lib/ovglob/AppHooks.h"
#include "platform/rtl/Classes.h"
#include "vek/animals/AnimalLifeCycle.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/RegisterUtils.h"
#include "vek/animals/forms/SearchAnimalForm.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "lib/ovglob/ControlTools.h"
#include "vek/livestock/LSAnimalContext.h"
#include "vek/livestock/LSJobAnimals.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSMobObjects.h"
#include "vek/lspages/LSBirthAnimals.h"
#include "vek/lswizard/LSPageControls.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

using LSJobServices::LSWizardData;
using namespace LSPageControls;

namespace {

// On the sire and dam combos this role holds the parent's animal ID, -1 for the unknown one. The
// offspring list uses the same Qt::UserRole for its index into Offspring; the widgets differ, so
// the two meanings do not collide.
constexpr int ParentIDRole = Qt::UserRole;
constexpr int ParentNameRole = Qt::UserRole + 1;

// The combos' first entry and the details panel share this text, so an unset parent reads the same
// in both places.
QString Unknown()
{
    return QStringLiteral("Unknown");
}

// The one birth parents page of the running wizard is the last of its list.
bool LastPageIsThis()
{
    // The tests must stay in this order: back() on an empty list is undefined, and without a
    // wizard form there is no list to ask. In both cases the answer is false.
    const TWizardForm *w = ovWizard::WizardForm;
    return w && !w->Activities.empty() && w->Activities.back()->ActivityID == 144;
}

// Radio buttons exclude each other within one parent widget, so giving each scope its own group
// box keeps the sire's choice independent of the dam's. The buttons come back through the
// reference parameters and are named after the group: "rgpApplySire" yields "rgpApplySireSelected"
// and "rgpApplySireAll".
QGroupBox *ScopeGroup(QWidget *Parent, const QString &Caption, QRadioButton *&Selected, QRadioButton *&All,
                      const char *Name)
{
    auto *g = new QGroupBox(Caption, Parent);
    g->setObjectName(QLatin1String(Name));
    auto *l = new QHBoxLayout(g);
    Selected = new QRadioButton(QStringLiteral("Selected Offspring"), g);
    All = new QRadioButton(QStringLiteral("All Offspring"), g);
    Selected->setObjectName(QLatin1String(Name) + QStringLiteral("Selected"));
    All->setObjectName(QLatin1String(Name) + QStringLiteral("All"));
    // Until the user picks the other button, Apply touches the selected rows and leaves the rest
    // of the list alone.
    Selected->setChecked(true);
    l->addWidget(Selected);
    l->addWidget(All);
    return g;
}

} // namespace

// Builds the widgets first and connects them last, so no handler can run against a pointer that is
// not yet set. The widgets belong to their Qt parents. Offspring holds plain pointers that this
// page does not delete, while SireAnimals owns its objects.
TfmBirthsSelParents::TfmBirthsSelParents(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("fmBirthsSelParents"));
    setWindowTitle(QStringLiteral("Select Offspring's Parents"));
    const TPageFrame frame = MakePageFrame(this, QStringLiteral("Select Offspring's Parents"));
    ovWizardPanel1 = frame.Panel;
    pnlTitle = frame.Title;
    auto *body = new QHBoxLayout;
    frame.Layout->addLayout(body, 1);

    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Offspring:"), ovWizardPanel1));
    lbxOffspring = new QListWidget(ovWizardPanel1);
    lbxOffspring->setObjectName(QStringLiteral("lbxOffspring"));
    // Several rows can be selected so that one parent can be applied to a group. The current row
    // and the selection may then differ, which ShowDetails has to allow for.
    lbxOffspring->setSelectionMode(QAbstractItemView::ExtendedSelection);
    left->addWidget(lbxOffspring, 1);
    btnTools = new QPushButton(QStringLiteral("&Tools"), ovWizardPanel1);
    btnTools->setObjectName(QStringLiteral("btnTools"));
    // The option handed to the callback counts from 1, as DisplayIDsClick expects.
    Tools = MakeAnimalListTools(btnTools, [this](int Option) { DisplayIDsClick(Option); });
    left->addWidget(btnTools, 0, Qt::AlignLeft);
    body->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    auto *parents = new QGroupBox(QStringLiteral("Parents:"), ovWizardPanel1);
    auto *p = new QGridLayout(parents);
    auto *sireLabel = new QLabel(QStringLiteral("&Sire Visual ID"), parents);
    cbxSire = new QComboBox(parents);
    cbxSire->setObjectName(QStringLiteral("cbxSire"));
    // The combo is still empty here, so room for 14 characters is reserved rather than letting the
    // width follow the contents.
    cbxSire->setMinimumContentsLength(14);
    sireLabel->setBuddy(cbxSire);
    btnSearchSire = new QToolButton(parents);
    btnSearchSire->setObjectName(QStringLiteral("btnSearchSire"));
    btnSearchSire->setText(QStringLiteral("..."));
    btnSearchSire->setToolTip(QStringLiteral("Search for Sire"));
    auto *damLabel = new QLabel(QStringLiteral("&Dam Visual ID"), parents);
    cbxDam = new QComboBox(parents);
    cbxDam->setObjectName(QStringLiteral("cbxDam"));
    cbxDam->setMinimumContentsLength(14);
    damLabel->setBuddy(cbxDam);
    rgpApplySire = ScopeGroup(parents, QStringLiteral("Apply Selected Sire to"), rbSireSelected, rbSireAll,
                              "rgpApplySire");
    rgpApplyDam = ScopeGroup(parents, QStringLiteral("Apply Selected Dam to"), rbDamSelected, rbDamAll, "rgpApplyDam");
    btnApplySire = new QPushButton(QStringLiteral("Apply"), parents);
    btnApplySire->setObjectName(QStringLiteral("btnApplySire"));
    btnApplyDam = new QPushButton(QStringLiteral("Apply"), parents);
    btnApplyDam->setObjectName(QStringLiteral("btnApplyDam"));
    p->addWidget(sireLabel, 0, 0);
    p->addWidget(cbxSire, 0, 1);
    p->addWidget(btnSearchSire, 0, 2);
    p->addWidget(rgpApplySire, 1, 0, 1, 2);
    p->addWidget(btnApplySire, 1, 2, Qt::AlignBottom);
    p->addWidget(damLabel, 2, 0);
    p->addWidget(cbxDam, 2, 1);
    p->addWidget(rgpApplyDam, 3, 0, 1, 2);
    p->addWidget(btnApplyDam, 3, 2, Qt::AlignBottom);
    right->addWidget(parents);

    // The details label sits 2 pixels above the details panel, whatever the size.
    auto *detailsArea = new QVBoxLayout;
    detailsArea->setSpacing(2);
    lblDetails = new QLabel(ovWizardPanel1);
    lblDetails->setObjectName(QStringLiteral("lblDetails"));
    // Rich text is needed for the bold Visual ID that ShowDetails puts in; the ID has to be
    // escaped there for the same reason.
    lblDetails->setTextFormat(Qt::RichText);
    detailsArea->addWidget(lblDetails);
    paDetails = new QGroupBox(ovWizardPanel1);
    paDetails->setObjectName(QStringLiteral("paDetails"));
    auto *d = new QGridLayout(paDetails);
    // These labels show stored data, and plain text format keeps a nickname such as "<b>" from
    // being read as markup.
    const auto value = [this](const char *Name) {
        auto *v = new QLabel(paDetails);
        v->setObjectName(QLatin1String(Name));
        v->setTextFormat(Qt::PlainText);
        return v;
    };
    // Length caps what can be typed: 25 characters for the nickname, 20 for the tattoo and the
    // other ID.
    const auto edit = [this](const char *Name, int Length) {
        auto *e = new QLineEdit(paDetails);
        e->setObjectName(QLatin1String(Name));
        e->setMaxLength(Length);
        return e;
    };
    // The ampersand in a caption becomes a keyboard shortcut through the buddy. A null Buddy is
    // for captions beside values that cannot be edited.
    const auto caption = [this](const char *Text, QWidget *Buddy) {
        auto *l = new QLabel(QLatin1String(Text), paDetails);
        if (Buddy)
            l->setBuddy(Buddy);
        return l;
    };
    stMobCode = value("stMobCode");
    stSex = value("stSex");
    stSireVID = value("stSireVID");
    stSireNickname = value("stSireNickname");
    stDamVID = value("stDamVID");
    stDamNickname = value("stDamNickname");
    edtBirthDate = new TovDBDateEdit(paDetails);
    edtBirthDate->setObjectName(QStringLiteral("edtBirthDate"));
    edtNickname = edit("edtNickname", 25);
    edtTattoo = edit("edtTattoo", 20);
    edtOtherID = edit("edtOtherID", 20);
    edtBirthWeight = new TRightEdit(paDetails);
    edtBirthWeight->setObjectName(QStringLiteral("edtBirthWeight"));
    edtBirthWeight->SetedtType(edtFloat);
    edtBirthWeight->SetPrecision(2);
    edtBirthWeight->SetNegs(false);
    lblBirthDate = caption("&Birthdate", edtBirthDate);
    lblNickname = caption("&Nickname", edtNickname);
    lblTattoo = caption("&Tattoo", edtTattoo);
    lblOtherID = caption("&Other ID", edtOtherID);
    lblBirthWeight = caption("B&irth Weight", edtBirthWeight);
    lblKg = caption("Kg", nullptr);
    d->addWidget(caption("Mob Code", nullptr), 0, 0);
    d->addWidget(stMobCode, 0, 1, 1, 2);
    d->addWidget(lblBirthDate, 1, 0);
    d->addWidget(edtBirthDate, 1, 1, 1, 2);
    d->addWidget(lblNickname, 2, 0);
    d->addWidget(edtNickname, 2, 1, 1, 2);
    d->addWidget(caption("Sex", nullptr), 3, 0);
    d->addWidget(stSex, 3, 1, 1, 2);
    d->addWidget(lblBirthWeight, 4, 0);
    d->addWidget(edtBirthWeight, 4, 1);
    d->addWidget(lblKg, 4, 2);
    d->addWidget(caption("Sire's VID", nullptr), 5, 0);
    d->addWidget(stSireVID, 5, 1, 1, 2);
    d->addWidget(caption("Nickname", nullptr), 6, 0);
    d->addWidget(stSireNickname, 6, 1, 1, 2);
    d->addWidget(caption("Dam's VID", nullptr), 7, 0);
    d->addWidget(stDamVID, 7, 1, 1, 2);
    d->addWidget(caption("Nickname", nullptr), 8, 0);
    d->addWidget(stDamNickname, 8, 1, 1, 2);
    d->addWidget(lblTattoo, 9, 0);
    d->addWidget(edtTattoo, 9, 1, 1, 2);
    d->addWidget(lblOtherID, 10, 0);
    d->addWidget(edtOtherID, 10, 1, 1, 2);
    btnUpdate = new QPushButton(QStringLiteral("&Update Details"), paDetails);
    btnUpdate->setObjectName(QStringLiteral("btnUpdate"));
    d->addWidget(btnUpdate, 11, 1, 1, 2);
    detailsArea->addWidget(paDetails);
    right->addLayout(detailsArea);
    right->addStretch(1);
    body->addLayout(right, 1);

    // Qt does not support exceptions leaving a slot, so the handlers are passed through
    // AppHooks::Guarded.
    const auto guarded = [](auto F) { return [F] { AppHooks::Guarded(F); }; };
    connect(btnTools, &QPushButton::clicked, this, guarded([this] { ControlTools::PopupMenuBelowControl(Tools.Menu, btnTools); }));
    connect(lbxOffspring, &QListWidget::itemSelectionChanged, this, guarded([this] { ShowDetails(); }));
    connect(btnApplySire, &QPushButton::clicked, this, guarded([this] { ApplyClick(true); }));
    connect(btnApplyDam, &QPushButton::clicked, this, guarded([this] { ApplyClick(false); }));
    connect(btnUpdate, &QPushButton::clicked, this, guarded([this] { UpdateDetailsClick(); }));
    connect(btnSearchSire, &QToolButton::clicked, this, guarded([this] { SearchSireClick(); }));
    // How is 0 to select all rows, 1 to select none and 2 to invert: with the first of three rows
    // selected, 2 leaves the second and third selected. The list's signals are blocked meanwhile,
    // or ShowDetails would run once for each changed row, so the callers run it once afterwards.
    const auto selectEach = [this](int How) {
        const QSignalBlocker block(lbxOffspring);
        for (int i = 0; i < lbxOffspring->count(); ++i) {
            QListWidgetItem *item = lbxOffspring->item(i);
            item->setSelected(How == 0 || (How == 2 && !item->isSelected()));
        }
    };
    connect(Tools.SelectAll, &QAction::triggered, this, [this, selectEach] {
        selectEach(0);
        AppHooks::Guarded([this] { ShowDetails(); });
    });
    connect(Tools.UnselectAll, &QAction::triggered, this, [this, selectEach] {
        selectEach(1);
        AppHooks::Guarded([this] { ShowDetails(); });
    });
    connect(Tools.Invert, &QAction::triggered, this, [this, selectEach] {
        selectEach(2);
        AppHooks::Guarded([this] { ShowDetails(); });
    });

    ovWizardPanel1->OnEntry = [this](QObject *) { PanelEntry(); };
    ovWizardPanel1->OnActivate = [this](QObject *) { PanelActivate(); };
    // Going forwards needs a CSV import with another page still to come. OnCanFinish below is the
    // exact opposite, so in any state the user can either go on or finish, not both. Change the
    // two conditions together.
    ovWizardPanel1->OnCanChange = [](QObject *, bool &Forwards, bool &Backwards) {
        Forwards = LSWizardData().ImportFromCSV && !LastPageIsThis();
        Backwards = true;
    };
    ovWizardPanel1->OnCanFinish = [](QObject *, bool &CanFinish) {
        CanFinish = !LSWizardData().ImportFromCSV || LastPageIsThis();
    };
    ovWizardPanel1->OnPost = [this](QObject *) { PanelPost(); };
    // The dam list lives outside this page and would outlast it, so it is emptied when the panel
    // goes.
    ovWizardPanel1->OnDestroy = [](QObject *) { LSJobAnimals::BirthDams().Clear(); };
}

// The header forward-declares TAnimalObj, and the unique_ptrs in SireAnimals need the complete
// type to delete it, so the destructor is defined here, where AnimalObjects.h is included.
TfmBirthsSelParents::~TfmBirthsSelParents() = default;

// The animal of the row that has the focus, which need not be selected. With no current row the
// index becomes -1, and the range test turns that into null.
TAnimalObj *TfmBirthsSelParents::CurrentOffspring() const
{
    const QListWidgetItem *item = lbxOffspring->currentItem();
    const int i = item ? item->data(Qt::UserRole).toInt() : -1;
    return i >= 0 && i < Offspring.size() ? Offspring[i] : nullptr;
}

// Returns the animals in list order, whatever the order of clicking. value() gives null for an
// index outside Offspring, and those nulls are dropped at the end, so callers may dereference what
// they get.
QList<TAnimalObj *> TfmBirthsSelParents::SelectedOffspring() const
{
    QList<TAnimalObj *> out;
    for (int i = 0; i < lbxOffspring->count(); ++i)
        if (lbxOffspring->item(i)->isSelected())
            out << Offspring.value(lbxOffspring->item(i)->data(Qt::UserRole).toInt());
    out.removeAll(nullptr);
    return out;
}

// Rebuilds the list and both combos from scratch at every entry, so sires found by an earlier
// search have to be searched for again.
void TfmBirthsSelParents::PanelEntry()
{
    Global::BeginBusyCursor();
    // The guard ends the busy cursor on an exception as well as on a normal return.
    const auto idle = qScopeGuard([] { Global::EndBusyCursor(); });
    // The rows go before Offspring is replaced, so that no old row can index into the new list.
    lbxOffspring->clear();
    Offspring = LSBirthAnimals::OffspringAnimals();
    LSBirthAnimals::GiveBirthDates(Offspring, LSWizardData().GetJobDate());
    for (int i = 0; i < Offspring.size(); ++i) {
        auto *item = new QListWidgetItem(Offspring[i]->GetDisplayName());
        // The index is what ties a row to its animal; the other methods go by it and not by the
        // row's text, which changes with the display options.
        item->setData(Qt::UserRole, i);
        lbxOffspring->addItem(item);
    }
    SireAnimals.clear();
    cbxSire->clear();
    // The unknown sire takes place 0 in SireAnimals just as it takes row 0 in the combo. AddSire
    // appends to both, which keeps the positions equal.
    auto unknown = std::make_unique<TAnimalObj>();
    unknown->AnimalID = -1;
    unknown->VisualID = Unknown();
    cbxSire->addItem(Unknown());
    // No nickname is stored for this entry, so reading ParentNameRole gives an empty string, and
    // applying it passes ID -1 with no name.
    cbxSire->setItemData(0, -1, ParentIDRole);
    SireAnimals.push_back(std::move(unknown));
    cbxDam->clear();
    cbxDam->addItem(Unknown());
    cbxDam->setItemData(0, -1, ParentIDRole);
    for (const TAnimalObj *d : LSBirthAnimals::SelectedDams()) {
        cbxDam->addItem(d->VisualID);
        cbxDam->setItemData(cbxDam->count() - 1, d->AnimalID, ParentIDRole);
        // The animal lists of the pages before may come without nicknames.
        cbxDam->setItemData(cbxDam->count() - 1,
                            d->NickName.isEmpty() ? AnimalLifeCycle::GetAnimalNickname(d->AnimalID) : d->NickName,
                            ParentNameRole);
    }
    cbxSire->setCurrentIndex(0);
    cbxDam->setCurrentIndex(0);
}

void TfmBirthsSelParents::PanelActivate()
{
    // The display options are numbered from 1 to 5 and the menu's actions from 0 to 4, hence the
    // shift by one.
    for (int i = 0; i < 5; ++i)
        Tools.Show[i]->setChecked(LSAnimalContext::AnimalDisplayOption(i + 1));
    lblDetails->clear();
    // With no offspring, item(0) would be null. ShowDetails still runs, to disable the fields.
    if (lbxOffspring->count() == 0) {
        ShowDetails();
        return;
    }
    lbxOffspring->setFocus();
    // Both the current row and the selection are set, because ShowDetails needs a current animal
    // and a selected one before it fills anything in.
    lbxOffspring->setCurrentRow(0);
    lbxOffspring->item(0)->setSelected(true);
    // Called directly because the list sends no signal when row 0 was already selected, and the
    // details heading has just been cleared.
    ShowDetails();
}

// Exactly one selected offspring fills the panel and enables its fields. With several selected,
// the heading, mob code and sex are blanked, since they would be true of one animal only.
void TfmBirthsSelParents::ShowDetails()
{
    const QList<TAnimalObj *> selected = SelectedOffspring();
    const bool one = selected.size() == 1;
    // The same condition, one selected, is tested again in UpdateDetailsClick; keep the two in
    // step.
    for (QWidget *w : std::initializer_list<QWidget *>{lblBirthDate, edtBirthDate, lblNickname, edtNickname,
                                                       lblTattoo, edtTattoo, lblOtherID, edtOtherID, lblBirthWeight,
                                                       edtBirthWeight, lblKg, btnUpdate})
        w->setEnabled(one);
    // The current row can be an unselected one: with two rows selected, a Ctrl+click on the second
    // deselects it but leaves it current. So this animal serves as a presence test and is replaced
    // by the selected one below.
    TAnimalObj *a = CurrentOffspring();
    if (selected.isEmpty() || !a)
        return;
    if (!one) {
        lblDetails->clear();
        stMobCode->clear();
        stSex->clear();
        return;
    }
    // With one selected, its details are those of the selected item.
    a = selected.first();
    // The register is asked for the mob code only when the animal does not carry one itself.
    stMobCode->setText(a->MobCode.isEmpty() ? RegisterUtils::GetMobCode(a->MobID) : a->MobCode);
    stSex->setText(a->SexText);
    edtBirthDate->SetValue(a->BirthDate);
    edtNickname->setText(a->NickName);
    edtTattoo->setText(a->Tattoo);
    edtOtherID->setText(a->OtherID);
    edtBirthWeight->SetValue(a->Weight);
    // Any ID of 0 or below counts as no parent, which covers both an unset ID and the -1 of the
    // combos' unknown entry.
    stSireVID->setText(a->SireAID <= 0 ? Unknown() : AnimalLifeCycle::GetAnimalVID(a->SireAID));
    stSireNickname->setText(a->SireNickname);
    stDamVID->setText(a->DamAID <= 0 ? Unknown() : AnimalLifeCycle::GetAnimalVID(a->DamAID));
    stDamNickname->setText(a->DamNickname);
    // An ID such as "A<1" would break the rich text if it were not escaped.
    lblDetails->setText(QStringLiteral("Details of <b>%1</b>").arg(a->VisualID.toHtmlEscaped()));
}

// Reads the scope, the combo and its stored ID and nickname for one parent, and leaves the other
// parent alone.
void TfmBirthsSelParents::ApplyClick(bool Sire)
{
    // Declared first so that the panel is redrawn on every way out, including an exception from
    // ApplyParent.
    const auto show = qScopeGuard([this] { ShowDetails(); });
    LSWizardData().JobChanged = true;
    const bool all = Sire ? rbSireAll->isChecked() : rbDamAll->isChecked();
    const QComboBox *combo = Sire ? cbxSire : cbxDam;
    // A combo without a choice is treated like its unknown entry: ID -1 and an empty name.
    const int id = combo->currentIndex() >= 0 ? combo->currentData(ParentIDRole).toInt() : -1;
    const QString name = combo->currentIndex() >= 0 ? combo->currentData(ParentNameRole).toString() : QString();
    // With five offspring listed and two selected, the All scope passes five animals and the
    // Selected scope two. An empty selection passes an empty list.
    LSBirthAnimals::ApplyParent(all ? Offspring : SelectedOffspring(), Sire, id, name);
}

void TfmBirthsSelParents::UpdateDetailsClick()
{
    const QList<TAnimalObj *> selected = SelectedOffspring();
    if (selected.size() != 1)
        return;
    LSWizardData().JobChanged = true;
    TAnimalObj *a = selected.first();
    // The five editable fields are gathered first and handed over together; sire and dam are not
    // among them, as those change through ApplyClick.
    LSBirthAnimals::TBirthDetails d;
    d.BirthDate = edtBirthDate->Value();
    d.NickName = edtNickname->text();
    d.Tattoo = edtTattoo->text();
    d.OtherID = edtOtherID->text();
    d.BirthWeight = edtBirthWeight->Value();
    LSBirthAnimals::UpdateDetails(*a, d);
    // The row texts are built from the animal's data, so they are renewed after an edit; the
    // selection is kept, and ShowDetails then shows the same animal.
    RefreshTexts();
    ShowDetails();
}

void TfmBirthsSelParents::SearchSireClick()
{
    int id = -1;
    QString vid;
    // A search that returns false leaves the combo as it was. Finding a sire does not by itself
    // mark the job as changed; ApplyClick does that once the sire is given to offspring.
    if (!SearchAnimalForm::SearchForParent(QStringLiteral("M"), id, vid, 0))
        return;
    AddSire(id, vid, AnimalLifeCycle::GetAnimalNickname(id));
}

// A Visual ID already in the combo is simply chosen again, so repeated searches add no second row.
void TfmBirthsSelParents::AddSire(int AnimalID, const QString &VisualID, const QString &Nickname)
{
    int at = cbxSire->findText(VisualID, Qt::MatchExactly);
    if (at < 0) {
        auto sire = std::make_unique<TAnimalObj>();
        sire->AnimalID = AnimalID;
        sire->VisualID = VisualID;
        sire->NickName = Nickname;
        SireAnimals.push_back(std::move(sire));
        cbxSire->addItem(VisualID);
        // The new row is the last one: the first sire found gets row 1, after the unknown entry,
        // and place 1 in SireAnimals.
        at = cbxSire->count() - 1;
        cbxSire->setItemData(at, AnimalID, ParentIDRole);
        cbxSire->setItemData(at, Nickname, ParentNameRole);
    }
    cbxSire->setCurrentIndex(at);
}

// Changes the texts in place instead of refilling the list, so the selection, the current row and
// each row's index survive.
void TfmBirthsSelParents::RefreshTexts()
{
    for (int i = 0; i < lbxOffspring->count(); ++i)
        if (const TAnimalObj *a = Offspring.value(lbxOffspring->item(i)->data(Qt::UserRole).toInt()))
            lbxOffspring->item(i)->setText(a->GetDisplayName());
}

void TfmBirthsSelParents::DisplayIDsClick(int Option)
{
    // Option counts from 1, so option 3 reads the action at index 2. The setting is stored before
    // the texts are renewed, so that the display names can follow it.
    LSAnimalContext::SetAnimalDisplayOption(Option, Tools.Show[Option - 1]->isChecked());
    RefreshTexts();
}

// An EAbort passes through without a message. Any other exception is shown once and then replaced
// by EAbort, so that the save still fails as a whole.
void TfmBirthsSelParents::PanelPost()
{
    const LSJobServices::TLSWizardData &w = LSWizardData();
    // The offspring go to the first dam mob's paddock, however the dams were chosen.
    const int pdk = w.Mobs.Count() > 0 ? w.Mobs.Objects(0)->PdkID : -1;
    // EAbort must be caught before the catch-all, which would otherwise report a deliberate abort
    // as an error.
    try {
        LSJobAnimals::SaveBirthJobAnimals(pdk);
    } catch (const EAbort &) {
        throw;
    } catch (...) {
        // The busy cursor is taken off first, so that the error box does not appear under it.
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("Error occurred in Select Offspring's Parents PanelPost, please report"));
        // The wizard rolls the whole job back: the births rows written before go with these.
        throw EAbort();
    }
}
