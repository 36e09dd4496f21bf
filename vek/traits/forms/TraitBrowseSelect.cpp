/*
 * Lets the user choose animals, detail columns and trait items, turns the choice into a request,
 * has the result table generated from it and opens the browser on that table. FormCreate restores
 * the stored settings and fills the lists, and FormDestroy stores the settings again. Rows of
 * lbxDetails are tied to DetailColumns by position, whereas rows of lbxTraits carry a kind mark
 * that decides which lookup reads their object. Layouts store the IDs of the selected trait items,
 * and loading one selects the rows whose ItemID matches.
 */
#include "vek/traits/forms/TraitBrowseSelect.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovdata/ConfigFiler.h"
#include "platform/rtl/Classes.h"
#include "vek/animals/DetailColumns.h"
#include "vek/animals/AnimalRegister.h"
#include "vek/animals/forms/RegisterFormUtils.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/traits/BrowseLayouts.h"
#include "vek/traits/TraitBrowse.h"
#include "vek/traits/forms/InputDialog.h"
#include "vek/traits/forms/TraitBrowseForm.h"
#include "vek/traits/forms/TraitsSession.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QVBoxLayout>

namespace {

// Decodes as UTF-8 because one caption, the layout button's, holds a character outside ASCII.
QString S(const char *Text)
{
    return QString::fromUtf8(Text);
}

// Returns the widget with its own type, so that it can be created, named and assigned in one
// expression.
template <class T> T *Named(T *Widget, const char *Name)
{
    Widget->setObjectName(QLatin1String(Name));
    return Widget;
}

// The box layout that holds Widget, searched from Layout down.
QBoxLayout *HoldingLayout(QLayout *Layout, QWidget *Widget)
{
    // A layout item that holds a widget or a spacer has no layout of its own, so the recursion
    // ends here for it.
    if (!Layout)
        return nullptr;
    // Gives null when the direct holder is some other kind of layout, such as a grid; callers have
    // to test the result.
    if (Layout->indexOf(Widget) >= 0)
        return qobject_cast<QBoxLayout *>(Layout);
    // Goes only through nested layouts, not into the layouts of child widgets.
    for (int i = 0; i < Layout->count(); ++i)
        if (QBoxLayout *found = HoldingLayout(Layout->itemAt(i)->layout(), Widget))
            return found;
    return nullptr;
}

// A list with its "Select All", "De-Select All" and "Invert Selections" buttons under it.
void AddSelectionButtons(QWidget *Parent, QVBoxLayout *Layout, QListWidget *List, const char *Prefix,
                         const std::function<void(int, QListWidget *)> &Select)
{
    auto *row = new QHBoxLayout;
    const char *captions[] = {"Select All", "De-Select All", "Invert Selections"};
    // The mode is both the index of the caption and the number handed to Select, and it ends the
    // object name, as in "btnDetails0" for "Select All". The order of the captions therefore has
    // to agree with the modes Select understands.
    for (int mode = 0; mode < 3; ++mode) {
        auto *b = new QPushButton(QLatin1String(captions[mode]), Parent);
        b->setObjectName(QLatin1String(Prefix) + QString::number(mode));
        // Select is captured by copy, since the caller's function object is gone by the time a
        // button is clicked.
        QObject::connect(b, &QPushButton::clicked, Parent, [Select, mode, List] { Select(mode, List); });
        row->addWidget(b);
    }
    Layout->addLayout(row);
}

} // namespace

