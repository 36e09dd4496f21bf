/*
 * Builds the four-page units dialog and carries out its buttons. The constructor lays out the
 * pages and sets up the queries without opening them; Prepare has to follow before the form is
 * shown, since it opens the datasets, binds the grids and sets the buttons. After that a button
 * click or a double click ends in AddUnitClick or AddPackClick, which call a dialog from the
 * shared UnitsDialogs table, close and reopen the query concerned and look up the row again.
 * SetFieldTexts has to follow such a reopening, and SetButtons runs on row changes of the three
 * editable lists.
 */
#include "vek/clients/forms/UnitsOfMeasure.h"

#include "vek/base/Screens.h"
#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/BulkTables.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/base/Scafold.h"
#include "vek/base/VekMessage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace UnitsOfMeasure {

// Gives true for OK alone. Cancel undoes nothing, because the pages store their changes at once,
// so the refreshing below happens after either button.
bool ShowUnitsOfMeasure()
{
    bool ok = false;
    {
        // The inner block destroys the form, and with it the queries and grids, before the main
        // panel and the units list are read again.
        TUnitsForm form;
        form.Prepare(Units::UseMetricUnits);
        ok = KeyForms::ShowModal(&form) == 1;
        Global::ResetBusyCursor();
        Global::SetFormDatasetsActiveState(&form, false);
    }
    Global::RefreshMainPanelView(0);
    Units::RefreshUnitsList();
    return ok;
}

// Both commands open the same dialog. The menu command drops the result, while the screen command
// hands it back as a QVariant.
void RegisterUnitsOfMeasureCommands()
{
    Scafold::RegisterMenuCommand(QStringLiteral("UnitsofMeasureandPackageSizes1"), [] { ShowUnitsOfMeasure(); });
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowUnitsOfMeasure"),
                                    [](const QVariantList &) { return QVariant(ShowUnitsOfMeasure()); });
}

} // namespace UnitsOfMeasure

