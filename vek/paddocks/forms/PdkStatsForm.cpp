/*
 * Shows the client's farms and paddocks as a two-level tree beside tabbed pages for the selected
 * item. A selection runs ShowSelection, which first posts pending edits, then opens the paddock's
 * live PdkStats row or, for a farm, sums its current paddocks. User input calls BeginEdit to put
 * the row in edit state, and PostPaddock later copies boxes, touched lists and growth rates back;
 * a planting has its own row and edit state and is posted first. FLoading keeps handlers quiet
 * while code fills controls. Commands that alter the tree post first, refill it, select again and
 * set FChanged or FDeleted for the caller.
 */
#include "vek/base/widgets/NumberBoxes.h"
#include "vek/paddocks/forms/PdkStatsForm.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "platform/rtl/Classes.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/BrowseView.h"
#include "vek/base/widgets/Inputs.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/db/Units.h"
#include "vek/db/Context.h"
#include "vek/db/Country.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/lists/RecDelete.h"
#include "vek/livestock/LSAgistmentSANJobs.h"
#include "vek/paddocks/forms/AddPaddock.h"
#include "vek/paddocks/forms/CropPhenology.h"
#include "vek/paddocks/PaddockServices.h"
#include "vek/paddocks/PdkRegister.h"
#include "vek/paddocks/forms/PerennialsForm.h"
#include "vek/paddocks/forms/ProjectAssign.h"
#include "vek/paddocks/forms/ZoneLayers.h"
#include "vek/paddocks/forms/FarmDialog.h"
#include "vek/paddocks/forms/VitPlantingPage.h"
#include "vek/records/PadGlobals.h"
#include "vek/records/VineRows.h"
#include "vek/base/Registry.h"
#include "vek/db/widgets/JobNotesEdit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <QScopeGuard>

#include <cmath>

namespace {

// Data kept on column 0 of each tree item. The code tells a farm from a paddock by whether the
// item has a parent; PdkIDRole is 0 on a farm, and FarmNameRole on a paddock holds its farm's
// name, so the farm can be read from either kind of item.
constexpr int FarmIDRole = Qt::UserRole;
constexpr int PdkIDRole = Qt::UserRole + 1;
constexpr int FarmNameRole = Qt::UserRole + 2;
const QString Caption = QStringLiteral("Farms and Paddocks List");

const Global::TFarmPaddockTerms &Lower()
{
    return Global::FarmPaddockTermsLower();
}

const Global::TFarmPaddockTerms &Capitalised()
{
    return Global::FarmPaddockTermsCapitalised();
}

// Heading used both when nothing is selected and when the selected paddock's row can no longer be
// found.
QString NoneAvailable()
{
    return QStringLiteral("( No %1 or %2 available )").arg(Capitalised().Farm, Capitalised().Paddock);
}

// Shows up to three decimals without trailing zeros: 12.3456 gives 12.346, 12.50 gives 12.5 and 0
// still shows as 0, because the last place before the point is mandatory in the format.
QString Area3(double Value)
{
    return SysUtils::FormatFloat(QStringLiteral("########0.###"), Value).trimmed();
}

// Text that does not parse, including an empty box, counts as 0. A caller that must tell an empty
// box from a typed 0 has to look at the text first, as the irrigated area check does.
double Number(const QLineEdit *Edit)
{
    double value = 0;
    return SysUtils::TryStrToFloat(Edit->text().trimmed(), value) ? value : 0;
}

bool LivestockOn()
{
    return Version::Flags().UseLivestock;
}

// Cropping without viticulture. In this mode selecting a paddock does not rebuild its perennial
// statistics, the Rebuild and Recalc commands are hidden and refuse to run, and the planting
// buttons are disabled.
bool Sedrowick()
{
    return Version::Flags().UseCropOnly && !Version::Flags().UseViticulture;
}

// The area-page fields and their captions, each area with the client's area unit.
struct TFieldCaption {
    // Serves as the PdkStats column name, as the key in FEdits and as the end of the widgets'
    // object names, so changing an entry means changing the literals that look it up as well.
    const char *Field;
    // May hold the markers %1 and %2, which the page builders fill. They test for a marker first,
    // because QString::arg warns at run time when there is nothing to replace.
    const char *Caption;
};
// Array order is the order of the rows on the page, 28 pixels apart. ShowFarmSums fills these
// seven boxes too, from a field list of its own.
const TFieldCaption AreaFields[] = {{"Size", "Total Area (%1)"},
                                    {"AArea", "Arable Area (%1)"},
                                    {"SeedArea", "Maximum Workable Area (%1)"},
                                    {"IrrigatedArea", "Irrigated Area (%1)"},
                                    {"TreeArea", "Tree Plantation Area (%1)"},
                                    {"WaterSaltArea", " Water or Salt Affected Area (%1)"},
                                    {"RemnantVegArea", "Remnant Vegetation Area (%1)"}};
// Shown or hidden as a group with the livestock heading. Of the three, Water is free text; the
// other two are numbers.
const TFieldCaption LivestockFields[] = {
    {"DseArea", "Grazable Area (%1)"}, {"MaxDse", "Maximum stocking rate"}, {"Water", "Stock Water system"}};
const TFieldCaption GeneralFields[] = {
    {"IsCode", "Paddock Number"},           {"Location", "Paddock Location"},
    {"Paddock", "Paddock Code (CA Code)"},  {"ValHa", "Value %1/%2"},
    {"LifeBegin", "Date established"},      {"LifeEnd", "Date retired (if applicable)"},
    {"EmmitterSpacing", "Emitter Spacing"}, {"TotalEmmitters", "Total Emitters"},
    {"EmitterOutput", "Emitter Output"},    {"TopSoilDepth", "Top Soil Depth (%1)"}};
const TFieldCaption OtherFields[] = {
    {"Northing", "Northing"}, {"Easting", "Easting"}, {"Longitude", "Longitude"}, {"Latitude", "Latitude"}};
// The order matters: BuildPasturePage pairs entry i with entry i of its own list of pasture cover
// captions, so the two lists must keep the same four meanings in the same places.
const TFieldCaption WatchFields[] = {{"FOOatBreakOfSeason", "FOO at Break of Season"},
                                     {"FOOLow", "FOO - Low Watch Point"},
                                     {"FOOHigh", "FOO - High Watch Point"},
                                     {"FOOResidual", "Residual FOO at Season End"}};
// Columns read and stored as strings. A field in neither this list nor DateFields is treated as a
// number: AddEdit gives its box the number rule and PostPaddock stores it as a float. A new text
// or date column must therefore be listed before its box is added.
const char *const TextFields[] = {"Paddock", "Location", "Water", "Northing", "Easting"};
const char *const DateFields[] = {"LifeBegin", "LifeEnd"};

bool IsTextField(const QString &Field)
{
    for (const char *f : TextFields)
        if (Field == QLatin1String(f))
            return true;
    return false;
}

bool IsDateField(const QString &Field)
{
    for (const char *f : DateFields)
        if (Field == QLatin1String(f))
            return true;
    return false;
}

// A caption and its control side by side, both named after the field.
template <typename T>
T *Labelled(QWidget *Page, const QString &Prefix, const QString &Field, const QString &Caption, int Left, int Top,
            int LabelWidth, int Width)
{
    // The label is named "lb" plus the field, which is how ApplyVisibility finds and hides it
    // together with its control. The control starts 5 pixels after the label: with Left 8 and
    // LabelWidth 215 it begins at 228.
    auto *label = new QLabel(Caption, Page);
    label->setObjectName(QStringLiteral("lb") + Field);
    label->setGeometry(Left, Top, LabelWidth, 22);
    auto *control = new T(Page);
    control->setObjectName(Prefix + Field);
    control->setGeometry(Left + LabelWidth + 5, Top, Width, 22);
    label->setBuddy(control);
    return control;
}

} // namespace

// Setup comes from being an administrator. Details is granted only without Setup, so the two never
// hold together, and code that accepts either must test both. Setup implies Delete, which a user
// ability can also grant alone.
TPdkStatsRights TPdkStatsRights::Current()
{
    TPdkStatsRights rights;
    rights.Setup = UserCaps::UserIsAdmin();
    TVekPermission *p = UserCaps::Permissions();
    rights.Details = !rights.Setup && (p->Cropping->Write() || p->Livestock->Write());
    rights.Delete = rights.Setup || UserCaps::UserAbilities().contains(4);
    return rights;
}

// Other screens are reached through a registered function. Without one the result is an invalid
// QVariant, which toInt and toBool read as 0 and false, so the callers here behave as if the user
// had cancelled.
QVariant TPdkStatsForm::OpenScreen(const QString &What, const QString &Creator, const QVariantList &Args)
{
    if (Registry::Entry<TPdkStatsServices>().OpenScreen)
        return Registry::Entry<TPdkStatsServices>().OpenScreen(What, Creator, Args);
    return QVariant();
}

TPdkStatsForm::TPdkStatsForm(int StartPdkID, const TPdkStatsRights &Rights, QWidget *Parent)
    : QDialog(Parent), FRights(Rights), FStartPdkID(StartPdkID)
{
    setObjectName(QStringLiteral("PdkStatsForm"));
    setWindowTitle(Caption);
    resize(900, 600);
    // Has to be known before BuildControls, because the growth rate table takes its month headings
    // from it. The same value is passed whenever the rates are filled or saved, so headings and
    // columns stay in step.
    FSeasonBreak = GrowthRates::SeasonBreak();
    BuildControls();
    ApplyVisibility();
    FillTree();
    if (FStartCollapsed->isChecked())
        FTree->collapseAll();
    else
        FTree->expandAll();
    // An ID of 0 or less asks for no particular paddock. An ID that is not in the tree, such as a
    // non-current paddock while those are hidden, selects nothing and falls through to the default
    // below.
    if (FStartPdkID > 0)
        SelectPaddock(FStartPdkID);
    // Prefers the first paddock to its farm. With the items North, P1, South the second item is P1
    // and is selected; with an empty farm first, as in North, South, the second item has no parent
    // and North itself is selected. A single item is handled by the other branch.
    if (!FTree->currentItem() && Items().size() > 1) {
        QTreeWidgetItem *second = ItemAt(1);
        FTree->setCurrentItem(second->parent() ? second : ItemAt(0));
    } else if (!FTree->currentItem() && !Items().isEmpty()) {
        FTree->setCurrentItem(ItemAt(0));
    }
    // From here on, selection changes show their pages by themselves. The selections above were
    // made with the handler quiet, so the page is filled once, by the explicit call.
    FLoading = false;
    ShowSelection();
}

// Drops an edit still open on the live row when the form goes. The ordinary way out has already
// tried to post it in CloseScreen.
TPdkStatsForm::~TPdkStatsForm()
{
    if (FPdk && (FPdk->State() == dsEdit || FPdk->State() == dsInsert))
        FPdk->Cancel();
}

// ---------------------------------------------------------------------------------------------------------------
// Building

QLineEdit *TPdkStatsForm::AddEdit(QWidget *Page, const QString &Field, const QString &Text, int Left, int Top,
                                  bool ReadOnly)
{
    // The captions' column holds the longest caption with its unit.
    auto *edit = Labelled<QLineEdit>(Page, QStringLiteral("ed"), Field, Text, Left, Top, 215, 110);
    // Read-only also decides what is saved: PostPaddock skips such boxes, so values shown for
    // information never overwrite their columns.
    edit->setReadOnly(ReadOnly);
    FEdits.insert(Field, edit);
    // A number typed is one its column may hold (an area is not negative and fits its column), refused when the
    // box is left; a date or a text field makes it no number box.
    if (!IsDateField(Field) && !IsTextField(Field))
        NumberBoxes::ForField(edit, [this, Field]() -> const TField * { return FPdk ? FPdk->FindField(Field) : nullptr; });
    // textEdited fires for the user's typing but not for setText. Code that changes a box itself
    // must therefore call BeginEdit too, or the new text is never posted.
    if (!ReadOnly)
        connect(edit, &QLineEdit::textEdited, this, [this, Field] { FieldEdited(Field); });
    return edit;
}