// Only builds the widgets and their connections. The stored settings and the contents of the lists
// come later, in FormCreate.
TfmTraitBrowseSelect::TfmTraitBrowseSelect(QWidget *Parent) : TfmSARepSel(Parent)
{
    setObjectName(S("fmTraitBrowseSelect"));
    setWindowTitle(S("Individual Animals Traits & Weights Browse"));
    btnGenerateReport->setText(S("&Generate List"));
    btnGenerateReport->setToolTip(S("Generate the list of the selected animals' traits and weights"));
    gbReports->hide();
    pnlInfo->hide();

    // The top bar: the layout menu and the current layout's name.
    btnLayout = Named(new QPushButton(S("&Layout \u25be"), btnGenerateReport->parentWidget()), "btnLayout");
    lblLayout = Named(new QLabel(S("..."), btnGenerateReport->parentWidget()), "lblLayout");
    // The base form owns this bar, so the two widgets are slipped in behind its first item, with
    // the label taking the spare width.
    if (auto *top = qobject_cast<QBoxLayout *>(btnGenerateReport->parentWidget()->layout())) {
        top->insertWidget(1, btnLayout);
        top->insertWidget(2, lblLayout, 1);
    }
    pmLayout = Named(new QMenu(this), "pmLayout");
    miSave = pmLayout->addAction(S("Save"));
    miSave->setObjectName(S("miSaveLayout"));
    miSaveAs = pmLayout->addAction(S("Save As..."));
    miSaveAs->setObjectName(S("miSaveLayoutAs"));
    pmLoad = Named(pmLayout->addMenu(S("Load")), "pmLoadLayout");
    pmDelete = Named(pmLayout->addMenu(S("Delete")), "pmDeleteLayout");
    pmLoad->menuAction()->setObjectName(S("miLoadLayout"));
    pmDelete->menuAction()->setObjectName(S("miDeleteLayout"));
    connect(miSave, &QAction::triggered, this,
            [this] { RegisterFormUtils::Guarded("TfmTraitBrowseSelect.Save1Click()", [this] { SaveLayout(false); }); });
    connect(miSaveAs, &QAction::triggered, this, [this] {
        RegisterFormUtils::Guarded("TfmTraitBrowseSelect.SaveAs1Click()", [this] { SaveLayout(true); });
    });
    // The submenus are filled anew at each opening, so a layout saved or deleted since the last
    // time shows correctly.
    connect(pmLayout, &QMenu::aboutToShow, this, [this] {
        RegisterFormUtils::Guarded("TfmTraitBrowseSelect.PrepareLayoutMenu()", [this] { PrepareLayoutMenu(); });
    });
    connect(btnLayout, &QPushButton::clicked, this, [this] {
        PrepareLayoutMenu();
        Global::PopupMenuBelowControl(pmLayout, btnLayout);
    });
    // One connection serves all entries of the submenu. The action carries the layout's ID as its
    // data and the name as a property, because the action's text has its "&" doubled and cannot be
    // used as the name.
    connect(pmLoad, &QMenu::triggered, this, [this](QAction *a) {
        RegisterFormUtils::Guarded("TfmTraitBrowseSelect.LoadLayoutClick()",
                                   [&] { LoadLayout(a->data().toInt(), a->property("LayoutName").toString()); });
    });
    connect(pmDelete, &QMenu::triggered, this, [this](QAction *a) {
        RegisterFormUtils::Guarded("TfmTraitBrowseSelect.DeleteLayoutClick()",
                                   [&] { DeleteLayout(a->data().toInt()); });
    });

    // Step 1: the animals.
    gbAnimals->setTitle(S(" Step &1 : Select Animals to include in the Report "));
    cbIncludeAll = Named(new QCheckBox(S("Always include selected Animals with no Trait or Weight Data?"), gbAnimals),
                         "cbIncludeAll");
    gbAnimals->layout()->addWidget(cbIncludeAll);
    AddShowItem(S("AllJustImported1"), S("All Just Imported"), AnimalRegister::stJustImported);

    // Step 2: the detail columns.
    GroupBox3->setTitle(S(" Step &2 : Select Other Traits and Animal Details "));
    auto *details = new QVBoxLayout(GroupBox3);
    lbxDetails = Named(new QListWidget(GroupBox3), "lbxDetails");
    lbxDetails->setSelectionMode(QAbstractItemView::MultiSelection);
    details->addWidget(lbxDetails, 1);
    // Shared by the button rows of both lists; the list to change arrives as an argument.
    const auto select = [this](int Mode, QListWidget *List) { SelectListItems(Mode, List); };
    AddSelectionButtons(GroupBox3, details, lbxDetails, "btnDetails", select);

    // Step 3: the traits, breed values and breed indexes.
    gbTraits = Named(new QGroupBox(S(" Step &3 : Select Traits and Weights "), this), "gbTraits");
    auto *traits = new QVBoxLayout(gbTraits);
    lbxTraits = Named(new QListWidget(gbTraits), "lbxTraits");
    lbxTraits->setSelectionMode(QAbstractItemView::MultiSelection);
    traits->addWidget(lbxTraits, 1);
    AddSelectionButtons(gbTraits, traits, lbxTraits, "btnTraits", select);
    // Each entry points at the member that receives its check box, so the loop can create, name,
    // tick and place them alike. The ticks for BreedPlan, LambPlan and Other are only starting
    // values, which FormCreate sets again from the session.
    const struct {
        QCheckBox **Box;
        const char *Name, *Caption;
        bool Ticked;
    } boxes[] = {{&cbShowTraits, "cbShowTraits", "Show Traits", true},
                 {&cbShowWeights, "cbShowWeights", "View Weights in the Browser", true},
                 {&cbShowBreedValues, "cbShowBreedValues", "Show Breed Values", true},
                 {&cbShowBreedIndexes, "cbShowBreedIndexes", "Show Breed Indexes", true},
                 {&cbShowBreedPlan, "cbShowBreedPlan", "Show BreedPlan", false},
                 {&cbShowLambPlan, "cbShowLambPlan", "Show LambPlan", false},
                 {&cbShowOther, "cbShowOther", "Show Other", false}};
    auto *shows = new QGridLayout;
    int at = 0;
    for (const auto &b : boxes) {
        *b.Box = new QCheckBox(QLatin1String(b.Caption), gbTraits);
        (*b.Box)->setObjectName(QLatin1String(b.Name));
        (*b.Box)->setChecked(b.Ticked);
        // Two boxes to a row: the first goes to row 0, column 0, the second to row 0, column 1,
        // and the seventh to row 3, column 0.
        shows->addWidget(*b.Box, at / 2, at % 2);
        ++at;
        // The weights box only sets a flag in the request and does not change what the list
        // offers, so it needs no refill. The others answer clicked, not toggled, so setting them
        // from code does not refill the list.
        if (*b.Box != cbShowWeights)
            connect(*b.Box, &QCheckBox::clicked, this, [this] {
                RegisterFormUtils::Guarded("TfmTraitBrowseSelect.ShowTraits1Click()", [this] { ShowTraits1Click(); });
            });
    }
    traits->addLayout(shows);
    // Puts the traits group directly after the details group, wherever the base form has placed
    // that one.
    if (QBoxLayout *right = HoldingLayout(layout(), GroupBox3))
        right->insertWidget(right->indexOf(GroupBox3) + 1, gbTraits, 1);

    // The dates: only while filtering by the range.
    cbUseDateRange =
        Named(new QCheckBox(S("Filter multiple Trait and Weight records by Date Range?"), gbDateSel), "cbUseDateRange");
    lblDateNote = Named(new QLabel(S("Please Note : Selected single Trait and Weight items above are always included "
                                     "regardless of your date range selection."),
                                   gbDateSel),
                        "lblDateNote");
    lblDateNote->setWordWrap(true);
    gbDateSel->setTitle(S(" Select Date Range "));
    auto *dates = qobject_cast<QBoxLayout *>(gbDateSel->layout());
    dates->insertWidget(0, cbUseDateRange);
    dates->addWidget(lblDateNote);
    // A click only; FormCreate sets the box from code and so has to call UseDateRangeClick itself.
    connect(cbUseDateRange, &QCheckBox::clicked, this, [this] { UseDateRangeClick(); });
    resize(900, 680);
}