namespace {

// Ends in a blank and has no WHERE, so that the constructor can append the harvest filter and the
// sort order. The inner join leaves out a package whose UnitID has no row in Units. PackID, UnitID
// and LongUnit are also read by AddPackClick, so they must stay in the list.
const char *const PackageSQL =
    "SELECT Packages.PackName, Packages.UnitID, Packages.Multiples, Packages.HarvestUnit, Packages.PackID, "
    "Units.Unit, Units.LongUnit, Units.Type, Units.Scale, Units.UserDefined, Packages.ShortName FROM Packages INNER "
    "JOIN Units ON Packages.UnitID = Units.UnitID ";

TDBGrid *MakeGrid(QWidget *Parent, const char *Name)
{
    auto *grid = new TDBGrid(Parent);
    grid->setObjectName(QLatin1String(Name));
    grid->SetOptions(dgTitles | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
    return grid;
}

// Hides the whole field list first, then shows the named fields. Hidden fields such as UnitID and
// PackID stay in the dataset and can still be read by the click handlers. The order given here
// does not move columns, which is why Prepare shifts LongUnit itself.
void ShowOnly(TDataSet *DataSet, std::initializer_list<std::tuple<const char *, const char *, int>> Columns)
{
    for (int i = 0; i < DataSet->FieldCount(); ++i)
        DataSet->Field(i)->SetVisible(false);
    for (const auto &[name, title, width] : Columns) {
        TField *field = DataSet->FieldByName(QLatin1String(name));
        field->SetVisible(true);
        field->SetDisplayLabel(QLatin1String(title));
        field->SetDisplayWidth(width);
    }
}

} // namespace

// FStd gets no SQL here, because its text depends on the measurement system that is handed to
// Prepare.
TUnitsForm::TUnitsForm(QWidget *Parent)
    : QDialog(Parent), FStd(std::make_unique<TovQuery>()), FUser(std::make_unique<TovQuery>()),
      FInv(std::make_unique<TovQuery>()), FHarv(std::make_unique<TovQuery>()), FStdSrc(std::make_unique<TDataSource>()),
      FUserSrc(std::make_unique<TDataSource>()), FInvSrc(std::make_unique<TDataSource>()),
      FHarvSrc(std::make_unique<TDataSource>())
{
    setObjectName(QStringLiteral("UnitsForm"));
    setWindowTitle(QStringLiteral("Units of Measure"));
    auto *layout = new QVBoxLayout(this);
    FPages = new QTabWidget(this);
    layout->addWidget(FPages);

    // Makes one page and stores its grid through the reference, so the member pointers are valid
    // once the page calls below are done. A null Buttons gives a page without a button row, as for
    // the standard units.
    const auto page = [this](const QString &Caption, TDBGrid *&Grid, const char *GridName, const QString &Note,
                             QPushButton **Buttons, int FirstTag) {
        auto *widget = new QWidget(FPages);
        auto *box = new QVBoxLayout(widget);
        Grid = MakeGrid(widget, GridName);
        box->addWidget(Grid);
        if (!Note.isEmpty()) {
            auto *note = new QLabel(Note, widget);
            note->setWordWrap(true);
            box->addWidget(note);
        }
        if (Buttons) {
            auto *row = new QHBoxLayout;
            const char *captions[] = {"&Add...", "&Edit...", "&Delete..."};
            for (int i = 0; i < 3; ++i) {
                Buttons[i] = new QPushButton(QLatin1String(captions[i]), widget);
                // The tag equals the index that the click handlers further down pass on. On the
                // harvest page FirstTag is 3, so its Edit button has 3 + 1 = 4.
                Buttons[i]->setProperty("Tag", FirstTag + i);
                row->addWidget(Buttons[i]);
            }
            row->addStretch();
            box->addLayout(row);
        }
        FPages->addTab(widget, Caption);
    };
    page(QStringLiteral("Standard Units"), FStdGrid, "StdUnitsGrid",
         QStringLiteral("The type (metric or imperial) of Standard Units of Measure displayed is determined by your "
                        "Regional Settings and VEK program option."),
         nullptr, 0);
    page(QStringLiteral("User Defined Units"), FUserGrid, "grd", QString(), FUnitButtons, 0);
    page(QStringLiteral("Inventory Package Names "), FInvGrid, "grd1", QString(), FPackButtons, 0);
    // The harvest page fills entries 3 to 5 of the array whose first three belong to the inventory
    // page. AddPackClick relies on this split to tell page and action from one number.
    page(QStringLiteral("Special Harvest Units"), FHarvGrid, "HUGrid",
         QStringLiteral("If you create \"Special Harvest Units\" eg Bales, Bins or Punnets,  then please define them "
                        "in multiples (or fractions) of Tonnes. For Cotton, please define in multiples (or "
                        "fractions) of Kilograms."),
         FPackButtons + 3, 3);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // The codes 1 and 2 are the modal results; ShowUnitsOfMeasure compares with 1.
    connect(ok, &QPushButton::clicked, this, [this] { done(1); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(2); });
    for (int i = 0; i < 3; ++i)
        connect(FUnitButtons[i], &QPushButton::clicked, this, [this, i] { AddUnitClick(i); });
    for (int i = 0; i < 6; ++i)
        connect(FPackButtons[i], &QPushButton::clicked, this, [this, i] { AddPackClick(i); });
    // A double click does not pass through the Edit button, so the button's state is asked first.
    // That keeps read-only users and an empty list out, here and in the two handlers below.
    connect(FUserGrid, &QAbstractItemView::doubleClicked, this, [this] {
        if (FUnitButtons[1]->isEnabled())
            AddUnitClick(1);
    });
    connect(FInvGrid, &QAbstractItemView::doubleClicked, this, [this] {
        if (FPackButtons[1]->isEnabled())
            AddPackClick(1);
    });
    connect(FHarvGrid, &QAbstractItemView::doubleClicked, this, [this] {
        if (FPackButtons[4]->isEnabled())
            AddPackClick(4);
    });

    for (TovQuery *q : {FStd.get(), FUser.get(), FInv.get(), FHarv.get()})
        q->SetDatabaseName(dbUtil::CurrentDataAlias);
    // With UnitID above 0 guaranteed by this filter, AddUnitClick can use 0 to mean that there is
    // no current row.
    FUser->SetSQL(QStringLiteral("Select * from Units Where (UserDefined <> 0) and (UnitID > 0)"));
    FInv->SetSQL(QLatin1String(PackageSQL) +
                 QStringLiteral("WHERE (Packages.HarvestUnit = 0) ORDER BY Packages.PackName"));
    FHarv->SetSQL(QLatin1String(PackageSQL) +
                  QStringLiteral("WHERE (Packages.HarvestUnit <> 0) ORDER BY Packages.PackName"));
    // FStd is left out, as its page has no buttons that could depend on the row.
    for (TovQuery *q : {FUser.get(), FInv.get(), FHarv.get()})
        q->AfterScroll = [this](TDataSet *) { SetButtons(); };
    // The form's datasets, so that the form-wide helpers open, close and lock them.
    for (TovQuery *q : {FStd.get(), FUser.get(), FInv.get(), FHarv.get()})
        new TDataSetComponent(this, q);
}

// The members, queries and sources among them, are destroyed before the QDialog base deletes the
// child grids. The grids are therefore detached first, and the scroll handlers removed so that a
// closing query cannot call SetButtons on a form that is half gone.
TUnitsForm::~TUnitsForm()
{
    for (TDBGrid *g : {FStdGrid, FUserGrid, FInvGrid, FHarvGrid})
        g->SetDataSource(nullptr);
    for (TovQuery *q : {FUser.get(), FInv.get(), FHarv.get()})
        q->AfterScroll = nullptr;
}

// Sets column titles, widths and display texts on the fields of the open datasets and passes over
// closed ones. Prepare and both reopening lambdas call it, so it must stay harmless when repeated
// on a dataset that was not reopened.
void TUnitsForm::SetFieldTexts()
{
    if (FStd->Active()) {
        ShowOnly(FStd.get(), {{"LongUnit", "Long Unit Name", 51}, {"Unit", "Unit", 15}, {"Type", "Type", 10}});
        // The shown name is worked out from the UnitID of the row and the stored name; the field's
        // value itself is not changed.
        FStd->FieldByName(QStringLiteral("LongUnit"))->OnGetText = [this](TField *Sender, QString &Text, bool) {
            Text = Units::StandardUnitName(FStd->FieldByName(QStringLiteral("UnitID"))->AsInteger(), Sender->AsString(),
                                           Units::unLong);
        };
        FStd->FieldByName(QStringLiteral("Unit"))->OnGetText = [this](TField *Sender, QString &Text, bool) {
            Text = Units::StandardUnitName(FStd->FieldByName(QStringLiteral("UnitID"))->AsInteger(), Sender->AsString(),
                                           Units::unShort);
        };
        FStd->FieldByName(QStringLiteral("Type"))->OnGetText = [](TField *Sender, QString &Text, bool) {
            Text = Units::UnitTypeName(Sender->AsString());
        };
    }
    if (FUser->Active()) {
        ShowOnly(
            FUser.get(),
            {{"LongUnit", "Long Unit Name", 42}, {"Unit", "Unit", 10}, {"Type", "Type", 9}, {"Scale", "Scale", 15}});
        FUser->FieldByName(QStringLiteral("Type"))->OnGetText = [](TField *Sender, QString &Text, bool) {
            Text = Units::UnitTypeName(Sender->AsString());
        };
        // Shows the scale together with the base unit of the row's type: 25 with a base unit whose
        // long name is Kilograms reads "25 Kilograms". Without a units list or a base unit the
        // number stands alone.
        FUser->FieldByName(QStringLiteral("Scale"))->OnGetText = [this](TField *Sender, QString &Text, bool) {
            Text = SysUtils::FloatToStr(Sender->AsFloat());
            const TUnitInfo *base =
                Units::GetUnitsList()
                    ? Units::GetBaseUnitForType(FUser->FieldByName(QStringLiteral("Type"))->AsString())
                    : nullptr;
            if (base)
                Text += QLatin1Char(' ') + base->NameLong;
        };
    }
    for (TovQuery *q : {FInv.get(), FHarv.get()}) {
        if (!q->Active())
            continue;
        // The two pages divide the same total width differently: 35 + 17 + 12 + 11 and 38 + 12 +
        // 14 + 11 both make 75.
        const bool harvest = q == FHarv.get();
        ShowOnly(q, {{"PackName", "Package Name", harvest ? 35 : 38},
                     {"ShortName", "Short Name", harvest ? 17 : 12},
                     {"LongUnit", "Unit Type", harvest ? 12 : 14},
                     {"Multiples", "Multiples", 11}});
        q->FieldByName(QStringLiteral("Multiples"))->SetDisplayFormat(QStringLiteral("###,###,###.###"));
    }
}

// The order matters: the standard query needs its SQL before the datasets open, SetFieldTexts
// needs them open, and the grids are bound after the fields have their titles and widths.
void TUnitsForm::Prepare(bool Metric)
{
    // Stored in the member as well as applied to the form, because SetButtons sets the buttons'
    // state anew on later row changes and must keep them off.
    FReadOnly = !UserCaps::UserIsAdmin();
    if (FReadOnly)
        Global::MakeFormReadOnly(this);
    Global::BeginBusyCursor();
    // Ends the busy cursor even if opening a dataset throws.
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    FStd->SetSQL(UnitsOfMeasure::StandardUnitsSQL(Metric));
    Global::SetFormDatasetsActiveState(this, true);
    SetFieldTexts();
    FStdGrid->SetDataSource(FStdSrc.get());
    FStdSrc->SetDataSet(FStd.get());
    FUserSrc->SetDataSet(FUser.get());
    FUserGrid->SetDataSource(FUserSrc.get());
    FInvSrc->SetDataSet(FInv.get());
    FInvGrid->SetDataSource(FInvSrc.get());
    FHarvSrc->SetDataSet(FHarv.get());
    FHarvGrid->SetDataSource(FHarvSrc.get());
    // The long name leads, as the columns are titled; the query gives it second.
    for (TDBGrid *grid : {FStdGrid, FUserGrid})
        for (int c = 0; c < grid->ColumnCount(); ++c)
            if (grid->ColumnField(c) && grid->ColumnField(c)->FieldName() == QLatin1String("LongUnit"))
                grid->horizontalHeader()->moveSection(grid->horizontalHeader()->visualIndex(c), 0);
    // Index 1 is the page of user-defined units, the first one that can be edited.
    FPages->setCurrentIndex(1);
    SetButtons();
}

// A button is enabled when the user may write, the action has a row to work on and its dialog is
// registered. Add needs no row.
void TUnitsForm::SetButtons()
{
    const UnitsOfMeasure::TUnitsDialogs &dialogs = UnitsOfMeasure::UnitsDialogs();
    // Active is tested first, so that the fields of a closed query are not touched.
    const auto hasRow = [](TovQuery *q, const char *Key) {
        return q->Active() && !q->IsEmpty() && !q->FieldByName(QLatin1String(Key))->IsNull();
    };
    const bool unitRow = hasRow(FUser.get(), "UnitID");
    FUnitButtons[0]->setEnabled(!FReadOnly && bool(dialogs.AddUserUnitOfMeasure));
    FUnitButtons[1]->setEnabled(!FReadOnly && unitRow && bool(dialogs.EditUserUnitOfMeasure));
    FUnitButtons[2]->setEnabled(!FReadOnly && unitRow && bool(dialogs.DelUnit));
    for (int page = 0; page < 2; ++page) {
        TovQuery *q = page == 0 ? FInv.get() : FHarv.get();
        const bool row = hasRow(q, "UnitID");
        FPackButtons[page * 3]->setEnabled(!FReadOnly && bool(dialogs.ShowNewPackage));
        FPackButtons[page * 3 + 1]->setEnabled(!FReadOnly && row && bool(dialogs.EditPackage));
        // Delete asks for no registered dialog, since AddPackClick calls DeletePackage directly.
        FPackButtons[page * 3 + 2]->setEnabled(!FReadOnly && row);
    }
}

// Tests row and dialog again rather than trusting the button state, as the method is public and
// can be called without a click.
void TUnitsForm::AddUnitClick(int Tag)
{
    const UnitsOfMeasure::TUnitsDialogs &dialogs = UnitsOfMeasure::UnitsDialogs();
    // Reopens the query to see the stored rows, with the controls disabled so that the grid does
    // not follow the steps. A UnitID of 0 skips the search, as after a deletion.
    const auto refresh = [this](int UnitID) {
        FUser->DisableControls();
        const auto enable = qScopeGuard([this] { FUser->EnableControls(); });
        FUser->Close();
        FUser->Open();
        SetFieldTexts();
        if (UnitID > 0)
            FUser->Locate(QStringLiteral("UnitID"), UnitID);
    };
    const int current =
        FUser->Active() && !FUser->IsEmpty() ? FUser->FieldByName(QStringLiteral("UnitID"))->AsInteger() : 0;
    if (Tag == 0 && dialogs.AddUserUnitOfMeasure) {
        const int id = dialogs.AddUserUnitOfMeasure();
        // The add dialog answers -1 when nothing was added; the list and its current row then stay
        // as they are.
        if (id != -1)
            refresh(id);
    } else if (Tag == 1 && current && dialogs.EditUserUnitOfMeasure) {
        if (dialogs.EditUserUnitOfMeasure(current))
            refresh(current);
    } else if (Tag == 2 && current && dialogs.DelUnit) {
        // The outcome is not looked at, so the list is read again whether or not the unit went.
        dialogs.DelUnit(current);
        refresh(0);
    }
    SetButtons();
    FUserGrid->setFocus();
}

// The tag holds page and action: 4 is not below 3, so it means the harvest page, and 4 % 3 = 1
// means edit.
void TUnitsForm::AddPackClick(int Tag)
{
    const UnitsOfMeasure::TUnitsDialogs &dialogs = UnitsOfMeasure::UnitsDialogs();
    const bool inventory = Tag < 3;
    TovQuery *q = inventory ? FInv.get() : FHarv.get();
    // Finds the row by name and not by PackID, because a name is what the add and edit branches
    // have at hand.
    const auto reopen = [this, q](const QString &PackName) {
        q->DisableControls();
        const auto enable = qScopeGuard([q] { q->EnableControls(); });
        q->Close();
        q->Open();
        SetFieldTexts();
        if (!PackName.isEmpty())
            q->Locate(QStringLiteral("PackName"), PackName);
    };
    switch (Tag % 3) {
    case 0: {
        QString name;
        if (dialogs.ShowNewPackage && dialogs.ShowNewPackage(!inventory, name))
            reopen(name);
        break;
    }
    case 1: {
        QString name = q->FieldByName(QStringLiteral("PackName"))->AsString();
        // A blank name means there is no package to edit. Otherwise the list is read again
        // whatever the dialog did.
        if (!name.trimmed().isEmpty() && dialogs.EditPackage) {
            dialogs.EditPackage(q->FieldByName(QStringLiteral("UnitID"))->AsInteger(), name,
                                q->FieldByName(QStringLiteral("LongUnit"))->AsString());
            reopen(name);
        }
        break;
    }
    default: {
        // Keeps SetButtons from running while the row is removed and the query reopened. The guard
        // puts the handler back at the end of this block, also after an exception, and the call
        // below then sets the buttons once.
        q->AfterScroll = nullptr;
        const auto restore = qScopeGuard([this, q] { q->AfterScroll = [this](TDataSet *) { SetButtons(); }; });
        if (UnitsOfMeasure::DeletePackage(q->FieldByName(QStringLiteral("PackID"))->AsInteger(),
                                          q->FieldByName(QStringLiteral("PackName"))->AsString(), !inventory,
                                          windowTitle()))
            reopen(QString());
        break;
    }
    }
    SetButtons();
    (inventory ? FInvGrid : FHarvGrid)->setFocus();
}