void TPdkStatsForm::BuildControls()
{
    auto *toolbar = new QWidget(this);
    toolbar->setGeometry(0, 0, 900, 34);
    const auto button = [toolbar](const QString &Text, const char *Name, int Left, int Width) {
        auto *b = new QPushButton(Text, toolbar);
        b->setObjectName(QLatin1String(Name));
        b->setGeometry(Left, 4, Width, 26);
        return b;
    };
    // "New <farm word> ..." cut to the button's width (the farm abbreviation or 7 characters of the paddock word
    // when too little is left).
    const auto fitted = [](QPushButton *Button, const QString &Word, bool Farm) {
        // The room is the button's width less that of six underscores, kept as a margin around the
        // text.
        const QFontMetrics metrics(Button->font());
        const int room = Button->width() - metrics.horizontalAdvance(QStringLiteral("______"));
        QString word = Word;
        // Reads word by reference, so each shortened word is measured and returned through the
        // same text.
        const auto text = [&] { return QStringLiteral("New %1 ...").arg(word); };
        if (metrics.horizontalAdvance(text()) <= room)
            return text();
        while (!word.isEmpty() && metrics.horizontalAdvance(text()) > room)
            word.chop(1);
        // Reached only when the full word did not fit, so a short word that fits is never
        // replaced. A farm word cut to four letters or fewer gives way to the abbreviation; a
        // paddock word cut to seven or fewer becomes the first seven letters of the full word.
        if (Farm && word.size() < 5)
            word = Global::FarmAbbreviation();
        else if (!Farm && word.size() < 8)
            word = Word.left(7);
        return text();
    };
    // Created without text, because fitting the caption needs the finished button's font and
    // width.
    FNewFarm = button(QString(), "btNewFarm", 4, 110);
    FNewFarm->setText(fitted(FNewFarm, Capitalised().Farm, true));
    FNewPdk = button(QString(), "btNewPdk", 118, 120);
    FNewPdk->setText(fitted(FNewPdk, Capitalised().Paddock, false));
    FBrowse = button(QStringLiteral("&Browse"), "btBrowse", 242, 70);
    FTools = button(QStringLiteral("&Tools"), "btTools", 316, 70);
    FPost = button(QStringLiteral("Post"), "btPost", 390, 50);
    FCancel = button(QStringLiteral("Cancel"), "btCancel", 444, 60);
    FHelp = button(QStringLiteral("&Help"), "btHelp", 508, 60);
    FClose = button(QStringLiteral("&Close"), "btClose", 572, 60);
    connect(FNewFarm, &QPushButton::clicked, this, [this] { NewFarmClick(); });
    connect(FNewPdk, &QPushButton::clicked, this, [this] { NewPdkClick(); });
    connect(FBrowse, &QPushButton::clicked, this, [this] { BrowseClick(); });
    connect(FPost, &QPushButton::clicked, this, [this] { PostPaddock(); });
    connect(FCancel, &QPushButton::clicked, this, [this] { CancelPaddock(); });
    connect(FClose, &QPushButton::clicked, this, [this] { close(); });
    setProperty("HelpContext", 15000);
    connect(FHelp, &QPushButton::clicked, this, [] { Global::ShowHelpContext(15000); });
    // Support shortcut that shows the selected farm's FarmMapID in a note. It appears in no menu.
    auto *farmMap = new QAction(this);
    farmMap->setObjectName(QStringLiteral("FarmMapID"));
    farmMap->setShortcut(QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F11));
    connect(farmMap, &QAction::triggered, this, [this] {
        Note(QStringLiteral("FarmMapID: ") +
             QString::number(dbUtil::OpenBoundQuery(QStringLiteral("SELECT FarmMapID FROM Farms WHERE FarmID = :F"),
                                                    {{QStringLiteral("F"), SelectedFarmID()}})
                                 ->Field(0)
                                 ->AsInteger()));
    });
    // A QAction's shortcut works only once the action belongs to a widget; as this one is in no
    // menu, it is added to the dialog itself.
    addAction(farmMap);
    FActions.insert(QStringLiteral("FarmMapID"), farmMap);
    // Runs before the tree exists. That works because the menu's actions reach FTree through the
    // form when they are triggered, not when they are built.
    BuildToolsMenu();
    // The enabled states are worked out afresh just before the menu opens, since they depend on
    // the selection and, for the agistment farm, on records that may have changed meanwhile.
    connect(FTools, &QPushButton::clicked, this, [this] {
        UpdateToolsMenu();
        FToolsMenu->popup(FTools->mapToGlobal(QPoint(0, FTools->height())));
    });

    FTree = new QTreeWidget(this);
    FTree->setObjectName(QStringLiteral("PdkList"));
    FTree->setHeaderHidden(true);
    FTree->setGeometry(4, 40, 250, 500);
    connect(FTree, &QTreeWidget::currentItemChanged, this, [this] {
        if (!FLoading)
            ShowSelection();
    });
    // With the setup right a double click edits the paddock or the farm. With the details right
    // alone it offers a rename, and RenamePdkClick answers a farm with the message that no paddock
    // is selected.
    connect(FTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *Item) {
        if (FRights.Setup)
            Item->parent() ? EditPdkClick() : EditFarmClick();
        else if (FRights.Details)
            RenamePdkClick();
    });
    FStartCollapsed = new QCheckBox(QStringLiteral("Always Start Collapsed"), this);
    FStartCollapsed->setGeometry(4, 546, 250, 22);
    FHideNonCurrent = new QCheckBox(QStringLiteral("Hide Non Current Paddocks"), this);
    FHideNonCurrent->setGeometry(4, 570, 250, 22);
    FStartCollapsed->setChecked(ConfigFiler::GetConfigBoolean(2, QStringLiteral("StartCollapsed"), false));
    FHideNonCurrent->setChecked(ConfigFiler::GetConfigBoolean(2, QStringLiteral("ConfigHideNonCurrentPdks"), false));
    // clicked reports the user's action and not setChecked, so loading the stored choice above
    // does not write it straight back.
    connect(FStartCollapsed, &QCheckBox::clicked, this,
            [](bool Checked) { ConfigFiler::SetConfigBoolean(2, QStringLiteral("StartCollapsed"), Checked); });
    connect(FHideNonCurrent, &QCheckBox::clicked, this, [this](bool Checked) {
        ConfigFiler::SetConfigBoolean(2, QStringLiteral("ConfigHideNonCurrentPdks"), Checked);
        FillTree();
    });

    FTitle = new QLabel(this);
    FTitle->setObjectName(QStringLiteral("laFarmPdk"));
    FTitle->setGeometry(262, 40, 630, 24);
    FPages = new QTabWidget(this);
    FPages->setObjectName(QStringLiteral("PageControl"));
    FPages->setGeometry(262, 68, 630, 520);
    FAreaPage = new QWidget(FPages);
    FGeneralPage = new QWidget(FPages);
    FPerennialPage = new QWidget(FPages);
    FZonesPage = new QWidget(FPages);
    FNotesPage = new QWidget(FPages);
    FPasturePage = new QWidget(FPages);
    FOtherPage = new QWidget(FPages);
    // Pages are added whatever the edition and hidden later with setTabVisible. A hidden tab keeps
    // its index, so indexOf stays valid for each page.
    FPages->addTab(FAreaPage, QStringLiteral("Area Information"));
    FPages->addTab(FGeneralPage, QStringLiteral("General Details"));
    FPages->addTab(FPerennialPage, ProgramOptions::PerennialTerm());
    FPages->addTab(FZonesPage, QStringLiteral("Management Zones"));
    FPages->addTab(FNotesPage, QStringLiteral("Notes"));
    FPages->addTab(FPasturePage, QStringLiteral("Pasture Monitoring"));
    FPages->addTab(FOtherPage, QStringLiteral("Other"));
    BuildAreaPage(FAreaPage);
    BuildGeneralPage(FGeneralPage);
    BuildPasturePage(FPasturePage);
    BuildOtherPages();
    FPages->setCurrentWidget(FAreaPage);
}

void TPdkStatsForm::BuildAreaPage(QWidget *Page)
{
    const QString unit = Global::GetAreaUnitShortName();
    int top = 8;
    for (const TFieldCaption &f : AreaFields) {
        const QString field = QLatin1String(f.Field);
        // The total, arable and workable areas are edited in the paddock dialog.
        const bool readOnly =
            field == QLatin1String("Size") || field == QLatin1String("AArea") || field == QLatin1String("SeedArea");
        QString text = QString::fromLatin1(f.Caption);
        AddEdit(Page, field, text.contains(QLatin1String("%1")) ? text.arg(unit) : text, 8, top, readOnly);
        top += 28;
    }
    auto *note = new QLabel(
        QStringLiteral("Note: Maximum Workable Area is the upper limit for machinery operations on this paddock. "),
        Page);
    note->setGeometry(8, top, 600, 20);
    top += 28;
    auto *heading = new QLabel(QStringLiteral("Livestock Information :"), Page);
    heading->setObjectName(QStringLiteral("lbLivestock"));
    heading->setGeometry(8, top, 300, 20);
    top += 24;
    for (const TFieldCaption &f : LivestockFields) {
        const QString text = QString::fromLatin1(f.Caption);
        AddEdit(Page, QLatin1String(f.Field), text.contains(QLatin1String("%1")) ? text.arg(unit) : text, 8, top);
        top += 28;
    }
    // New Zealand dairy farms: a paddock is on the milking platform or part of the run-off, a farm shows the grazable
    // area of each; the check boxes and the farm's areas never show together.
    const auto milking = [this, Page, &top](const QString &Field, const QString &Text, QLabel *&Area) {
        auto *box = new QCheckBox(Text, Page);
        box->setObjectName(QStringLiteral("cb") + Field);
        box->setGeometry(8, top, 300, 22);
        box->hide();
        // Uses clicked, so that ticking the box from the row's value does not count as a change by
        // the user.
        connect(box, &QCheckBox::clicked, this, [this, Field](bool Checked) { MilkingPlatformClick(Field, Checked); });
        Area = new QLabel(Page);
        Area->setGeometry(8, top, 400, 22);
        Area->hide();
        top += 28;
        return box;
    };
    FMilkingPlatform =
        milking(QStringLiteral("IsOnMilkingPlatform"), QStringLiteral("Is on the Milking Platform? "), FPlatformArea);
    FPlatformArea->setObjectName(QStringLiteral("lbPlatformArea"));
    FRunOff = milking(QStringLiteral("IsPartOfTheRunOff"), QStringLiteral("Is part of the Run-Off?"), FRunOffArea);
    FRunOffArea->setObjectName(QStringLiteral("lbRunOffArea"));
    // A grazable area that the rule rejects is replaced by the total: with a total of 100 and 120
    // typed, a refused 120 becomes 100. That differs from the irrigated area below, whose text is
    // kept. Outside an edit the stored value is left unquestioned.
    connect(FEdits.value(QStringLiteral("DseArea")), &QLineEdit::editingFinished, this, [this] {
        if (FEditing && LivestockOn()) {
            const double grazable = Number(Edit(QStringLiteral("DseArea")));
            const double total = Number(Edit(QStringLiteral("Size")));
            if (PdkRegister::GrazableAreaTooLarge(grazable, total)) {
                Refuse(PdkRegister::GrazableAreaMessage(grazable, total));
                Edit(QStringLiteral("DseArea"))->setText(SysUtils::FloatToStr(total));
            }
        }
    });
    // An irrigated area above the total is refused when the box is left, its text kept to put right (what the
    // column cannot hold at all is refused by the number rule first); the typing itself is never cut short.
    connect(FEdits.value(QStringLiteral("IrrigatedArea")), &QLineEdit::editingFinished, this, [this] {
        QLineEdit *irrigated = Edit(QStringLiteral("IrrigatedArea"));
        // Three cases need no message here: nothing is being edited, the number rule already
        // refuses the text, or the box is empty, which is stored as null and not as an area of 0.
        if (!FEditing || !NumberBoxes::Refusal(irrigated).isEmpty() || irrigated->text().trimmed().isEmpty())
            return;
        const double total = Number(Edit(QStringLiteral("Size")));
        if (PdkRegister::IrrigatedAreaOutOfRange(Number(irrigated), total)) {
            Refuse(PdkRegister::IrrigatedAreaMessage(Number(irrigated), total));
            irrigated->setFocus();
            irrigated->selectAll();
        }
    });
}

void TPdkStatsForm::BuildGeneralPage(QWidget *Page)
{
    int top = 8;
    for (const TFieldCaption &f : GeneralFields) {
        QString text = QString::fromLatin1(f.Caption);
        // The test for %2 must come first. The value caption holds both markers and takes currency
        // and area unit; testing %1 first would send it to the branch meant for the soil depth and
        // put cm or in where the currency belongs.
        if (text.contains(QLatin1String("%2")))
            text = text.arg(SysUtils::FormatSettings().CurrencyString, Global::GetAreaUnitShortName());
        else if (text.contains(QLatin1String("%1")))
            text = text.arg(Units::UseMetricUnits ? QStringLiteral("cm") : QStringLiteral("in"));
        AddEdit(Page, QLatin1String(f.Field), text, 8, top);
        top += 28;
    }
    // Recalculates the emitter total on each keystroke from the row's row count and average row
    // length and the spacing as typed. The box's own handler, connected earlier in AddEdit, has
    // already begun the edit, so the total set here is posted with the rest. When no total can be
    // given, the old one stays.
    connect(FEdits.value(QStringLiteral("EmmitterSpacing")), &QLineEdit::textEdited, this, [this] {
        if (!FPdk || !FPdk->Active())
            return;
        const std::optional<int> total =
            PdkRegister::EmitterTotal(FPdk->FieldByName(QStringLiteral("NumOfRows"))->AsInteger(),
                                      FPdk->FieldByName(QStringLiteral("AvRowLength"))->AsFloat(),
                                      Number(Edit(QStringLiteral("EmmitterSpacing"))));
        if (total)
            Edit(QStringLiteral("TotalEmmitters"))->setText(QString::number(*total));
    });
    FIsCurrent = new QCheckBox(QStringLiteral("Include in Current Paddock List ?"), Page);
    FIsCurrent->setObjectName(QStringLiteral("cbIsCurrent"));
    FIsCurrent->setGeometry(330, 8, 280, 22);
    connect(FIsCurrent, &QCheckBox::clicked, this, [this](bool Checked) { IsCurrentClick(Checked); });
    FIsIndicator = new QCheckBox(QStringLiteral("Is an Indicator Paddock?"), Page);
    FIsIndicator->setObjectName(QStringLiteral("cbIsIndicator"));
    FIsIndicator->setGeometry(330, 36, 280, 22);
    connect(FIsIndicator, &QCheckBox::clicked, this, [this](bool Checked) { IsIndicatorClick(Checked); });
    FIndicatorLabel = new QLabel(QStringLiteral("Indicator Paddock"), Page);
    FIndicatorLabel->setGeometry(330, 64, 120, 22);
    FIndicatorPdk = new QComboBox(Page);
    FIndicatorPdk->setObjectName(QStringLiteral("cbIndicatorPdk"));
    FIndicatorPdk->setGeometry(455, 64, 160, 22);
    // This list is not in FCombos: its IDs are item data, and PostPaddock stores its current
    // choice on every post. Choosing an entry therefore only has to begin the edit.
    connect(FIndicatorPdk, &QComboBox::activated, this, [this] { FieldEdited(QStringLiteral("IndicatorPdkID")); });

    const auto newButton = [this, Page](const char *Name, int Top, std::function<void()> Click) {
        auto *b = new QPushButton(QStringLiteral("New..."), Page);
        b->setObjectName(QLatin1String(Name));
        b->setGeometry(575, Top, 48, 22);
        connect(b, &QPushButton::clicked, this, std::move(Click));
        return b;
    };
    int right = 92;
    AddCombo(Page, QStringLiteral("GaugeId"),
             Global::VitOnly() ? QStringLiteral(" Weather / Rainfall Station") : QStringLiteral("Rainfall Station"),
             330, right);
    FNewStation = newButton("btNewStation", right, [this] { NewStationClick(); });
    right += 28;
    AddCombo(Page, QStringLiteral("SoilId"), QStringLiteral("Top Soil "), 330, right);
    FNewTopSoil = newButton("btNewTopSoil", right, [this] { NewSoilClick(1); });
    right += 28;
    AddCombo(Page, QStringLiteral("SoilAtDepthId"), QStringLiteral("Sub Soil"), 330, right);
    FNewSubSoil = newButton("btNewSubSoil", right, [this] { NewSoilClick(2); });
    right += 28;
    FSoilMaintenance = new QPushButton(QStringLiteral("Soil Type List Maintenance..."), Page);
    FSoilMaintenance->setObjectName(QStringLiteral("btSoilMaintenance"));
    FSoilMaintenance->setGeometry(415, right, 208, 24);
    connect(FSoilMaintenance, &QPushButton::clicked, this, [this] { SoilMaintenanceClick(); });
    right += 32;

    FStoragePanel = new QWidget(Page);
    FStoragePanel->setObjectName(QStringLiteral("paStorage"));
    FStoragePanel->setGeometry(330, right, 295, 52);
    // The storage lists are registered in FCombos like the others, so loading, enabling and
    // posting cover them. Hiding the panel hides both with their labels.
    AddCombo(FStoragePanel, QStringLiteral("FertLocationID"), QStringLiteral("Fertiliser Storage"), 0, 0);
    AddCombo(FStoragePanel, QStringLiteral("ChemLocationID"), QStringLiteral("Chemical Storage"), 0, 28);
    right += 60;

    FProjectsPanel = new QWidget(Page);
    FProjectsPanel->setObjectName(QStringLiteral("paProjects"));
    FProjectsPanel->setGeometry(330, right, 295, 140);
    (new QLabel(QStringLiteral("Projects Assigned to Paddock"), FProjectsPanel))->setGeometry(0, 0, 190, 20);
    (new QLabel(QStringLiteral("(As at now)"), FProjectsPanel))->setGeometry(195, 0, 100, 20);
    FProjects = new QListWidget(FProjectsPanel);
    FProjects->setObjectName(QStringLiteral("lbProjects"));
    FProjects->setGeometry(0, 22, 293, 88);
    FCapitalBlock = new QCheckBox(QStringLiteral("Capital Paddock"), FProjectsPanel);
    FCapitalBlock->setObjectName(QStringLiteral("cbxIsCapitalBlock"));
    FCapitalBlock->setGeometry(0, 114, 200, 22);
    // Display only: the projects screens assign paddocks.
    FCapitalBlock->setAttribute(Qt::WA_TransparentForMouseEvents);
    FCapitalBlock->setFocusPolicy(Qt::NoFocus);
}