// Runs while the child widgets still exist, since the settings are read from them. QWidget's own
// destructor deletes them later.
TfmTraitBrowseSelect::~TfmTraitBrowseSelect()
{
    FormDestroy();
}

void TfmTraitBrowseSelect::FormCreate()
{
    // The base comes first, and the steps below then set this form's own controls.
    TfmSARepSel::FormCreate();
    cbIncludeAll->setChecked(ConfigFiler::GetConfigBoolean(1, S("SA_TB_IncludeAll"), false));
    cbUseDateRange->setChecked(ConfigFiler::GetConfigBoolean(1, S("SA_TB_UseDateRange"), false));
    // A scheme the session does not use is both unticked and hidden. The "Other" box appears only
    // when at least one of the two schemes is in use, as otherwise there is nothing to tell the
    // other traits apart from.
    const bool breedPlan = TraitsSession::BreedPlan(), lambPlan = TraitsSession::LambPlan();
    cbShowBreedPlan->setChecked(breedPlan);
    cbShowBreedPlan->setVisible(breedPlan);
    cbShowLambPlan->setChecked(lambPlan);
    cbShowLambPlan->setVisible(lambPlan);
    cbShowOther->setChecked(breedPlan || lambPlan);
    cbShowOther->setVisible(breedPlan || lambPlan);
    // Has to follow the settings above, because the fill reads the boxes.
    ShowTraits1Click();
    FillDetailList();
    UseDateRangeClick();
}

void TfmTraitBrowseSelect::FormDestroy()
{
    // May be called more than once, the destructor being one caller. The flag makes sure the
    // settings are stored and the base is closed down only the first time.
    if (FDestroyedHere)
        return;
    FDestroyedHere = true;
    ConfigFiler::SetConfigBoolean(1, S("SA_TB_IncludeAll"), cbIncludeAll->isChecked());
    ConfigFiler::SetConfigBoolean(1, S("SA_TB_UseDateRange"), cbUseDateRange->isChecked());
    // Each detail column's choice is stored under its own name, not its row, so it survives a
    // change in which columns are offered. FillDetailList reads the same keys back.
    for (int row = 0; row < lbxDetails->count() && row < DetailColumns.size(); ++row)
        ConfigFiler::SetConfigBoolean(3, S("TB_") + DetailColumns[row], lbxDetails->item(row)->isSelected());
    TfmSARepSel::FormDestroy();
}

void TfmTraitBrowseSelect::UseDateRangeClick()
{
    // Only the panel is disabled, not the group around it, so the check box in that group can
    // still be clicked.
    DatePanel1->SetEnabled(cbUseDateRange->isChecked());
    DatePanel1->setEnabled(cbUseDateRange->isChecked());
}

// Rebuilds the whole list, so the current selection in it is lost.
void TfmTraitBrowseSelect::ShowTraits1Click()
{
    lbxTraits->clear();
    // The kinds are appended one after another; sorting waits until every item is marked.
    lbxTraits->setSortingEnabled(false);
    // The base keeps each kind's objects apart, so every item is marked with its kind as it is added.
    const auto mark = [this](QChar Kind) {
        // Touches only items without a mark, so it has to run right after each fill. If the first
        // call came after the breed values were added, they would be marked 'T' and looked up as
        // traits. After a skipped fill it finds nothing to mark.
        for (int row = 0; row < lbxTraits->count(); ++row)
            if (!lbxTraits->item(row)->data(KindRole).isValid())
                lbxTraits->item(row)->setData(KindRole, QString(Kind));
    };
    // The last argument counts a hidden "Other" box as ticked, so a user without either scheme,
    // who cannot see the box, still gets those traits. Qt also reports a box as not visible while
    // its window has not been shown.
    if (cbShowTraits->isChecked())
        FillTraitList(lbxTraits, true, cbShowBreedPlan->isChecked(), cbShowLambPlan->isChecked(),
                      cbShowOther->isChecked() || !cbShowOther->isVisible());
    mark(QLatin1Char('T'));
    if (cbShowBreedValues->isChecked())
        FillBreedValueList(lbxTraits);
    mark(QLatin1Char('B'));
    if (cbShowBreedIndexes->isChecked())
        FillBreedIndexList(lbxTraits);
    mark(QLatin1Char('I'));
    // Mixes the three kinds into one order by caption. The mark is part of the item and moves with
    // it, so a row number taken before this no longer holds.
    lbxTraits->sortItems();
}