QComboBox *TPdkStatsForm::AddCombo(QWidget *Page, const QString &Field, const QString &Caption, int Left, int Top)
{
    auto *combo = Labelled<QComboBox>(Page, QStringLiteral("cb"), Field, Caption, Left, Top, 120, 115);
    FCombos.insert(Field, combo);
    // FCombosEdited records which lists the user has touched, and PostPaddock writes those alone.
    // An ID that is missing from its list shows as blank; without this record, posting some other
    // change would replace that ID with null.
    connect(combo, &QComboBox::activated, this, [this, Field] {
        FCombosEdited.insert(Field);
        BeginEdit();
    });
    return combo;
}

void TPdkStatsForm::FillStationAndSoils()
{
    // The items are refilled under the selections shown, which stay.
    const auto fill = [this](const char *Field, const std::function<void(QComboBox *)> &Fill) {
        // Keeps the choice by ID, not by position, because new entries may shift the list. The
        // blank entry goes in at index 0 after the refill, and an ID no longer found falls back to
        // it through std::max.
        QComboBox *combo = Combo(QLatin1String(Field));
        const int shown = Global::SlotID(Global::ItemObject(combo, combo->currentIndex()));
        Fill(combo);
        combo->insertItem(0, QString());
        combo->setCurrentIndex(std::max(0, Global::FindID(combo, shown)));
    };
    fill("GaugeId", [](QComboBox *Combo) { dBLists::FillRainGauges(Combo); });
    fill("SoilId", [](QComboBox *Combo) { dBLists::FillSoilList(Combo); });
    fill("SoilAtDepthId", [](QComboBox *Combo) { dBLists::FillSoilList(Combo); });
    // Storage facilities are the inventory's storage locations.
    if (!FStoragePanel->isHidden())
        for (const char *field : {"FertLocationID", "ChemLocationID"})
            fill(field, [](QComboBox *Combo) {
                dBLists::FillHarvestDestinationsEx(Combo, 0, QStringLiteral("Destination"),
                                                   QStringLiteral("HarvDestID"), 2 | 4);
            });
}

void TPdkStatsForm::BuildPasturePage(QWidget *Page)
{
    FPGR = new QTableWidget(1, GrowthRates::Months, Page);
    FPGR->setObjectName(QStringLiteral("grdPGR"));
    FPGR->setGeometry(8, 8, 610, 60);
    FPGR->setHorizontalHeaderLabels(GrowthRates::ColumnHeaders(FSeasonBreak));
    FPGR->verticalHeader()->hide();
    for (int column = 0; column < GrowthRates::Months; ++column) {
        FPGR->setColumnWidth(column, 50);
        // Each cell gets an item before the change handler is connected. Later code can thus read
        // and write item(0, column) without a null test, and building the table starts no edit.
        auto *item = new QTableWidgetItem(QStringLiteral("0.0"));
        item->setTextAlignment(Qt::AlignCenter);
        FPGR->setItem(0, column, item);
    }
    connect(FPGR, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *Item) {
        if (FLoading || !Item)
            return;
        // Typed text is brought into the form CellText gives and written back with signals
        // blocked, otherwise the write would call this handler again. Filling from the database is
        // kept out by FLoading.
        const QString shown = GrowthRates::CellText(Item->text());
        if (shown != Item->text()) {
            const QSignalBlocker block(FPGR);
            Item->setText(shown);
        }
        BeginEdit();
    });
    const auto button = [Page](const QString &Text, const char *Name, int Left, int Top) {
        auto *b = new QPushButton(Text, Page);
        b->setObjectName(QLatin1String(Name));
        b->setGeometry(Left, Top, 100, 24);
        return b;
    };
    QPushButton *defaults = button(QStringLiteral("Use Defaults"), "btPGRDefaults", 8, 74);
    QPushButton *calculate = button(QStringLiteral("Calculate"), "btPGRCalculate", 114, 74);
    connect(defaults, &QPushButton::clicked, this, [this] { UseDefaultGrowthRates(); });
    connect(calculate, &QPushButton::clicked, this, [this] { CalculateGrowthRates(); });
    // Outside Australia the watch points are named as pasture covers; the web service adds its polygon number.
    const TCountry *country = Country::CountryObject();
    const bool australia = !country || country->IsCountry(0);
    const bool webService = CompanySettings::DusqualenInstalled();
    const QString unit = Global::GetMassPerAreaText();
    const char *const covers[] = {"Optimum Pasture Cover at Start of Season:", "Pasture Cover - Low Watch Point",
                                  "Pasture Cover - High Watch Point", "Optimum Residual Pasture Cover at Season End"};
    // The web service's polygon row sits at 110 and takes up to 28 pixels, so the watch points
    // start at 139 below it, or at 110 when that row is hidden.
    int top = webService ? 139 : 110;
    for (int i = 0; i < 4; ++i) {
        const TFieldCaption &f = WatchFields[i];
        AddEdit(Page, QLatin1String(f.Field), QString::fromLatin1(australia ? f.Caption : covers[i]), 8, top);
        auto *unitLabel = new QLabel(unit, Page);
        unitLabel->setObjectName(QStringLiteral("lbUnit") + QLatin1String(f.Field));
        unitLabel->setGeometry(318, top, 160, 22);
        top += 28;
    }
    auto *explanation = new QLabel(QStringLiteral("\"FOO\" = Food On Offer (%1)").arg(unit), Page);
    explanation->setObjectName(QStringLiteral("lbFOO"));
    explanation->setGeometry(8, top, 400, 22);
    explanation->setVisible(australia && webService);
    // The box is made even when hidden. It is then loaded and posted like the others, so the
    // stored number makes the round trip unchanged.
    QLineEdit *polygon = AddEdit(Page, QStringLiteral("Map"), QStringLiteral("Polygon Number"), 8, 110);
    polygon->setVisible(webService);
    Page->findChild<QLabel *>(QStringLiteral("lbMap"))->setVisible(webService);
    QPushButton *watch = button(QStringLiteral("Use Defaults"), "btFOODefaults", 330, 110);
    connect(watch, &QPushButton::clicked, this, [this] { UseDefaultWatchPoints(); });
    for (QPushButton *b : {defaults, calculate, watch})
        b->setVisible(FRights.Setup);
    FPGR->setEnabled(FRights.Setup);
}

void TPdkStatsForm::BuildOtherPages()
{
    int top = 8;
    for (const TFieldCaption &f : OtherFields) {
        AddEdit(FOtherPage, QLatin1String(f.Field), QString::fromLatin1(f.Caption), 8, top);
        top += 28;
    }
    FNotesButton = new QPushButton(QStringLiteral("Add / Edit Paddock Notes..."), FNotesPage);
    FNotesButton->setObjectName(QStringLiteral("btNotes"));
    FNotesButton->setGeometry(8, 8, 200, 26);
    connect(FNotesButton, &QPushButton::clicked, this, [this] { NotesClick(); });
    FNotes = new QPlainTextEdit(FNotesPage);
    FNotes->setObjectName(QStringLiteral("Notes"));
    FNotes->setReadOnly(true);
    FNotes->setGeometry(8, 40, 600, 400);
    FZones = new QTreeWidget(FZonesPage);
    FZones->setObjectName(QStringLiteral("ZonesList"));
    FZones->setHeaderHidden(true);
    FZones->setGeometry(8, 8, 600, 400);
    FRowsLabel = new QLabel(FPerennialPage);
    FRowsLabel->setObjectName(QStringLiteral("lbRows"));
    FRowsLabel->setGeometry(8, 8, 600, 22);
    // The five columns follow the first five fields of the query in FillPlantings; a change of
    // order has to be made in both places.
    FPlantings = new QTableWidget(0, 5, FPerennialPage);
    FPlantings->setObjectName(QStringLiteral("grdPerennials"));
    FPlantings->setHorizontalHeaderLabels({QStringLiteral("Crop"), QStringLiteral("Variety"), QStringLiteral("Area"),
                                           QStringLiteral("Season~Estab."), QStringLiteral("Rows")});
    FPlantings->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FPlantings->setGeometry(8, 36, 600, 300);
    FPlantings->setSelectionBehavior(QAbstractItemView::SelectRows);
    const auto plantingButton = [this](const char *Name, int Left) {
        auto *b = new QPushButton(FPerennialPage);
        b->setObjectName(QLatin1String(Name));
        b->setGeometry(Left, 342, 90, 24);
        return b;
    };
    FAddPlanting = plantingButton("btAddPlanting", 8);
    FAddPlanting->setText(QStringLiteral("Add..."));
    FEditPlanting = plantingButton("btEditPlanting", 104);
    FDeletePlanting = plantingButton("btDeletePlanting", 200);
    FDeletePlanting->setText(QStringLiteral("Delete..."));
    FDeletePlanting->setVisible(FRights.Delete || FRights.Setup);
    FPlantsPerArea = new QLabel(QStringLiteral("Plants / Ha"), FPerennialPage);
    FPlantsPerArea->setObjectName(QStringLiteral("lbPlantsPerArea"));
    FPlantsPerArea->setGeometry(8, 376, 300, 22);
    FPlantsPerHa = new QLineEdit(FPerennialPage);
    FPlantsPerHa->setObjectName(QStringLiteral("edPlantsPerHa"));
    FPlantsPerHa->setGeometry(312, 376, 100, 22);
    FPlantsPerHa->setReadOnly(true);
    auto *layoutNote = new QLabel(QStringLiteral("Please Note : To configure perennial tree and vine crops, please "
                                                 "specify the Layout Details here."),
                                  FPerennialPage);
    layoutNote->setObjectName(QStringLiteral("lbLayoutNote"));
    layoutNote->setGeometry(8, 404, 600, 22);
    // The viticulture-only edition shows the selected planting's details in place of plants per area.
    FVitPanel = new TVitPlantingPage(FPerennialPage);
    FVitPanel->setGeometry(8, 372, 610, 90);
    FVitPanel->OnEdited = [this] { BeginPlantingEdit(); };
    FVitPanel->OnCalc = [this] { PlantingCalcClick(); };
    FVitPanel->OnPhenology = [this] { PhenologyClick(); };
    // Moves within a row are ignored. On a change of row the planting edited so far is posted
    // before LoadPlanting, which drops the open row and its edit flag.
    connect(FPlantings, &QTableWidget::currentCellChanged, this, [this](int Row, int, int Previous) {
        if (Row == Previous)
            return;
        PostPlanting();
        LoadPlanting();
    });
    connect(FAddPlanting, &QPushButton::clicked, this, [this] { AddPlantingClick(); });
    connect(FEditPlanting, &QPushButton::clicked, this, [this] { EditPlantingClick(); });
    connect(FDeletePlanting, &QPushButton::clicked, this, [this] { DeletePlantingClick(); });
    connect(FPlantings, &QTableWidget::cellDoubleClicked, this, [this] {
        if (FEditPlanting->isEnabled())
            EditPlantingClick();
    });
}

void TPdkStatsForm::BuildToolsMenu()
{
    FToolsMenu = new QMenu(this);
    // The name given here is also the key in FActions by which the menu update, the visibility
    // rules and Action() find the command. A misspelt key there yields a null action.
    const auto add = [this](QMenu *Menu, const QString &Name, const QString &Text, std::function<void()> Run) {
        QAction *action = Menu->addAction(Text);
        action->setObjectName(Name);
        connect(action, &QAction::triggered, this, [Run] { Run(); });
        FActions.insert(Name, action);
        return action;
    };
    QMenu *farm = FToolsMenu->addMenu(QStringLiteral("&Farm"));
    FActions.insert(QStringLiteral("Farm"), farm->menuAction());
    add(farm, QStringLiteral("FarmNew"), QStringLiteral("&New"), [this] { NewFarmClick(); });
    add(farm, QStringLiteral("FarmEdit"), QStringLiteral("&Edit"), [this] { EditFarmClick(); });
    add(farm, QStringLiteral("FarmDelete"), QStringLiteral("&Delete"), [this] { DeleteFarmClick(); });
    QMenu *pdk = FToolsMenu->addMenu(QStringLiteral("&Paddock"));
    FActions.insert(QStringLiteral("Paddock"), pdk->menuAction());
    add(pdk, QStringLiteral("PdkNew"), QStringLiteral("&New"), [this] { NewPdkClick(); });
    add(pdk, QStringLiteral("PdkEdit"), QStringLiteral("&Edit"), [this] { EditPdkClick(); });
    add(pdk, QStringLiteral("PdkDelete"), QStringLiteral("&Delete"), [this] { DeletePdkClick(); });
    add(pdk, QStringLiteral("PdkMove"), QStringLiteral("&Move to another farm"), [this] { MovePdkClick(); });
    add(pdk, QStringLiteral("Rebuild"), QStringLiteral("Rebuild Paddock Summary Stats"), [this] {
        RebuildStatsClick();
    })->setShortcut(QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_0));
    add(pdk, QStringLiteral("Recalc"), QStringLiteral("Recalc All Perennial Areas using  Row and Section  data"),
        [this] { RecalcPerennialAreasClick(); })
        ->setShortcut(QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_1));
    // It would do nothing: hidden.
    add(pdk, QStringLiteral("SaveAs"), QStringLiteral("Save Paddock and Details &As ..."), [] {})->setVisible(false);
    add(FToolsMenu, QStringLiteral("ZoneLayers"), QStringLiteral("Zone Layer Options..."),
        [] { ZoneLayers::ShowZoneLayers(); });
    FToolsMenu->addSeparator();
    add(FToolsMenu, QStringLiteral("CollapseAll"), QStringLiteral("Collapse All"), [this] { FTree->collapseAll(); });
    add(FToolsMenu, QStringLiteral("ExpandAll"), QStringLiteral("Expand All"), [this] { FTree->expandAll(); });
    // The two commands with shortcuts are also added to the dialog, so the keys work while the
    // pop-up menu is closed.
    addActions({FActions.value(QStringLiteral("Rebuild")), FActions.value(QStringLiteral("Recalc"))});
}