void TfmTraitBrowseSelect::FillDetailList()
{
    TStringList names, captions;
    DetailColumns::GetAnimalDetailFields(names, false, false, nullptr, false, captions);
    lbxDetails->clear();
    DetailColumns.clear();
    for (int i = 0; i < names.Count(); ++i) {
        const QString name = names[i];
        // These two fields are never offered as columns, whatever the configuration says.
        if (name.toUpper() == S("COMMENTS") || name.toUpper() == S("MISSINGIMPORTDATA"))
            continue;
        QString v2, v3, v4, v5;
        // Fixed animal columns are always offered; any other needs its "LT_" setting to read
        // "True", in any case.
        const bool offered = DetailColumns::IsFixedAnimalColumn(name) ||
                             ConfigFiler::GetConfigStringMultiple(4, S("LT_") + name, QString(), v2, v3, v4, v5)
                                     .compare(S("True"), Qt::CaseInsensitive) == 0;
        if (!offered)
            continue;
        // The name and the list item are added together and skipped together. This keeps row i of
        // lbxDetails equal to DetailColumns[i], which the request and the stored settings rely on;
        // sorting the list would break it.
        DetailColumns << name;
        auto *item = new QListWidgetItem(DetailColumns::GetDefaultColumnCaption(name, QString(), true), lbxDetails);
        // Works only because the item is already in the list: an item outside a list widget cannot
        // be selected.
        item->setSelected(ConfigFiler::GetConfigBoolean(3, S("TB_") + name, false));
    }
}

// 'T' is a trait, 'B' a breed value and 'I' a breed index; an item without a mark gives a null
// character.
QChar TfmTraitBrowseSelect::ItemKind(int Row) const
{
    const QString kind = lbxTraits->item(Row)->data(KindRole).toString();
    return kind.isEmpty() ? QChar() : kind[0];
}

// Breed values and breed indexes share one object type, so only traits need a branch of their own.
// A row without an object gives 0.
int TfmTraitBrowseSelect::ItemID(int Row) const
{
    if (ItemKind(Row) == QLatin1Char('T')) {
        const TTraitObj *t = TraitAt(lbxTraits, Row);
        return t ? t->ID : 0;
    }
    const TBVObj *v = BreedValueAt(lbxTraits, Row);
    return v ? v->BreedValueID : 0;
}

// The IDs come in the order of the list and without their kind.
QList<int> TfmTraitBrowseSelect::SelectedItemIDs() const
{
    QList<int> ids;
    for (int row = 0; row < lbxTraits->count(); ++row)
        if (lbxTraits->item(row)->isSelected())
            ids << ItemID(row);
    return ids;
}

void TfmTraitBrowseSelect::btnGenerateReportClick()
{
    const QString caption = windowTitle();
    // Tests for listed, not selected, animals, because a list with nothing selected counts as all
    // of it.
    if (lbxAnimals->count() == 0) {
        VekMessage::ShowMessageBox(caption, S("Please Note"), S("Please select at least one Animal before proceeding."),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    if (lbxTraits->count() == 0 && !cbIncludeAll->isChecked() && !cbShowWeights->isChecked()) {
        VekMessage::ShowMessageBox(caption, S("Please Note"),
                                   S("Please select at least one Trait or Weight item before proceeding."),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    // Declared outside the block below, which ends before the browser opens so that the busy
    // cursor is gone while the user works there.
    TraitBrowse::TBrowseRequest r;
    {
        Global::BeginBusyCursor();
        const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
        // With nothing selected every animal is taken. With only row 1 of three selected, the
        // request gets that one animal, paired with its row number 1.
        const bool none = lbxAnimals->selectedItems().isEmpty();
        for (int row = 0; row < lbxAnimals->count(); ++row)
            if (none || lbxAnimals->item(row)->isSelected())
                r.Animals.append({row, AnimalAt(row)->AnimalID});
        for (int row = 0; row < lbxDetails->count(); ++row)
            if (lbxDetails->item(row)->isSelected())
                r.DetailColumns << DetailColumns[row];
        r.IncludeAll = cbIncludeAll->isChecked();
        r.Weights = cbShowWeights->isChecked();
        r.UseDateRange = cbUseDateRange->isChecked();
        r.FromDate = DatePanel1->FromDate();
        r.ToDate = DatePanel1->ToDate();
        // Sorts the selected items into six lists. A trait with TraitType 0 is numeric and any
        // other is text; CreateType "M" or "S" then picks the multiple or single list. A text
        // trait created as "S" thus lands in SingleText, and a trait with any other CreateType is
        // left out.
        for (int row = 0; row < lbxTraits->count(); ++row) {
            if (!lbxTraits->item(row)->isSelected())
                continue;
            const QChar kind = ItemKind(row);
            if (kind == QLatin1Char('T')) {
                const TTraitObj *t = TraitAt(lbxTraits, row);
                const bool numeric = t->TraitType == 0;
                if (t->CreateType == S("M"))
                    (numeric ? r.MultipleNumeric : r.MultipleText) << t->ID;
                else if (t->CreateType == S("S"))
                    (numeric ? r.SingleNumeric : r.SingleText) << t->ID;
            } else if (const TBVObj *v = BreedValueAt(lbxTraits, row)) {
                (kind == QLatin1Char('I') ? r.BreedIndexes : r.BreedValues) << v->BreedValueID;
            }
        }
        try {
            // Errors passed to this callback are shown under the name of the routine they came
            // from, and it returns normally afterwards.
            LastBatches = TraitBrowse::Generate(r, [](std::exception_ptr E, const QString &Routine) {
                Errors::ShowErrorTrap(E, S("TfmTraitBrowseSelect.") + Routine + S("()"));
            });
        } catch (...) {
            // The guard further down is not yet in place at this point, so a failed generation
            // empties the work table here before the error goes on.
            dbUtil::ExecWorkSQLNoError(S("DELETE FROM SA_TempTBL1"));
            throw;
        }
    }
    // Empties the work table once the browser has closed, also when showing it throws. It must
    // stay ahead of the call below.
    const auto emptied = qScopeGuard([] { dbUtil::ExecWorkSQLNoError(S("DELETE FROM SA_TempTBL1")); });
    TraitBrowseForm::ShowTraitBrowser(S(TraitBrowse::ResultTable));
}

// ID 0 means no current layout and shows as "...". LayoutName keeps the full name, and only the
// label drops the "&".
void TfmTraitBrowseSelect::SetCurrentLayout(int ID, const QString &Name)
{
    LayoutID = ID;
    LayoutName = Name;
    lblLayout->setText(ID == 0 ? S("...") : QString(Name).remove(QLatin1Char('&')));
}

void TfmTraitBrowseSelect::PrepareLayoutMenu()
{
    TraitBrowseSelect::FillLayoutMenu(pmLoad);
    TraitBrowseSelect::FillLayoutMenu(pmDelete);
}

// A plain save with a current layout writes to it without asking. "Save As", or a save without a
// current layout, first has to settle on a name and an ID.
void TfmTraitBrowseSelect::SaveLayout(bool AskForName)
{
    int id = LayoutID;
    QString name = LayoutName;
    if (AskForName || id == 0) {
        const QString title = AskForName ? S("Save Layout As") : S("Save Layout");
        // Leaves by a cancelled dialog, an empty name, a new name or a confirmed replacement.
        // Answering No to the replacement asks again, starting from the original name and not the
        // one just typed.
        for (;;) {
            QString typed = name;
            if (!InputDialog::InputValueDialog(title, title, S("Layout Name"), 0, typed, false))
                return;
            // Cut to 50 characters before the lookup, so the check for an existing name uses the
            // same text that is saved: of 60 typed characters, the first 50 are looked up.
            typed = SysUtils::LeftChars(typed.trimmed(), 50);
            if (typed.isEmpty())
                return;
            const int existing = BrowseLayouts::LayoutIDOfName(typed);
            if (existing == 0) {
                id = Formulae::GetNextPrimaryID();
                name = typed;
                break;
            }
            const int answer = VekMessage::AskYesNoCancelNoDefault(S("Save Layout"), S("Layout Name Exists"),
                                                                   S("Do you want to replace this layout?"),
                                                                   VekMessage::mkQuestion, VekMessage::taCenter);
            if (answer == VekMessage::mrCancel)
                return;
            if (answer == VekMessage::mrYes) {
                // Replacing reuses the existing layout's ID, so no second layout with the same
                // name comes about.
                id = existing;
                name = typed;
                break;
            }
        }
    }
    // Reached with ID 0 if no new primary ID could be had; 0 is reserved for having no layout.
    if (id == 0 || name.isEmpty()) {
        VekMessage::ShowMessageBox(windowTitle(), S("Problem"), S("Layout could not be saved"), VekMessage::mkError,
                                   VekMessage::taCenter);
        return;
    }
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
    // Only the selected trait items go into the layout; the selected detail columns are not passed
    // on.
    BrowseLayouts::SaveLayoutWithItems(id, name, SelectedItemIDs());
    SetCurrentLayout(id, name);
}

void TfmTraitBrowseSelect::LoadLayout(int ID, const QString &Name)
{
    SetCurrentLayout(ID, Name);
    // Both selections are cleared, but only the trait items are selected again below.
    lbxDetails->clearSelection();
    lbxTraits->clearSelection();
    QSet<int> ids;
    // Zero IDs are dropped because ItemID gives 0 for a row without an object, which would
    // otherwise be selected by mistake.
    for (const BrowseLayouts::TLayoutItem &item : BrowseLayouts::LayoutItems(ID))
        if (item.TraitID != 0)
            ids.insert(item.TraitID);
    // An item of the layout that the list does not show at present, for instance because its box
    // is unticked, is passed over without a message.
    for (int row = 0; row < lbxTraits->count(); ++row)
        if (ids.contains(ItemID(row)))
            lbxTraits->item(row)->setSelected(true);
}

void TfmTraitBrowseSelect::DeleteLayout(int ID)
{
    if (TraitBrowseSelect::DeleteBrowseLayout(ID))
        SetCurrentLayout(0, QString());
}

namespace TraitBrowseSelect {

void ShowTraitBrowseSelect(int ShowTag)
{
    {
        // The inner block destroys the form, which stores its settings, before the work table is
        // emptied below.
        const std::unique_ptr<TfmTraitBrowseSelect> form = TfmSARepSel::Create<TfmTraitBrowseSelect>();
        form->ShowAnimalsItem = form->ShowItem(ShowTag);
        KeyForms::ShowModal(form.get());
    }
    dbUtil::ExecWorkSQLNoError(S("DELETE FROM SA_BrowseUnion"));
}

bool DeleteBrowseLayout(int LayoutID)
{
    // Anything but Yes, Cancel included, leaves the layout alone and returns false, so the caller
    // keeps its current layout.
    if (VekMessage::AskYesNoCancelNoDefault(S("Layout"), S("Delete Layout"), S("Do you want to delete this layout?"),
                                            VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return false;
    BrowseLayouts::DeleteLayoutRows(LayoutID);
    return true;
}

void FillLayoutMenu(QMenu *Menu)
{
    Menu->clear();
    for (const auto &[id, name] : BrowseLayouts::Layouts()) {
        // A layout's name is shown as typed: an "&" in it is no accelerator.
        QAction *a = Menu->addAction(QString(name).replace(QLatin1Char('&'), S("&&")));
        a->setData(id);
        a->setProperty("LayoutName", name);
    }
    // With no layouts saved, the submenu's entry is greyed instead of opening empty.
    Menu->menuAction()->setEnabled(!Menu->isEmpty());
}

} // namespace TraitBrowseSelect