// Gives nullptr for a name that was never registered.
QAction *TPdkStatsForm::Action(const QString &Name) const
{
    return FActions.value(Name);
}

void TPdkStatsForm::ApplyVisibility()
{
    // Fixes what the edition, the options and the user's rights allow, while SetEditEnabled later
    // varies what the selected item allows. It needs the finished controls, since it looks labels
    // up by object name.
    const ProgramOptions::TProgramFlags &flags = ProgramOptions::Flags();
    const bool showCode = ConfigFiler::GetConfigBoolean(4, QStringLiteral("ShowCACode"), false);
    const auto show = [this](const char *Field, bool Visible) {
        const QString field = QLatin1String(Field);
        // A name without a box is passed over. The label is searched on the box's own page and
        // hidden with it, so no caption is left standing alone.
        if (QLineEdit *e = Edit(field)) {
            e->setVisible(Visible);
            if (auto *label = e->parentWidget()->findChild<QLabel *>(QStringLiteral("lb") + field))
                label->setVisible(Visible);
        }
    };
    show("Paddock", showCode);
    for (const char *f : {"DseArea", "MaxDse", "Water"})
        show(f, LivestockOn());
    if (auto *heading = FAreaPage->findChild<QLabel *>(QStringLiteral("lbLivestock")))
        heading->setVisible(LivestockOn());
    show("IrrigatedArea", flags.Irrigation);
    show("EmmitterSpacing", flags.Irrigation);
    show("TotalEmmitters", flags.Irrigation);
    show("EmitterOutput", flags.UseEmitter);
    const auto showCombo = [this](const char *Field, bool Visible) {
        QComboBox *combo = Combo(QLatin1String(Field));
        combo->setVisible(Visible);
        combo->parentWidget()->findChild<QLabel *>(QStringLiteral("lb") + QLatin1String(Field))->setVisible(Visible);
    };
    showCombo("GaugeId", flags.Weather);
    FNewStation->setVisible(flags.Weather && FRights.Setup);
    FSoilMaintenance->setVisible(FRights.Setup);
    FStoragePanel->setVisible(CompanySettings::IsWendmoor() && flags.Inventory);
    FProjectsPanel->setVisible(Version::Flags().UseCapitalPaddocks);
    const bool plantsPage = Version::Flags().Horticulture && !Global::VitOnly();
    for (QWidget *w : {static_cast<QWidget *>(FPlantsPerArea), static_cast<QWidget *>(FPlantsPerHa),
                       FPerennialPage->findChild<QWidget *>(QStringLiteral("lbLayoutNote"))})
        w->setVisible(plantsPage);
    FVitPanel->setVisible(Global::VitOnly());
    if (Global::VitOnly()) {
        // The planting's details need the room of the plants-per-area note and more.
        FPlantings->setGeometry(8, 36, 600, 120);
        // The shortened table ends at 36 + 120 = 156, so the buttons move to 162; being 24 high
        // they end at 186, just above the details panel at 192.
        for (QPushButton *b : {FAddPlanting, FEditPlanting, FDeletePlanting})
            b->move(b->x(), 162);
        FVitPanel->setGeometry(8, 192, 610, 290);
    }
    // Must come after the storage panel's visibility is set, because the storage lists are filled
    // only while that panel is not hidden.
    FillStationAndSoils();
    FIsIndicator->setVisible(flags.IndicatorPaddocks);
    FIndicatorPdk->setVisible(flags.IndicatorPaddocks);
    FIndicatorLabel->setVisible(flags.IndicatorPaddocks);
    const auto setTab = [this](QWidget *Page, bool Visible) { FPages->setTabVisible(FPages->indexOf(Page), Visible); };
    setTab(FPerennialPage, flags.Perennial);
    // Needs pasture and livestock outside the viticulture-only edition; the web service shows the
    // page regardless, for its polygon number.
    setTab(FPasturePage,
           (flags.Pasture && LivestockOn() && !Global::VitOnly()) || CompanySettings::DusqualenInstalled());
    // The zones page and the layer options appear when the client has at least one zone. FillZones
    // skips its query while the tab is hidden.
    const bool zones = dbUtil::OpenBoundQuery(QStringLiteral("SELECT COUNT(*) FROM PaddockZones WHERE ClientID = :C"),
                                              {{QStringLiteral("C"), AppContext::CurrentClientID}})
                           ->Field(0)
                           ->AsInteger() > 0;
    setTab(FZonesPage, zones);
    FActions.value(QStringLiteral("ZoneLayers"))->setVisible(zones);
    const bool deletes = FRights.Delete || FRights.Setup;
    FActions.value(QStringLiteral("FarmDelete"))->setVisible(deletes);
    FActions.value(QStringLiteral("PdkDelete"))->setVisible(deletes);
    // Depends on the right alone, so it is set once here. The new paddock button also needs a farm
    // to exist and is therefore handled in SetEditEnabled.
    FNewFarm->setEnabled(FRights.Setup);
    // Making the boxes read-only has two effects: the user cannot type in them, and PostPaddock
    // would pass them over. The boxes can still be read and their text copied.
    if (!FRights.Setup) {
        FTools->hide();
        for (QLineEdit *e : std::as_const(FEdits))
            e->setReadOnly(true);
        FIsCurrent->setEnabled(false);
        FIsIndicator->setEnabled(false);
        FIndicatorPdk->setEnabled(false);
        for (QComboBox *c : std::as_const(FCombos))
            c->setEnabled(false);
    }
    if (Sedrowick()) {
        FActions.value(QStringLiteral("Rebuild"))->setVisible(false);
        FActions.value(QStringLiteral("Recalc"))->setVisible(false);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Tree

void TPdkStatsForm::FillTree()
{
    // Remembers the flag instead of simply clearing it at the end, because the constructor calls
    // this while loading and the handlers must then stay quiet.
    const bool wasLoading = FLoading;
    FLoading = true;
    // Forces LoadIndicatorPanel to query its list again, even when the same farm is selected after
    // the refill.
    FRememberedFarm = 0;
    FTree->clear();
    QString sql = QStringLiteral("SELECT FarmID, Farm, PdkID, Pdk FROM PaddockList WHERE (ClientID = :C) AND "
                                 "(FarmID <> -20)");
    if (Global::VitOnly())
        sql += QStringLiteral(" AND (FarmID <> -10)");
    if (FHideNonCurrent->isChecked())
        sql += QStringLiteral(" AND (IsCurrent <> 0)");
    sql += QStringLiteral(" ORDER BY Farm, Pdk");
    const dbUtil::TBoundValues client = {{QStringLiteral("C"), AppContext::CurrentClientID}};
    QHash<int, QTreeWidgetItem *> farms;
    // Finds or creates the farm's item. The reference points into the hash, so the first call for
    // a farm stores the new item there and later paddocks hang under the same one. Rows North/P1,
    // North/P2, South/P3 thus give North with two children and South with one.
    const auto farmItem = [&](int FarmID, const QString &Name) {
        QTreeWidgetItem *&item = farms[FarmID];
        if (!item) {
            item = new QTreeWidgetItem(FTree, {Name});
            item->setData(0, FarmIDRole, FarmID);
            item->setData(0, PdkIDRole, 0);
            item->setData(0, FarmNameRole, Name);
        }
        return item;
    };
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(sql, client);
    for (q->First(); !q->Eof(); q->Next()) {
        QTreeWidgetItem *farm = farmItem(q->Field(0)->AsInteger(), q->Field(1)->AsString());
        auto *pdk = new QTreeWidgetItem(farm, {q->Field(3)->AsString()});
        pdk->setData(0, FarmIDRole, q->Field(0)->AsInteger());
        pdk->setData(0, PdkIDRole, q->Field(2)->AsInteger());
        pdk->setData(0, FarmNameRole, q->Field(1)->AsString());
    }
    // Farms without paddocks (of this client) follow in name order.
    QString farmSQL = QStringLiteral("SELECT Farm, FarmID FROM Farms WHERE (FarmID <> -20) AND (ClientID = :C)");
    if (Global::VitOnly())
        farmSQL += QStringLiteral(" AND (FarmID <> -10)");
    // Adds the farms the first query did not produce. They stand after all farms with listed
    // paddocks, not merged by name. While non-current paddocks are hidden, a farm whose paddocks
    // are all non-current is added here too and shows as empty.
    const std::unique_ptr<TovQuery> f = dbUtil::OpenBoundQuery(farmSQL + QStringLiteral(" ORDER BY Farm"), client);
    for (f->First(); !f->Eof(); f->Next())
        if (!farms.contains(f->Field(1)->AsInteger()))
            farmItem(f->Field(1)->AsInteger(), f->Field(0)->AsString());
    // A refill opens the whole tree. The option to start collapsed is applied once, by the
    // constructor after this call.
    FTree->expandAll();
    FLoading = wasLoading;
    // Clearing the tree also cleared the selection, so the pages are brought into line here.
    // Callers that want a certain item select it afterwards, which shows it in turn.
    if (!FLoading)
        ShowSelection();
}

// Flattens the tree in display order, each farm followed by its paddocks, whether expanded or not.
// North with P1 and P2, then South with P3, gives the indexes 0 to 4. ItemIndex and
// SelectNeighbour count in these positions.
QList<QTreeWidgetItem *> TPdkStatsForm::Items() const
{
    QList<QTreeWidgetItem *> items;
    for (int i = 0; i < FTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *farm = FTree->topLevelItem(i);
        items << farm;
        for (int j = 0; j < farm->childCount(); ++j)
            items << farm->child(j);
    }
    return items;
}

// Gives nullptr outside the list, so an index can be tried without knowing the size.
QTreeWidgetItem *TPdkStatsForm::ItemAt(int Index) const
{
    const QList<QTreeWidgetItem *> items = Items();
    return Index >= 0 && Index < items.size() ? items[Index] : nullptr;
}

// Gives -1 for a null item or one not in the tree. The cast is for the comparison alone; the item
// is not changed.
int TPdkStatsForm::ItemIndex(const QTreeWidgetItem *Item) const
{
    return int(Items().indexOf(const_cast<QTreeWidgetItem *>(Item)));
}

// Compares without regard to case or to blanks around the given name, so a name just typed in the
// farm dialog finds its item. The first match wins.
QTreeWidgetItem *TPdkStatsForm::FarmItem(const QString &Farm) const
{
    for (int i = 0; i < FTree->topLevelItemCount(); ++i)
        if (FTree->topLevelItem(i)->text(0).compare(Farm.trimmed(), Qt::CaseInsensitive) == 0)
            return FTree->topLevelItem(i);
    return nullptr;
}

QStringList TPdkStatsForm::TreeTexts() const
{
    QStringList texts;
    for (const QTreeWidgetItem *item : Items())
        texts << (item->parent() ? item->parent()->text(0) + QLatin1Char('/') + item->text(0) : item->text(0));
    return texts;
}

// Opens the farm's branch first, so the chosen paddock can be seen. If the ID is not in the tree
// the selection stays as it was.
void TPdkStatsForm::SelectPaddock(int PdkID)
{
    for (QTreeWidgetItem *item : Items())
        if (item->parent() && item->data(0, PdkIDRole).toInt() == PdkID) {
            item->parent()->setExpanded(true);
            FTree->setCurrentItem(item);
            return;
        }
}

void TPdkStatsForm::SelectFarm(const QString &Farm)
{
    if (QTreeWidgetItem *item = FarmItem(Farm))
        FTree->setCurrentItem(item);
}

// Works for a farm and for a paddock, as both carry the farm's ID. 0 means nothing is selected;
// special farms have negative IDs, so a test for "above 0" is not a test for a selection.
int TPdkStatsForm::SelectedFarmID() const
{
    const QTreeWidgetItem *item = FTree->currentItem();
    return item ? item->data(0, FarmIDRole).toInt() : 0;
}

// Gives 0 for a farm item as well as for no selection, which is how callers recognise that no
// paddock is selected.
int TPdkStatsForm::SelectedPdkID() const
{
    const QTreeWidgetItem *item = FTree->currentItem();
    return item && item->parent() ? item->data(0, PdkIDRole).toInt() : 0;
}

QString TPdkStatsForm::SelectedFarmName() const
{
    const QTreeWidgetItem *item = FTree->currentItem();
    return item ? item->data(0, FarmNameRole).toString() : QString();
}

int TPdkStatsForm::FarmCount() const
{
    return FTree->topLevelItemCount();
}

// ---------------------------------------------------------------------------------------------------------------
// Showing the selection

void TPdkStatsForm::ShowSelection()
{
    // Pending edits are saved before the pages are reused. When the post is refused the pages are
    // left alone, so what the user typed stays in the boxes to be put right.
    if (!PostPaddock()) {
        UpdateToolsMenu();
        return;
    }
    // Hidden for each new selection; ShowMilkingPlatform brings back the matching pair for a New
    // Zealand dairy farm.
    for (QWidget *w : {static_cast<QWidget *>(FMilkingPlatform), static_cast<QWidget *>(FRunOff),
                       static_cast<QWidget *>(FPlatformArea), static_cast<QWidget *>(FRunOffArea)})
        w->hide();
    const QTreeWidgetItem *item = FTree->currentItem();
    if (!item) {
        ShowEmpty();
    } else if (item->parent()) {
        const int pdkID = item->data(0, PdkIDRole).toInt();
        // Done before LoadPaddock, so the live row is opened after the rebuild and shows its
        // results instead of earlier values.
        if (!Sedrowick())
            PdkRegister::RebuildPerennialStats(pdkID);
        LoadPaddock(pdkID);
        // The row can be gone although the tree still lists the paddock, for example after a
        // deletion elsewhere. The heading then says that none is available and the pages are
        // disabled.
        if (FPdk && !FPdk->Eof()) {
            // The heading reads no shortcut letters: an "&" of a name shows as it is.
            FTitle->setText(item->data(0, FarmNameRole).toString() + QStringLiteral(": ") + item->text(0));
            ShowPaddockValues();
            ShowMilkingPlatform(item->data(0, FarmIDRole).toInt(), true);
            // In the enterprise edition a user with neither right gets disabled pages. Enabled
            // here still does not mean editable, which also needs the setup right.
            SetEditEnabled(FRights.Setup || FRights.Details || !Version::Flags().UseEnterprise);
        } else {
            FTitle->setText(NoneAvailable());
            SetEditEnabled(false);
        }
    } else {
        // With no paddock row open, BeginEdit and PostPaddock have nothing to act on, so the sums
        // shown for a farm can never be posted into a paddock.
        FPdk.reset();
        ShowFarmSums(item->data(0, FarmIDRole).toInt());
        SetEditEnabled(false);
    }
    // The planting table is filled along with a paddock's values. For a farm or an empty selection
    // nothing else would remove the previous paddock's plantings.
    if (!FTree->currentItem() || !FTree->currentItem()->parent())
        FPlantings->setRowCount(0);
    // Follows SetEditEnabled on purpose: the indicator list, the planting panel and the planting
    // buttons all take FEditEnabled into account.
    LoadIndicatorPanel();
    FillZones();
    LoadProjects();
    LoadPlanting();
    UpdatePlantingButtons();
    UpdateToolsMenu();
}

void TPdkStatsForm::ShowMilkingPlatform(int FarmID, bool Paddock)
{
    // For other farms, or without livestock, the method leaves the four controls hidden, as
    // ShowSelection put them.
    if (!LivestockOn() || !PdkRegister::IsNewZealandDairyFarm(FarmID))
        return;
    FMilkingPlatform->setVisible(Paddock);
    FRunOff->setVisible(Paddock);
    FPlatformArea->setVisible(!Paddock);
    FRunOffArea->setVisible(!Paddock);
    if (Paddock)
        return;
    const PdkRegister::TMilkingPlatformSums sums = PdkRegister::MilkingPlatformSums(FarmID);
    const QString unit = Global::GetAreaUnitShortName();
    FPlatformArea->setText(QStringLiteral("Milking Platform Area (%1)").arg(unit) + QStringLiteral(": ") +
                           Area3(sums.Platform));
    FRunOffArea->setText(QStringLiteral("Run-Off Area (%1)").arg(unit) + QStringLiteral(": ") + Area3(sums.RunOff));
}

void TPdkStatsForm::LoadProjects()
{
    FProjects->clear();
    FCapitalBlock->setChecked(false);
    const int pdkID = SelectedPdkID();
    // isHidden asks about the panel's own setting. isVisible would also be false while another tab
    // is in front, and the list would then stay empty.
    if (FProjectsPanel->isHidden() || pdkID <= 0)
        return;
    // Asks for the assignments at this moment, which is what the panel's "As at now" promises.
    const ProjectAssign::TPaddockProjects projects =
        ProjectAssign::ProjectsOfPaddock(pdkID, dbUtil::GetCurrentDateTime());
    FProjects->addItems(projects.Names);
    FCapitalBlock->setChecked(projects.CapitalBlock);
}

void TPdkStatsForm::ShowEmpty()
{
    FPdk.reset();
    FTitle->setText(NoneAvailable());
    for (QLineEdit *e : std::as_const(FEdits))
        e->clear();
    for (QComboBox *c : std::as_const(FCombos))
        c->setCurrentIndex(0);
    SetEditEnabled(false);
}

void TPdkStatsForm::LoadPaddock(int PdkID)
{
    // Replaces the open row and forgets the edit state with it, so pending changes must have been
    // posted or cancelled before the call.
    FPdk = dbUtil::OpenQuery(QStringLiteral("SELECT * FROM PdkStats WHERE PdkID = %1").arg(PdkID),
                             dbUtil::ooLive | dbUtil::ooReRaise);
    FEditing = false;
    FCombosEdited.clear();
}

void TPdkStatsForm::ShowPaddockValues()
{
    // Setting the controls below must not count as user input. The earlier flag is restored at the
    // end, because the method also runs inside other loading steps.
    const bool wasLoading = FLoading;
    FLoading = true;
    for (auto it = FEdits.cbegin(); it != FEdits.cend(); ++it) {
        // A column that is missing or null leaves its box empty. PostPaddock turns an empty box
        // back into null, so an unset value does not become 0.
        TField *field = FPdk->FindField(it.key());
        if (!field || field->IsNull()) {
            it.value()->clear();
        } else if (IsDateField(it.key())) {
            it.value()->setText(SysUtils::DateToStr(field->AsDateTime()));
        } else if (IsTextField(it.key())) {
            it.value()->setText(field->AsString());
        } else {
            it.value()->setText(SysUtils::FloatToStr(field->AsFloat()));
        }
    }
    for (auto it = FCombos.cbegin(); it != FCombos.cend(); ++it) {
        TField *field = FPdk->FindField(it.key());
        // Null and an ID missing from the list both show as the blank entry. The difference
        // survives a post because the set of touched lists is emptied below and untouched lists
        // are not written.
        const int id = field && !field->IsNull() ? field->AsInteger() : 0;
        it.value()->setCurrentIndex(std::max(0, Global::FindID(it.value(), id)));
    }
    FCombosEdited.clear();
    {
        const QSignalBlocker platform(FMilkingPlatform), runOff(FRunOff);
        FMilkingPlatform->setChecked(FPdk->FieldByName(QStringLiteral("IsOnMilkingPlatform"))->AsBoolean());
        FRunOff->setChecked(FPdk->FieldByName(QStringLiteral("IsPartOfTheRunOff"))->AsBoolean());
    }
    FIsCurrent->setChecked(FPdk->FieldByName(QStringLiteral("IsCurrent"))->AsBoolean());
    // A date of retirement makes sense only for a paddock that is no longer current, so the box
    // opens when the current flag is off.
    Edit(QStringLiteral("LifeEnd"))->setEnabled(!FIsCurrent->isChecked());
    FIsIndicator->setChecked(FPdk->FieldByName(QStringLiteral("IsIndicatorPdk"))->AsBoolean());
    FNotes->setPlainText(FPdk->FieldByName(QStringLiteral("Notes"))->AsString());
    Global::UpdateNotesButton(FNotesButton, FPdk.get(), nullptr, nullptr);
    const PdkRegister::TPerennialStats stats = PdkRegister::PerennialStats(SelectedPdkID());
    FRowsLabel->setText(QStringLiteral("Rows: %1  Total Plants: %2").arg(stats.NumOfRows).arg(stats.TotalPlants));
    const QString unit = Global::GetAreaUnitShortName();
    QString plants = QStringLiteral("Plants / %1").arg(unit);
    // The planted area is added in brackets only when there is one: an area of 12.5 gives "Plants
    // / ha (12.5 ha)" where the unit is ha, while an area of 0 leaves the bare caption.
    if (stats.Area > 0)
        plants += QStringLiteral(" (") + SysUtils::FormatFloat(QStringLiteral("#########0.###"), stats.Area).trimmed() +
                  QLatin1Char(' ') + unit + QLatin1Char(')');
    FPlantsPerArea->setText(plants);
    TField *perArea = FPdk->FieldByName(QStringLiteral("PlantsPerHa"));
    FPlantsPerHa->setText(perArea->IsNull() ? QString() : SysUtils::FloatToStr(perArea->AsFloat()));
    FillPlantings();
    // Starts from empty cells so that no rate of the previously shown paddock can remain, then
    // lets Fill put in the paddock's own rates.
    QStringList cells = GrowthRates::EmptyCells();
    GrowthRates::Fill(cells, FSeasonBreak, GrowthRates::gsPaddock, SelectedPdkID());
    {
        const QSignalBlocker block(FPGR);
        for (int column = 0; column < GrowthRates::Months; ++column)
            FPGR->item(0, column)->setText(cells[column]);
    }
    FLoading = wasLoading;
}

void TPdkStatsForm::ShowFarmSums(int FarmID)
{
    // Sums current paddocks only. As an aggregate without grouping it returns one row even for a
    // farm without any, which is why the count is read as field 0.
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT Count(*), Sum(Size), Sum(AArea), Sum(SeedArea), Sum(IrrigatedArea), Sum(TreeArea), "
                       "Sum(WaterSaltArea), Sum(RemnantVegArea), Sum(DseArea) FROM PdkStats WHERE (FarmID = :F) AND "
                       "(ClientID = :C) AND (IsCurrent <> 0)"),
        {{QStringLiteral("F"), FarmID}, {QStringLiteral("C"), AppContext::CurrentClientID}});
    const QString farm = SelectedFarmName();
    // Clears all boxes first, since fields without a sum, such as the stocking rate or the dates,
    // would otherwise keep the last paddock's values.
    for (QLineEdit *e : std::as_const(FEdits))
        e->clear();
    for (QComboBox *c : std::as_const(FCombos))
        c->setCurrentIndex(0);
    FPlantsPerHa->clear();
    // With no current paddock the sums are null, so the heading says so and the boxes stay empty
    // instead of showing zeros.
    if (q->Field(0)->AsInteger() == 0) {
        FTitle->setText(farm + QStringLiteral(": ") + QStringLiteral("( No %1 available )").arg(Capitalised().Paddock));
        return;
    }
    FTitle->setText(farm + QStringLiteral(": ") + Area3(q->Field(1)->AsFloat()) + QLatin1Char(' ') +
                    Global::GetAreaUnitShortName());
    const char *fields[] = {"Size",     "AArea",         "SeedArea",       "IrrigatedArea",
                            "TreeArea", "WaterSaltArea", "RemnantVegArea", "DseArea"};
    // The names follow the order of the sums in the query, shifted by one for the count: Size is
    // field 1 and DseArea, the eighth name, is field 8. Rounding to three decimals removes the
    // tail that adding floating-point areas can leave.
    for (int i = 0; i < 8; ++i)
        Edit(QLatin1String(fields[i]))
            ->setText(SysUtils::FloatToStr(Global::RoundToDecimals(3, q->Field(i + 1)->AsFloat())));
    ShowMilkingPlatform(FarmID, false);
}

void TPdkStatsForm::LoadIndicatorPanel()
{
    const int farmID = SelectedFarmID();
    const int pdkID = SelectedPdkID();
    // The list is kept while the farm stays the same. Code that changes which paddocks are
    // indicators sets FRememberedFarm to 0 to have it read again.
    if (pdkID > 0 && farmID != FRememberedFarm) {
        FRememberedFarm = farmID;
        FIndicatorPdk->clear();
        // The blank entry carries 0, which PostPaddock stores as null: no indicator paddock.
        FIndicatorPdk->addItem(QString(), 0);
        const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT PdkID, Pdk FROM PaddockList WHERE (FarmID = :F) AND (IsIndicatorPdk <> 0) AND "
                           "(PDKID <> :P) ORDER BY Pdk"),
            {{QStringLiteral("F"), farmID}, {QStringLiteral("P"), pdkID}});
        for (q->First(); !q->Eof(); q->Next())
            FIndicatorPdk->addItem(q->Field(1)->AsString(), q->Field(0)->AsInteger());
    }
    if (FPdk && !FPdk->Eof())
        FIndicatorPdk->setCurrentIndex(
            std::max(0, FIndicatorPdk->findData(FPdk->FieldByName(QStringLiteral("IndicatorPdkID"))->AsInteger())));
    // A paddock that is itself an indicator does not follow another, so the choice is closed while
    // that box is ticked.
    const bool enabled = FEditEnabled && FRights.Setup && pdkID > 0 && !FIsIndicator->isChecked();
    FIndicatorPdk->setEnabled(enabled);
    FIndicatorLabel->setEnabled(enabled);
}

void TPdkStatsForm::FillPlantings()
{
    FPlantings->setRowCount(0);
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT CropName, Variety, Area, CropYear, NumOfRows, AutoRecID FROM PerennialCropDetails WHERE "
                       "PdkId = :P "
                       "ORDER BY RetiredYear, CropYear"),
        {{QStringLiteral("P"), SelectedPdkID()}});
    for (q->First(); !q->Eof(); q->Next()) {
        const int row = FPlantings->rowCount();
        FPlantings->insertRow(row);
        for (int column = 0; column < 5; ++column)
            FPlantings->setItem(row, column, new QTableWidgetItem(q->Field(column)->AsString()));
        // The planting's ID travels on the first cell of the row. SelectedPlanting reads it there,
        // so a row without an item in column 0 would break it.
        FPlantings->item(row, 0)->setData(Qt::UserRole, q->Field(5)->AsInteger());
    }
    // Selecting the first row fires the row-change handler, which loads that planting's details.
    if (FPlantings->rowCount() > 0)
        FPlantings->setCurrentCell(0, 0);
}

// 0 stands for no selected planting, and the planting commands stop on it.
int TPdkStatsForm::SelectedPlanting() const
{
    const int row = FPlantings->currentRow();
    return row < 0 ? 0 : FPlantings->item(row, 0)->data(Qt::UserRole).toInt();
}

void TPdkStatsForm::UpdatePlantingButtons()
{
    // The setup right edits plantings; with the details right alone they are only viewed.
    const bool edit = FEditEnabled && !Sedrowick() && SelectedPdkID() > 0;
    // Viewing needs a planting in the list and nothing more, so the middle button stays enabled
    // with the details right and only changes its caption.
    const bool plantings = FPlantings->rowCount() > 0;
    FAddPlanting->setEnabled(edit && FRights.Setup);
    FEditPlanting->setText(edit && FRights.Setup ? QStringLiteral("Edit...") : QStringLiteral("&View..."));
    FEditPlanting->setEnabled(edit && plantings);
    FDeletePlanting->setEnabled(edit && plantings && FRights.Setup);
}

void TPdkStatsForm::AddPlantingClick()
{
    // The handlers check the button's state themselves, as they can be called without a click. The
    // paddock is posted first because ShowSelection below opens its row anew.
    if (!FAddPlanting->isEnabled() || !PostPaddock())
        return;
    const int pdkID = SelectedPdkID();
    if (Perennials::AddPerennialCrop(pdkID, Number(Edit(QStringLiteral("AArea")))))
        FChanged = true;
    // Runs after a cancel as well as after an addition, so list, statistics and buttons are read
    // again in either case.
    ShowSelection();
}

void TPdkStatsForm::EditPlantingClick()
{
    if (!FEditPlanting->isEnabled() || !PostPaddock() || SelectedPlanting() == 0)
        return;
    // Viewing goes through the same dialog; only the setup right can change the planting there.
    if (Perennials::EditPerennialCrop(SelectedPlanting(), Number(Edit(QStringLiteral("AArea")))))
        FChanged = true;
    ShowSelection();
}

void TPdkStatsForm::DeletePlantingClick()
{
    if (!FDeletePlanting->isEnabled() || !PostPaddock() || SelectedPlanting() == 0)
        return;
    // Sets FDeleted, not FChanged as the add and edit commands do: CloseScreen rebuilds the diary
    // only after a deletion.
    if (Perennials::DeletePerennialCrop(SelectedPlanting()))
        FDeleted = true;
    ShowSelection();
}

void TPdkStatsForm::FillZones()
{
    FZones->clear();
    const int pdkID = SelectedPdkID();
    if (pdkID <= 0 || !FPages->isTabVisible(FPages->indexOf(FZonesPage)))
        return;
    // Grouping by all four selected columns folds repeated rows into one. The order by layer is
    // needed by the loop below.
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT LayerName, PdkZoneName, Area, PdkZoneID FROM PaddockZones WHERE PdkID = :P AND ClientID "
                       "= :C GROUP BY LayerName, PdkZoneName, Area, PdkZoneID ORDER BY LayerName, PdkZoneName"),
        {{QStringLiteral("P"), pdkID}, {QStringLiteral("C"), AppContext::CurrentClientID}});
    QTreeWidgetItem *layer = nullptr;
    for (q->First(); !q->Eof(); q->Next()) {
        // Starts a new branch when the layer name differs from the last one. Rows Soil/A, Soil/B,
        // Yield/C give two branches with two zones and one; unsorted rows would give the same
        // layer several branches.
        if (!layer || layer->text(0) != q->Field(0)->AsString())
            layer = new QTreeWidgetItem(FZones, {q->Field(0)->AsString()});
        auto *zone = new QTreeWidgetItem(layer, {q->Field(1)->AsString() + QStringLiteral(" [") +
                                                 SysUtils::FloatToStr(q->Field(2)->AsFloat()) + QLatin1Char(' ') +
                                                 Global::GetAreaUnitShortName() + QLatin1Char(']')});
        zone->setData(0, Qt::UserRole, q->Field(3)->AsInteger());
    }
    FZones->expandAll();
}

void TPdkStatsForm::SetEditEnabled(bool Enabled)
{
    FEditEnabled = Enabled;
    // Two levels: Enabled opens the pages for looking, while changing the flags, lists and growth
    // rates also needs the setup right. A user with the details right alone can therefore read the
    // pages and open the notes.
    const bool editable = Enabled && FRights.Setup;
    for (QWidget *page : {FAreaPage, FGeneralPage, FOtherPage})
        page->setEnabled(Enabled);
    FIsCurrent->setEnabled(editable);
    FIsIndicator->setEnabled(editable);
    FMilkingPlatform->setEnabled(editable);
    FRunOff->setEnabled(editable);
    for (QComboBox *c : std::as_const(FCombos))
        c->setEnabled(editable);
    for (QPushButton *b : {FNewStation, FNewTopSoil, FNewSubSoil, FSoilMaintenance})
        b->setEnabled(editable);
    FNotesButton->setEnabled(Enabled);
    FPGR->setEnabled(editable);
    // Combines the page state with the current flag, the same rule ShowPaddockValues and
    // IsCurrentClick apply, so the date does not open again for a current paddock.
    Edit(QStringLiteral("LifeEnd"))->setEnabled(Enabled && !FIsCurrent->isChecked());
    // Needs a farm in the tree but not an enabled page, so the first paddock can be added while an
    // empty farm is selected.
    FNewPdk->setEnabled(FRights.Setup && FTree->topLevelItemCount() > 0);
    FPost->setEnabled(Enabled);
    FCancel->setEnabled(Enabled);
}

// ---------------------------------------------------------------------------------------------------------------
// Editing

void TPdkStatsForm::BeginEdit()
{
    // Can be called for each keystroke: it does nothing while controls are being filled, without a
    // row, without the setup right, or once the row is being edited.
    if (FLoading || !FPdk || FPdk->Eof() || !FRights.Setup)
        return;
    if (!FEditing) {
        // The change log receives the row before Edit, while it still holds the stored values.
        if (TEditOrDelete *log = EditOrDelete::GetEditOrDelete())
            log->BeforeEdit(FPdk.get(), QStringLiteral("PdkStats"));
        FPdk->Edit();
        FEditing = true;
    }
}

void TPdkStatsForm::FieldEdited(const QString &Field)
{
    // Which box was typed in does not matter, since posting goes through all writable boxes of the
    // row.
    Q_UNUSED(Field);
    BeginEdit();
}

bool TPdkStatsForm::PostPaddock()
{
    // Returns true when there is nothing to save, so callers use the result as leave to go on. The
    // planting is posted first, because it can have changes of its own while the paddock has none.
    if (!PostPlanting())
        return false;
    if (!FEditing || !FPdk)
        return true;
    // A box holding what its column may not hold is refused before anything is written.
    QList<QLineEdit *> boxes;
    for (QLineEdit *box : std::as_const(FEdits))
        if (!box->isReadOnly())
            boxes << box;
    if (!NumberBoxes::CheckBoxes(boxes))
        return false;
    try {
        for (auto it = FEdits.cbegin(); it != FEdits.cend(); ++it) {
            TField *field = FPdk->FindField(it.key());
            if (!field || it.value()->isReadOnly())
                continue;
            const QString text = it.value()->text().trimmed();
            // An emptied box clears the column, which keeps "not recorded" apart from a recorded
            // 0.
            if (text.isEmpty()) {
                field->Clear();
            } else if (IsDateField(it.key())) {
                TDateTime date = 0;
                if (SysUtils::TryStrToDate(text, date))
                    field->SetAsDateTime(date);
            } else if (IsTextField(it.key())) {
                field->SetAsString(text);
            } else {
                field->SetAsFloat(Number(it.value()));
            }
        }
        for (const QString &name : std::as_const(FCombosEdited)) {
            QComboBox *combo = Combo(name);
            const int id = Global::SlotID(Global::ItemObject(combo, combo->currentIndex()));
            TField *field = FPdk->FieldByName(name);
            // The blank entry has no ID and is stored as null.
            if (id > 0)
                field->SetAsInteger(id);
            else
                field->Clear();
        }
        // Repeats the check made on leaving the box, as a post need not wait for that. Both values
        // are read from the row, after the loop above has put the typed text into it. On a refusal
        // the row stays in edit state and the user can correct the number.
        if (const QLineEdit *irrigated = Edit(QStringLiteral("IrrigatedArea"));
            irrigated && !irrigated->isHidden() && !irrigated->isReadOnly() && !irrigated->text().trimmed().isEmpty()) {
            const double value = FPdk->FieldByName(QStringLiteral("IrrigatedArea"))->AsFloat();
            const double total = FPdk->FieldByName(QStringLiteral("Size"))->AsFloat();
            if (PdkRegister::IrrigatedAreaOutOfRange(value, total)) {
                Refuse(PdkRegister::IrrigatedAreaMessage(value, total));
                Edit(QStringLiteral("IrrigatedArea"))->setFocus();
                return false;
            }
        }
        // The grazable area gets the same second check. The box is set to the total and the post
        // still stops, so the user sees the changed figure before posting again.
        if (LivestockOn()) {
            const double grazable = FPdk->FieldByName(QStringLiteral("DseArea"))->AsFloat();
            const double total = FPdk->FieldByName(QStringLiteral("Size"))->AsFloat();
            if (PdkRegister::GrazableAreaTooLarge(grazable, total)) {
                Refuse(PdkRegister::GrazableAreaMessage(grazable, total));
                Edit(QStringLiteral("DseArea"))->setText(SysUtils::FloatToStr(total));
                return false;
            }
        }
        // Written on every post, touched or not, because this list is outside FCombosEdited. Its
        // selection must therefore match the row whenever a paddock is shown, which
        // LoadIndicatorPanel takes care of.
        const int indicator = FIndicatorPdk->currentData().toInt();
        if (indicator > 0)
            FPdk->FieldByName(QStringLiteral("IndicatorPdkID"))->SetAsInteger(indicator);
        else
            FPdk->FieldByName(QStringLiteral("IndicatorPdkID"))->Clear();
        // The general rules run after all controls have been copied, so they see the values that
        // are about to be stored.
        PdkRegister::TSaveRules rules;
        rules.SetupRight = FRights.Setup;
        rules.ViticultureOnly = Global::VitOnly();
        rules.IndicatorRule = Version::Flags().UseEnterprise && ProgramOptions::Flags().IndicatorPaddocks;
        PdkRegister::BeforePostPaddock(FPdk.get(), rules, dbUtil::GetCurrentDateTime());
        // The monthly rates go through GrowthRates::Save and not through this row's fields, so a
        // typed rate is lost if this step is skipped.
        if (FRights.Setup && !FLoading) {
            QStringList cells;
            for (int column = 0; column < GrowthRates::Months; ++column)
                cells << FPGR->item(0, column)->text();
            GrowthRates::Save(FPdk->FieldByName(QStringLiteral("PdkID"))->AsInteger(), FSeasonBreak, cells);
        }
        FPdk->Post();
        // Reset only after Post has succeeded. If it throws, the edit is still marked as open and
        // can be posted again or cancelled.
        FEditing = false;
        FCombosEdited.clear();
        return true;
    } catch (...) {
        Errors::ShowErrorTrapDataSet(std::current_exception(), FPdk.get(), QStringLiteral("TPdkStatsForm.Post()"));
        return false;
    }
}

void TPdkStatsForm::CancelPaddock()
{
    // Undoes the planting's edit and then the paddock's. LoadPlanting opens the planting row
    // again, so the panel shows stored values.
    if (FPlantingEditing && FPlanting)
        FPlanting->Cancel();
    FPlantingEditing = false;
    LoadPlanting();
    if (FEditing && FPdk)
        FPdk->Cancel();
    FEditing = false;
    // Showing the values again also reads the growth rates anew, which discards typed rates that
    // were never saved.
    if (FPdk && !FPdk->Eof())
        ShowPaddockValues();
}

void TPdkStatsForm::IsCurrentClick(bool Checked)
{
    const int pdkID = SelectedPdkID();
    if (!FPdk || pdkID <= 0 || !FRights.Setup)
        return;
    try {
        BeginEdit();
        FPdk->FieldByName(QStringLiteral("IsCurrent"))->SetAsBoolean(Checked);
        PdkRegister::ApplyCurrentFlag(FPdk.get(), dbUtil::GetCurrentDateTime());
        TField *lifeEnd = FPdk->FieldByName(QStringLiteral("LifeEnd"));
        // The box has to follow what ApplyCurrentFlag did to the date. PostPaddock copies the box
        // into the column, so an old text left here would overwrite the new date.
        Edit(QStringLiteral("LifeEnd"))
            ->setText(lifeEnd->IsNull() ? QString() : SysUtils::DateToStr(lifeEnd->AsDateTime()));
        Edit(QStringLiteral("LifeEnd"))->setEnabled(!Checked);
        // Ticking or clearing the flag is saved at once, together with any other pending changes
        // of the paddock.
        PostPaddock();
    } catch (...) {
        Errors::ShowErrorTrapDataSet(std::current_exception(), FPdk.get(),
                                     QStringLiteral("TPdkStatsForm.DBCheckBox1Click()"));
    }
}

void TPdkStatsForm::IsIndicatorClick(bool Checked)
{
    const int pdkID = SelectedPdkID();
    if (!FPdk || pdkID <= 0)
        return;
    BeginEdit();
    FPdk->FieldByName(QStringLiteral("IsIndicatorPdk"))->SetAsBoolean(Checked);
    // Clearing the flag is saved at once. Only then are the paddocks that follow this one
    // released, and the remembered farm is reset so that the list of indicators is read again.
    // Ticking it just begins an edit for a later post.
    if (!Checked) {
        PostPaddock();
        PdkRegister::ReleaseIndicatorFollowers(pdkID);
        FRememberedFarm = 0;
        ShowSelection();
    } else {
        FIndicatorPdk->setCurrentIndex(0);
        LoadIndicatorPanel();
    }
}

void TPdkStatsForm::MilkingPlatformClick(const QString &Field, bool Checked)
{
    if (!FPdk || FPdk->Eof() || SelectedPdkID() <= 0 || !FRights.Setup)
        return;
    try {
        BeginEdit();
        FPdk->FieldByName(Field)->SetAsBoolean(Checked);
        PdkRegister::ApplyMilkingPlatform(FPdk.get(), Field);
        // Both boxes are read back from the row, since applying one flag may change the other. The
        // signals are blocked while they are set.
        const QSignalBlocker platform(FMilkingPlatform), runOff(FRunOff);
        FMilkingPlatform->setChecked(FPdk->FieldByName(QStringLiteral("IsOnMilkingPlatform"))->AsBoolean());
        FRunOff->setChecked(FPdk->FieldByName(QStringLiteral("IsPartOfTheRunOff"))->AsBoolean());
    } catch (...) {
        Errors::ShowErrorTrapDataSet(std::current_exception(), FPdk.get(),
                                     QStringLiteral("TPdkStatsForm.MilkingPlatformClick()"));
    }
}

void TPdkStatsForm::NotesClick()
{
    // Without a registered notes editor the button does nothing.
    if (!FNotesButton->isEnabled() || !FPdk || FPdk->Eof() || !Registry::Entry<NotesEditor::TNotesEditor>().Show)
        return;
    FPost->setEnabled(false);
    FCancel->setEnabled(false);
    // Post and Cancel are closed while the editor is open, so the row cannot be posted or
    // cancelled under it. The guard opens them again on each way out, exceptions included, and
    // according to FEditEnabled, not unconditionally.
    const auto navigator = qScopeGuard([this] {
        FPost->setEnabled(FEditEnabled);
        FCancel->setEnabled(FEditEnabled);
    });
    try {
        // Without the setup right the row is never put into edit state. The editor still opens,
        // but its result is ignored below.
        if (FRights.Setup)
            BeginEdit();
        TField *notes = FPdk->FieldByName(QStringLiteral("Notes"));
        TField *linked = FPdk->FieldByName(QStringLiteral("LinkedDocuments"));
        TStringList lines;
        lines.SetText(notes->AsString());
        QTextEdit documents;
        PadGlobals::ShowLinkedDocuments(&documents, linked->AsString());
        if (NotesEditor::ShowNotesEditor(lines, FRights.Setup ? 44 : 52, &documents, QString()) && FRights.Setup) {
            const QString text = lines.Text();
            // Notes of nothing but blanks are stored as null, so they do not count as notes; the
            // linked documents are treated alike.
            if (text.trimmed().isEmpty())
                notes->Clear();
            else
                notes->SetAsString(text);
            if (documents.toPlainText().trimmed().isEmpty())
                linked->Clear();
            else
                linked->SetAsString(PadGlobals::LinkedDocumentsToStore(&documents));
        }
        // The page shows the notes from the row and only after a successful post.
        if (PostPaddock()) {
            FNotes->setPlainText(notes->AsString());
            Global::UpdateNotesButton(FNotesButton, FPdk.get(), nullptr, nullptr);
        }
    } catch (...) {
        Errors::ShowErrorTrapDataSet(std::current_exception(), FPdk.get(),
                                     QStringLiteral("TPdkStatsForm.btNotesClick()"));
    }
}

void TPdkStatsForm::NewStationClick()
{
    if (FNewStation->isHidden() || !FNewStation->isEnabled())
        return;
    // In the viticulture-only edition this opens the list of stations, which names no new one, so
    // the lists are refilled and the choice is left to the user.
    if (Global::VitOnly()) {
        OpenScreen(QStringLiteral("Weather and Rainfall Stations"),
                   ScafoldCommands::Screen<"ShowWaterSourcesAndStations">(), {1});
        FillStationAndSoils();
        return;
    }
    const int gaugeID =
        OpenScreen(QStringLiteral("Rain Gauge"), ScafoldCommands::Screen<"ShowRainGaugeAddDialog">(), {}).toInt();
    FillStationAndSoils();
    if (gaugeID <= 0 || !FPdk || FPdk->Eof())
        return;
    BeginEdit();
    QComboBox *station = Combo(QStringLiteral("GaugeId"));
    station->setCurrentIndex(std::max(0, Global::FindID(station, gaugeID)));
    // setCurrentIndex does not fire activated, so the list must be marked as touched by hand.
    // Without this line the new station would show but not be posted.
    FCombosEdited.insert(QStringLiteral("GaugeId"));
}

// Tag 1 is the top soil and 2 the sub soil; it selects both the button to test and the column to
// set.
void TPdkStatsForm::NewSoilClick(int Tag)
{
    if (!btNewSoil(Tag)->isEnabled() ||
        !OpenScreen(QStringLiteral("Soil Type"), ScafoldCommands::Screen<"ShowSoilAddDialog">(), {}).toBool())
        return;
    FillStationAndSoils();
    // Without an edit in progress the new soil is only offered in the lists. It is not assigned to
    // the paddock.
    if (!FEditing)
        return;
    const QString field = Tag == 1 ? QStringLiteral("SoilId") : QStringLiteral("SoilAtDepthId");
    QComboBox *soil = Combo(field);
    // The dialog reports success but no ID, so the soil just added is taken to be the one with the
    // highest SoilID. If the table gives none, the blank entry is chosen.
    soil->setCurrentIndex(std::max(
        0, Global::FindID(soil, dbUtil::GetSQLIntegerDef(QStringLiteral("SELECT MAX(SoilID) FROM SoilList"), 0))));
    FCombosEdited.insert(field);
}

void TPdkStatsForm::SoilMaintenanceClick()
{
    if (FSoilMaintenance->isHidden() ||
        !OpenScreen(QStringLiteral("Soil Type List Maintenance"), ScafoldCommands::Screen<"ShowSoilTypesList">(), {})
             .toBool())
        return;
    FillStationAndSoils();
    // Soil names may have changed, so the values are shown again, except during an edit, where
    // that would wipe out what has been typed.
    if (FPdk && !FPdk->Eof() && !FEditing)
        ShowPaddockValues();
}

QLineEdit *TPdkStatsForm::PlantingEdit(const QString &Field) const
{
    return FVitPanel->Edit(Field);
}

QPushButton *TPdkStatsForm::btCalc() const
{
    return FVitPanel->btCalc();
}

void TPdkStatsForm::LoadPlanting()
{
    // Drops the earlier planting row and its edit state, so pending changes must be posted or
    // cancelled first. Outside the viticulture-only edition no row is opened and the panel is
    // shown with none.
    FPlanting.reset();
    FPlantingEditing = false;
    const int plantingID = SelectedPlanting();
    if (Global::VitOnly() && plantingID > 0)
        FPlanting =
            dbUtil::OpenQuery(QStringLiteral("SELECT * FROM PerennialCrops WHERE AutoRecID = %1").arg(plantingID),
                              dbUtil::ooLive | dbUtil::ooReRaise);
    const bool found = FPlanting && !FPlanting->Eof();
    QString stage;
    double updated = 0;
    if (found) {
        // The planting holds just the stage's ID; the name is looked up here and left empty when
        // there is no such stage.
        const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT Stage FROM GrowthStagesMaster WHERE GrowthID = :G"),
            {{QStringLiteral("G"), FPlanting->FieldByName(QStringLiteral("GrowthID"))->AsInteger()}});
        stage = q->Eof() ? QString() : q->Field(0)->AsString();
        updated = FPlanting->FieldByName(QStringLiteral("GrowthIDLastUpdated"))->AsFloat();
    }
    FVitPanel->Show(found ? FPlanting.get() : nullptr, stage, updated, !FRights.Setup);
    FVitPanel->setEnabled(found && FEditEnabled);
    FVitPanel->btCalc()->setEnabled(found && FEditEnabled && FRights.Setup);
}

void TPdkStatsForm::BeginPlantingEdit()
{
    // The counterpart of BeginEdit for the planting row, with the same conditions and the same
    // order: log first, then Edit.
    if (!FPlanting || FPlanting->Eof() || !FRights.Setup || FPlantingEditing)
        return;
    if (TEditOrDelete *log = EditOrDelete::GetEditOrDelete())
        log->BeforeEdit(FPlanting.get(), QStringLiteral("Perennials"));
    FPlanting->Edit();
    FPlantingEditing = true;
}

bool TPdkStatsForm::PostPlanting()
{
    // As with the paddock, true means that nothing stands in the way, including when no planting
    // was being edited.
    if (!FPlantingEditing || !FPlanting)
        return true;
    try {
        FVitPanel->Write(FPlanting.get());
        FPlanting->Post();
        // Cleared after the post, so a failed one leaves the planting in edit state with the typed
        // details still in the panel.
        FPlantingEditing = false;
        return true;
    } catch (...) {
        Errors::ShowErrorTrapDataSet(std::current_exception(), FPlanting.get(),
                                     QStringLiteral("TPdkStatsForm.PostPlanting()"));
        return false;
    }
}

void TPdkStatsForm::PlantingCalcClick()
{
    if (!FVitPanel->btCalc()->isEnabled() || !FPlanting || FPlanting->Eof())
        return;
    // The total is set by code, which starts no edit, so the edit is begun here. The area and row
    // spacing come from the row, the emitter spacing from the panel's box as typed.
    BeginPlantingEdit();
    const int total = PdkRegister::PlantingEmitterTotal(FPlanting->FieldByName(QStringLiteral("Area"))->AsFloat(),
                                                        FPlanting->FieldByName(QStringLiteral("RowSpacing"))->AsFloat(),
                                                        FVitPanel->Number(QStringLiteral("EmmitterSpacing")),
                                                        PadGlobals::AreaScale());
    PlantingEdit(QStringLiteral("TotalEmmitters"))->setText(QString::number(total));
}

void TPdkStatsForm::PhenologyClick()
{
    const int plantingID = SelectedPlanting();
    // Posts the planting first, as the phenology dialog works with the planting's ID and not with
    // this form's unsaved row.
    if (!Global::VitOnly() || plantingID <= 0 || !FVitPanel->btPhenology()->isEnabled() || !PostPlanting())
        return;
    try {
        const std::unique_ptr<TovQuery> q =
            dbUtil::OpenBoundQuery(QStringLiteral("SELECT CropID FROM PerennialCrops WHERE AutoRecID = :ID"),
                                   {{QStringLiteral("ID"), plantingID}});
        CropPhenology::ShowCropPhenology(q->Eof() ? -1 : q->Field(0)->AsInteger(), plantingID);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TPdkStatsForm.btPhenologyClick()"));
    }
    // Refilling selects the first row, so the planting that was open is looked up again by its ID.
    FillPlantings();
    for (int row = 0; row < FPlantings->rowCount(); ++row)
        if (FPlantings->item(row, 0)->data(Qt::UserRole).toInt() == plantingID)
            FPlantings->setCurrentCell(row, 0);
    LoadPlanting();
}

void TPdkStatsForm::SetGrowthCell(int Column, const QString &Typed)
{
    // Goes through the table's change handler, so the text is brought into form and an edit begins
    // just as when the user types.
    FPGR->item(0, Column)->setText(Typed);
}

void TPdkStatsForm::UseDefaultGrowthRates()
{
    QStringList cells;
    // Hands Fill the cells now shown, so a month it leaves alone keeps its value.
    for (int column = 0; column < GrowthRates::Months; ++column)
        cells << FPGR->item(0, column)->text();
    GrowthRates::Fill(cells, FSeasonBreak, GrowthRates::gsDefaults, SelectedPdkID());
    // Signals are blocked while up to twelve cells change, so the handler does not run for each;
    // BeginEdit is then called once. The rates are stored by the next post.
    const QSignalBlocker block(FPGR);
    for (int column = 0; column < GrowthRates::Months; ++column)
        FPGR->item(0, column)->setText(cells[column]);
    BeginEdit();
}

void TPdkStatsForm::CalculateGrowthRates()
{
    QStringList cells;
    for (int column = 0; column < GrowthRates::Months; ++column)
        cells << FPGR->item(0, column)->text();
    // Differs from the defaults command only in the source, which is the pasture records.
    GrowthRates::Fill(cells, FSeasonBreak, GrowthRates::gsPastureRecords, SelectedPdkID());
    const QSignalBlocker block(FPGR);
    for (int column = 0; column < GrowthRates::Months; ++column)
        FPGR->item(0, column)->setText(cells[column]);
    BeginEdit();
}

void TPdkStatsForm::UseDefaultWatchPoints()
{
    if (!FPdk || FPdk->Eof())
        return;
    BeginEdit();
    const GrowthRates::TWatchPoints points = GrowthRates::WatchPointDefaults();
    Edit(QStringLiteral("FOOatBreakOfSeason"))->setText(QString::number(points.AtBreak));
    Edit(QStringLiteral("FOOLow"))->setText(QString::number(points.Low));
    Edit(QStringLiteral("FOOHigh"))->setText(QString::number(points.High));
    Edit(QStringLiteral("FOOResidual"))->setText(QString::number(points.Residual));
    // Saved at once, unlike the growth rates above, which wait for a post.
    PostPaddock();
}

// ---------------------------------------------------------------------------------------------------------------
// Tools menu

void TPdkStatsForm::BrowseClick()
{
    try {
        const std::unique_ptr<TovQuery> q =
            dbUtil::OpenBoundQuery(QStringLiteral("SELECT * FROM PaddockList WHERE (ClientID = :C) AND (FarmID <> -20) "
                                                  "ORDER BY Farm, Pdk"),
                                   {{QStringLiteral("C"), AppContext::CurrentClientID}});
        BrowseView::BrowseDataset(QStringLiteral("%1 Areas and Statistics Records").arg(Capitalised().Paddock), q.get(),
                                  {4});
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TPdkStatsForm.btBrowseClick()"));
    }
}

void TPdkStatsForm::UpdateToolsMenu()
{
    const bool items = FTree->topLevelItemCount() > 0;
    const QTreeWidgetItem *item = FTree->currentItem();
    const bool onPdk = item && item->parent();
    const int farmID = SelectedFarmID();
    const bool agistment = farmID == PdkRegister::AgistmentFarmID;
    // Needs a farm in the tree, while deleting also needs a selected item. A farm with a positive
    // ID may be deleted; of the special farms only the agistment farm, and only while it has no
    // livestock moves.
    FActions.value(QStringLiteral("FarmEdit"))->setEnabled(items);
    FActions.value(QStringLiteral("FarmDelete"))
        ->setEnabled(items && item && (farmID > 0 || (agistment && !AgistmentHasLivestockMoves(0))));
    FActions.value(QStringLiteral("Paddock"))->setEnabled(items);
    FActions.value(QStringLiteral("PdkEdit"))->setEnabled(onPdk && (FRights.Setup || FRights.Details));
    // The count of moves is queried only for a paddock on the agistment farm; for the others the
    // first half of the condition settles it.
    FActions.value(QStringLiteral("PdkDelete"))
        ->setEnabled(onPdk && (!agistment || !AgistmentHasLivestockMoves(SelectedPdkID())));
    FActions.value(QStringLiteral("PdkMove"))->setEnabled(onPdk && FarmCount() > 1);
    FActions.value(QStringLiteral("SaveAs"))->setEnabled(onPdk);
}

bool TPdkStatsForm::AgistmentHasLivestockMoves(int PdkID) const
{
    QString sql = QStringLiteral("SELECT Count(*) FROM LS_MobStats INNER JOIN PdkStats ON LS_MobStats.PdkID = "
                                 "PdkStats.PdkID WHERE (PdkStats.FarmID = -10) AND (LS_MobStats.ActivityID IN (1172, "
                                 "1173))");
    // An ID of 0 asks about the whole farm, a positive one about that paddock alone.
    if (PdkID > 0)
        sql += QStringLiteral(" AND (PdkStats.PdkID = %1)").arg(PdkID);
    return dbUtil::GetSQLIntegerDef(sql, 0) > 0;
}

void TPdkStatsForm::Note(const QString &Text)
{
    VekMessage::ShowMessageBox(Caption, QStringLiteral("Please Note"), Text, VekMessage::mkNote, VekMessage::taCenter);
}

void TPdkStatsForm::Refuse(const QString &Text)
{
    // A check that stops the user shows the warning picture.
    VekMessage::ShowMessageBox(Caption, QStringLiteral("Please Note"), Text, VekMessage::mkWarning,
                               VekMessage::taCenter);
}

// Callers go on only when the answer is mrYes, so No and Cancel both stop the command.
int TPdkStatsForm::Ask(const QString &Text)
{
    return VekMessage::AskYesNoCancelNoDefault(Caption, QStringLiteral("Confirmation"), Text, VekMessage::mkQuestion,
                                               VekMessage::taCenter);
}

bool TPdkStatsForm::NeedFarm()
{
    // Tells an empty tree from a missing selection, so the message names what to do next. It must
    // pass before code reads the current item without a null test.
    if (FTree->topLevelItemCount() == 0) {
        Refuse(QStringLiteral("Please ADD a %1 first.").arg(Lower().Farm));
        return false;
    }
    if (!FTree->currentItem()) {
        Refuse(QStringLiteral("Please select a %1 before proceeding.").arg(Lower().Farm));
        return false;
    }
    return true;
}

bool TPdkStatsForm::NeedPaddock()
{
    if (SelectedPdkID() == 0) {
        Refuse(QStringLiteral("No %1 selected").arg(Lower().Paddock));
        return false;
    }
    return true;
}

QString TPdkStatsForm::AnimalsSentence() const
{
    // Empty unless animals are recorded individually. Otherwise it starts with a blank line of its
    // own, so it can be put between two sentences of a question in both cases.
    if (!(LivestockOn() && Version::Flags().LivestockWithAnimals))
        return QString();
    return QStringLiteral("\n\n") + QStringLiteral("All identified animals in %1 from this %2 will be unassociated "
                                                   "from its %3.")
                                        .arg(Lower().PaddockPlural, Lower().Farm, Lower().Paddock);
}

void TPdkStatsForm::NewFarmClick()
{
    if (!PostPaddock())
        return;
    // The dialog hands back the name through this variable, and the new farm is then found in the
    // refilled tree by that name.
    QString name;
    if (!FarmDialog::ShowFarmDialog(name))
        return;
    FChanged = true;
    FarmFilterServices::RefreshFarmFilter();
    ListRefresh::MarkAllListsChanged();
    FillTree();
    SelectFarm(name);
}

void TPdkStatsForm::EditFarmClick()
{
    if (!FActions.value(QStringLiteral("FarmEdit"))->isEnabled() || !NeedFarm() || !PostPaddock())
        return;
    // Passes the present name in and gets the possibly changed one back, so the selection follows
    // a renamed farm.
    QString name = SelectedFarmName();
    if (!FarmDialog::ShowFarmDialog(name))
        return;
    FChanged = true;
    FillTree();
    SelectFarm(name);
}

void TPdkStatsForm::DeleteFarmClick()
{
    if (!NeedFarm() || !PostPaddock())
        return;
    const QString farm = SelectedFarmName();
    const int farmID = SelectedFarmID();
    const QString text =
        QStringLiteral("You are about to delete %1...\n\n\"%2\"\n\nALL RECORDS FOR THIS %3 WILL BE DELETED "
                       "PERMANENTLY!\n\nALL ASSOCIATED %4 WILL BE DELETED AS WELL! ")
            .arg(Lower().Farm, farm, Lower().Farm.toUpper(), Lower().PaddockPlural.toUpper()) +
        AnimalsSentence() + QStringLiteral("\n\n") + QStringLiteral("Do you wish to proceed?");
    if (Ask(text) != VekMessage::mrYes)
        return;
    QTreeWidgetItem *farmItem = FarmItem(farm);
    // The position is taken while the farm is still in the tree; afterwards it is the only clue to
    // where the user was.
    const int oldIndex = ItemIndex(farmItem);
    try {
        Global::BeginBusyCursor();
        const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
        if (farmID == PdkRegister::AgistmentFarmID && !ProgramOptions::LastInputs().CropOnly())
            LSAgistmentSANJobs::DeleteAgistmentPaddockSANJobs(0);
        // Runs backwards, since deleting a tree item takes it out of its parent and would shift
        // the indexes of those after it. Without a farm item the loop starts at -1 and does
        // nothing.
        for (int i = farmItem ? farmItem->childCount() - 1 : -1; i >= 0; --i) {
            QTreeWidgetItem *pdk = farmItem->child(i);
            if (!RecDelete::DeleteFromConfig(RecDelete::ckPaddock, pdk->data(0, PdkIDRole).toInt(), QString(),
                                             QString(), 0, farm, pdk->text(0)))
                break;
            delete pdk;
        }
        ListRefresh::MarkAllListsChanged();
        FDeleted = true;
        FPdk.reset();
        FEditing = false;
        PdkRegister::DeleteFarmRows(farmID, QStringLiteral("PdkSetup.DeleteFarmClick()"));
        FillTree();
        SelectNeighbour(oldIndex);
        FarmFilterServices::RefreshFarmFilter();
    } catch (...) {
        Errors::ShowErrorTrapDataSet(std::current_exception(), FPdk.get(),
                                     QStringLiteral("TPdkStatsForm.DeleteFarmClick()"));
    }
}

void TPdkStatsForm::NewPdkClick()
{
    if (!NeedFarm() || !PostPaddock())
        return;
    QString pdk, farm;
    int pdkID = 0, farmID = 0;
    if (!AddNewPdk::ShowAddPaddock(nullptr, SelectedFarmID(), SelectedFarmName(), pdk, pdkID, farm, farmID))
        return;
    FChanged = true;
    FillTree();
    // The new paddock is found by the ID the dialog returned. If non-current paddocks are hidden
    // and it is one, the tree does not hold it and nothing is selected.
    SelectPaddock(pdkID);
    Edit(QStringLiteral("TreeArea"))->setFocus();
}

void TPdkStatsForm::EditPdkClick()
{
    if (!FActions.value(QStringLiteral("PdkEdit"))->isEnabled() || !NeedFarm() || !NeedPaddock() || !PostPaddock())
        return;
    // In the enterprise edition the full dialog is kept for the setup right. The details right
    // gets the rename instead, with its own checks.
    if (Version::Flags().UseEnterprise && !FRights.Setup) {
        if (FRights.Details)
            RenamePdkClick();
        return;
    }
    const int pdkID = SelectedPdkID();
    // The dialog works on a row of its own. PostPaddock above has closed the form's edit, so the
    // two do not hold competing changes, and the refill below loads the result.
    std::unique_ptr<TovQuery> row = dbUtil::OpenQuery(
        QStringLiteral("SELECT * FROM PdkStats WHERE PdkID = %1").arg(pdkID), dbUtil::ooLive | dbUtil::ooReRaise);
    if (!AddNewPdk::ShowRenamePaddock(row.get(), SelectedFarmName()))
        return;
    FChanged = true;
    FillTree();
    SelectPaddock(pdkID);
}

void TPdkStatsForm::RenamePdkClick()
{
    if (!NeedPaddock())
        return;
    const int pdkID = SelectedPdkID();
    const QString old = FTree->currentItem()->text(0);
    QString name = old;
    if (!Inputs::AskForItemName(true, QStringLiteral("Specify a new name for the Paddock"), name,
                                PdkRegister::PaddockNameLength, Inputs::NoMask, QStringLiteral("Rename Paddock"), false,
                                false, QString(), PdkRegister::ForbiddenNameChars))
        return;
    name = name.trimmed();
    // The comparison respects case, so changing "north" to "North" counts as a rename, while a
    // name that is unchanged or blank after trimming ends quietly.
    if (name == old || name.isEmpty())
        return;
    if (!PdkRegister::RenamePaddock(pdkID, name)) {
        Refuse(QStringLiteral("Paddock name already exists"));
        return;
    }
    FChanged = true;
    FillTree();
    SelectPaddock(pdkID);
}

void TPdkStatsForm::MovePdkClick()
{
    if (!NeedFarm() || !NeedPaddock() || !PostPaddock())
        return;
    const int pdkID = SelectedPdkID();
    const QString pdk = FTree->currentItem()->text(0);
    const QString oldFarm = SelectedFarmName();
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("PdkMoveForm"));
    dialog.setWindowTitle(QStringLiteral("Moving a Paddock to another Farm"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *panel = new QLabel(pdk, &dialog);
    panel->setObjectName(QStringLiteral("paPdk"));
    layout->addWidget(panel);
    layout->addWidget(new QLabel(
        QStringLiteral("Moving %1 from \"%2\" to").arg(Lower().Paddock, oldFarm) + QStringLiteral("..."), &dialog));
    layout->addWidget(new QLabel(QStringLiteral("Select the new &farm:"), &dialog));
    auto *farms = new QListWidget(&dialog);
    farms->setObjectName(QStringLiteral("lbFarms"));
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT FarmID, Farm FROM Farms WHERE (ClientID = :C) AND (FarmID <> -20) AND (FarmID <> :F) "
                       "ORDER BY Farm"),
        {{QStringLiteral("C"), AppContext::CurrentClientID}, {QStringLiteral("F"), SelectedFarmID()}});
    for (q->First(); !q->Eof(); q->Next()) {
        auto *item = new QListWidgetItem(q->Field(1)->AsString(), farms);
        item->setData(Qt::UserRole, q->Field(0)->AsInteger());
    }
    // If the client has no other farm the list is empty, there is no current item, and the command
    // ends after the dialog even on OK.
    farms->setCurrentRow(0);
    layout->addWidget(farms);
    auto *buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (KeyForms::ShowModal(&dialog) != QDialog::Accepted || !farms->currentItem())
        return;
    const QString newFarm = farms->currentItem()->text();
    const int newFarmID = farms->currentItem()->data(Qt::UserRole).toInt();
    if (QTreeWidgetItem *target = FarmItem(newFarm))
        for (int i = 0; i < target->childCount(); ++i)
            if (target->child(i)->text(0).compare(pdk, Qt::CaseInsensitive) == 0) {
                Refuse(QStringLiteral("This %1 already exists in the new %2.").arg(Lower().Paddock, Lower().Farm));
                break;
            }
    if (newFarm.compare(oldFarm, Qt::CaseInsensitive) == 0)
        return;
    const QString text =
        QStringLiteral("Moving %1 \"%2\" from\n\n\"%3\"\n\nto\n\n\"%4\"").arg(Lower().Paddock, pdk, oldFarm, newFarm) +
        QStringLiteral("\n\n") + QStringLiteral("Do you wish to proceed?");
    if (Ask(text) != VekMessage::mrYes)
        return;
    PdkRegister::MovePaddock(pdkID, newFarmID);
    ListRefresh::MarkAllListsChanged();
    FChanged = true;
    // Lets go of the row read before the move, so that selecting the paddock again opens it with
    // its new farm.
    FPdk.reset();
    FillTree();
    SelectPaddock(pdkID);
}

void TPdkStatsForm::DeletePdkClick()
{
    if (!NeedPaddock() || !PostPaddock())
        return;
    const int pdkID = SelectedPdkID();
    const QString pdk = FTree->currentItem()->text(0);
    const QString farm = SelectedFarmName();
    const QString text = QStringLiteral("You are about to delete %1...\n\n\"%2\"\n\nALL RECORDS FOR THIS %3 WILL BE "
                                        "DELETED PERMANENTLY! ")
                             .arg(Lower().Paddock, pdk, Lower().Paddock.toUpper()) +
                         AnimalsSentence() + QStringLiteral("\n\n") + QStringLiteral("Do you wish to proceed?");
    if (Ask(text) != VekMessage::mrYes)
        return;
    // Taken before the deletion, because the refilled tree no longer holds the item.
    const int oldIndex = ItemIndex(FTree->currentItem());
    try {
        Global::BeginBusyCursor();
        const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
        // The form's live row is closed first, so it is not open on a record that is being
        // deleted. With the edit flag off, the ShowSelection that follows has nothing to post.
        FPdk.reset();
        FEditing = false;
        if (SelectedFarmID() == PdkRegister::AgistmentFarmID)
            LSAgistmentSANJobs::DeleteAgistmentPaddockSANJobs(pdkID);
        if (!RecDelete::DeleteFromConfig(RecDelete::ckPaddock, pdkID, QString(), QString(), 0, farm, pdk))
            return;
        ListRefresh::MarkAllListsChanged();
        FDeleted = true;
        FillTree();
        SelectNeighbour(oldIndex);
    } catch (...) {
        Errors::ShowErrorTrapDataSet(std::current_exception(), nullptr,
                                     QStringLiteral("TPdkStatsForm.DeletePdkClick()"));
    }
}

void TPdkStatsForm::SelectNeighbour(int OldIndex)
{
    const QList<QTreeWidgetItem *> items = Items();
    if (items.isEmpty()) {
        ShowEmpty();
        UpdateToolsMenu();
        return;
    }
    // Chooses what now stands in the old place. In North, P1, P2, South, P3, deleting P2 at index
    // 2 leaves South there; a farm moves the choice up by one, to P1. Deleting P1 instead leaves
    // P2 at index 1, which is taken. The clamp covers a deleted last item and an old index of -1.
    int index = std::clamp(OldIndex, 0, int(items.size()) - 1);
    if (!items[index]->parent())
        index = std::clamp(index - 1, 0, int(items.size()) - 1);
    QTreeWidgetItem *item = items[index];
    if (item->parent())
        item->parent()->setExpanded(true);
    else
        item->setExpanded(true);
    FTree->setCurrentItem(item);
    // Shows the item even when it was already current, a case in which the tree sends no change
    // signal.
    ShowSelection();
}

// AskFirst is false when the recalculation of areas has already asked, so the user confirms once.
void TPdkStatsForm::RebuildStatsClick(bool AskFirst)
{
    if (Sedrowick() || !PostPaddock())
        return;
    if (AskFirst && Ask(QStringLiteral("Do you wish to rebuild ALL Paddock Summary Statistics values now?") +
                        QStringLiteral("\n\n") + QStringLiteral("Do you wish to proceed?")) != VekMessage::mrYes)
        return;
    {
        // The block ends the busy cursor before the pages are shown and the closing message waits
        // for the user.
        Global::BeginBusyCursor();
        const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
        for (const QTreeWidgetItem *item : Items())
            if (item->parent())
                PdkRegister::RebuildPerennialStats(item->data(0, PdkIDRole).toInt());
    }
    ShowSelection();
    VekMessage::ShowMessageBox(Caption, QStringLiteral("Confirmation"), QStringLiteral("Process Complete"),
                               VekMessage::mkNote, VekMessage::taCenter);
}

void TPdkStatsForm::RecalcPerennialAreasClick()
{
    if (Sedrowick() || !PostPaddock())
        return;
    if (Ask(QStringLiteral("Do you wish to recalculate ALL Perennial Areas now?") + QStringLiteral("\n\n") +
            QStringLiteral("Do you wish to proceed?")) != VekMessage::mrYes)
        return;
    try {
        Global::BeginBusyCursor();
        const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
        PdkRegister::RecalcAllPerennialAreas();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TPdkStatsForm.RecalcAllPerennialAreas()"));
        return;
    }
    // The statistics are derived from the areas, so they are rebuilt as well. After an error the
    // method returns earlier and does not report completion.
    RebuildStatsClick(false);
}

// ---------------------------------------------------------------------------------------------------------------
// Closing

void TPdkStatsForm::CloseScreen()
{
    // Can be reached twice: from the close event and from ShowFarmsAndPaddocksList once the modal
    // loop ends. The second route is needed because Escape rejects a QDialog without a close
    // event; the flag makes the work happen once.
    if (FClosed)
        return;
    FClosed = true;
    PostPaddock();
    // The diary is rebuilt only after a deletion, and only if start-up has registered a function
    // for it.
    if (const auto &rebuild = Registry::Entry<TPdkStatsServices>().DiaryRebuild; FDeleted && rebuild)
        rebuild();
}

void TPdkStatsForm::closeEvent(QCloseEvent *Event)
{
    CloseScreen();
    QDialog::closeEvent(Event);
}

namespace PdkStatsScreen {

bool ShowFarmsAndPaddocksList(int PdkID)
{
    // Building the form queries the whole tree, so it runs under the busy cursor. The guard ends
    // the cursor if the constructor throws; otherwise it is dismissed and the cursor ended by
    // hand, before the dialog starts waiting for the user.
    Global::BeginBusyCursor();
    auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    TPdkStatsForm form(PdkID, TPdkStatsRights::Current());
    busy.dismiss();
    Global::EndBusyCursor();
    KeyForms::ShowModal(&form);
    // Posts pending changes before the result is read, when the dialog was left without a close
    // event.
    form.CloseScreen();
    Global::RefreshActiveForm(false);
    // True when farms, paddocks or plantings were added, changed or deleted through the commands
    // that set these flags, so the caller knows to read its lists again.
    return form.Changed() || form.Deleted();
}

void Register()
{
    // Installs the dialog behind a hook, so code elsewhere can open it without depending on this
    // form. It has to run before the hook is first used.
    Registry::Entry<PaddockServices::TShowFarmsAndPaddocksListHook>() = [](int PdkID) {
        return ShowFarmsAndPaddocksList(PdkID);
    };
}

} // namespace PdkStatsScreen
