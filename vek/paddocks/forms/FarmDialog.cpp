/*
 * Edits one row of the Farms table in a modal dialog. Load finds the row or appends a blank one
 * and leaves it in edit or insert state while the user types, so that state lasts as long as the
 * form. Typed values reach the fields only in Save, which btOKClick calls once the name has passed
 * its checks. Save posts the farm and, in New Zealand, the three number grids within one
 * transaction. The grids carry each number's stored ID as item data, which lets GridNumbers give
 * Save the same identities Load put in.
 */
#include "vek/paddocks/forms/FarmDialog.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/TextRules.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/Country.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/paddocks/PdkRegister.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>

using FarmNumbers::TKind;

namespace {

const QString FarmsTable = QStringLiteral("Farms");

QString FarmWord()
{
    return Global::FarmPaddockTermsCapitalised().Farm;
}

void Note(const QString &Text)
{
    VekMessage::ShowMessageBox(QStringLiteral("Farms"), QStringLiteral("Please Note"), Text, VekMessage::mkNote,
                               VekMessage::taCenter);
}

TField *Field(TovQuery *Farms, const char *Name)
{
    return Farms->FieldByName(QLatin1String(Name));
}

// Blank input is stored as null instead of an empty string, and other text is trimmed. The farm's
// name does not go through here, because btOKClick has already trimmed it and refused an empty
// one.
void SetText(TField *Field, const QString &Text)
{
    if (Text.trimmed().isEmpty())
        Field->Clear();
    else
        Field->SetAsString(Text.trimmed());
}

} // namespace

TNewFarmForm::TNewFarmForm(const QString &FarmName, QWidget *Parent) : T_KeyDlgForm(Parent), FGivenName(FarmName)
{
    setObjectName(QStringLiteral("NewFarmForm"));
    setWindowTitle(QStringLiteral("Farms"));
    SetHelpContext(FarmDialog::HelpContextFarm);
    const TCountry *country = Country::CountryObject();
    FNewZealand = country && country->IsCountry(1);

    FName = new QLineEdit(this);
    FName->setObjectName(QStringLiteral("edName"));
    TextRules::LimitChars(FName, PdkRegister::FarmNameLength);
    TextRules::RefuseNameChars(FName, PdkRegister::ForbiddenNameChars);
    auto *nameLabel = new QLabel(QStringLiteral("Farm &Name"), this);
    nameLabel->setBuddy(FName);
    FTown = new QLineEdit(this);
    FTown->setObjectName(QStringLiteral("edTown"));
    FTown->setMaxLength(50);
    auto *townLabel = new QLabel(QStringLiteral("Nearest &Town"), this);
    townLabel->setBuddy(FTown);

    FPages = new QStackedWidget(this);
    auto *defaultPage = new QWidget(FPages);
    auto *nzPage = new QWidget(FPages);
    FPages->addWidget(defaultPage);
    FPages->addWidget(nzPage);
    // The default page is built in New Zealand too, although it is not shown there: Load fills
    // FCode and FPIC and Save reads FCode whatever the country. The New Zealand controls stay null
    // elsewhere, so code using them must test FNewZealand or the pointer first.
    BuildDefaultPage(defaultPage);
    if (FNewZealand)
        BuildNewZealandPage(nzPage);

    if (FNewZealand) {
        FPages->setCurrentWidget(nzPage);
        resize(670, 366 + 40);
        nameLabel->setGeometry(196 - 120, 10, 110, 22);
        FName->setGeometry(262, 10, 180, 22);
        townLabel->setGeometry(196 - 120, 38, 110, 22);
        FTown->setGeometry(262, 38, 180, 22);
        FPages->setGeometry(0, 66, 670, 300);
    } else {
        FPages->setCurrentWidget(defaultPage);
        const bool quvo = CompanySettings::IsQuvo();
        const int shift = quvo ? 72 : 0;
        // The height starts from the case where one of the two optional rows shows and moves by
        // one 28 pixel row either way. Without the ADG grid that gives 196 for one row, 224 for
        // both and 168 for none; with both, the page gets 224 - 66 = 158 and the window 264.
        int height = quvo ? 308 : 196;
        const bool showPIC = country && country->IsCountry(0) && Version::Flags().UseLivestock;
        const bool showCode = ConfigFiler::GetConfigBoolean(4, QStringLiteral("ShowCACode"), false);
        // Hiding a box does not drop its value: Load still fills it and Save writes the same text
        // back, so a stored code or number survives an edit made while its box is hidden.
        FPICLabel->setVisible(showPIC);
        FPIC->setVisible(showPIC);
        FCodeLabel->setVisible(showCode);
        FCode->setVisible(showCode);
        if (showPIC && showCode)
            height += 28;
        else if (!showPIC && !showCode)
            height -= 28;
        nameLabel->setGeometry(12 + shift, 10, 110, 22);
        FName->setGeometry(130 + shift, 10, 180, 22);
        townLabel->setGeometry(12 + shift, 38, 110, 22);
        FTown->setGeometry(130 + shift, 38, 180, 22);
        FCodeLabel->setGeometry(12 + shift, 0, 110, 22);
        FCode->setGeometry(130 + shift, 0, 120, 22);
        // "P.I.C." takes the farm code's place when the code is hidden.
        const int picTop = showCode ? 28 : 0;
        FPICLabel->setGeometry(12 + shift, picTop, 110, 22);
        FPIC->setGeometry(130 + shift, picTop, 180, 22);
        FADG->setVisible(quvo);
        FPages->setGeometry(0, 66, quvo ? 618 : 396, height - 66);
        resize(quvo ? 618 : 396, height + 40);
    }

    // Runs after the pages are built because it writes straight into their controls.
    Load();
    // Removes every handler already connected to the button's click, so that OK can close the
    // dialog only through btOKClick, after the checks and a successful Save.
    disconnect(btOK(), &QPushButton::clicked, nullptr, nullptr);
    connect(btOK(), &QPushButton::clicked, this, [this] { btOKClick(); });
    FName->setFocus();
}

TNewFarmForm::~TNewFarmForm()
{
    // Load leaves the row in edit or insert state, so closing without OK has to cancel it here.
    // After a successful Post the state is neither of these and nothing is cancelled.
    if (FFarms && (FFarms->State() == dsEdit || FFarms->State() == dsInsert))
        FFarms->Cancel();
}

void TNewFarmForm::BuildDefaultPage(QWidget *Page)
{
    FCodeLabel = new QLabel(QStringLiteral("Farm Cod&e"), Page);
    FCode = new QLineEdit(Page);
    FCode->setObjectName(QStringLiteral("edCode"));
    FCode->setMaxLength(20);
    FCodeLabel->setBuddy(FCode);
    FPICLabel = new QLabel(QStringLiteral("P.I.C."), Page);
    FPIC = new QLineEdit(Page);
    FPIC->setObjectName(QStringLiteral("edPIC"));
    FPIC->setMaxLength(50);
    // Nothing is loaded into or stored from this grid: it is shown read-only so nothing typed is lost.
    auto *adgLabel = new QLabel(QStringLiteral("Default Paddock ADG and Carrying Capacity Values in DSE"), Page);
    adgLabel->setGeometry(12, 60, 400, 18);
    FADG = new QTableWidget(3, 13, Page);
    FADG->setObjectName(QStringLiteral("grdADG"));
    FADG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FADG->setGeometry(12, 80, 590, 120);
    adgLabel->setVisible(CompanySettings::IsQuvo());
}

void TNewFarmForm::BuildNewZealandPage(QWidget *Page)
{
    const auto edit = [Page](const char *Name, const QString &Caption, int Top, int MaxLength) {
        auto *label = new QLabel(Caption, Page);
        label->setGeometry(12, Top, 160, 22);
        auto *e = new QLineEdit(Page);
        e->setObjectName(QLatin1String(Name));
        e->setGeometry(180, Top, 160, 22);
        e->setMaxLength(MaxLength);
        return e;
    };
    FBusinessUnit = edit("edBusinessUnit", QStringLiteral("Business Unit Number"), 0, 20);
    FBusinessUnit->setReadOnly(true);
    FAgribase = edit("edAgribase", QStringLiteral("Agribase No."), 28, 50);
    FNZLivestock = edit("edNZLivestock", QStringLiteral("National Livestock No."), 56, 50);
    FDairy = new QCheckBox(QStringLiteral("Is A Dairy Farm? "), Page);
    FDairy->setObjectName(QStringLiteral("cbDairy"));
    FDairy->setGeometry(12, 84, 200, 22);

    FSpecies = FarmNumbers::LivestockTypes();
    const QStringList captions[3] = {{QStringLiteral("Supply Numbers")},
                                     {QStringLiteral("LIC Numbers")},
                                     {QStringLiteral("AHB #'s"), QStringLiteral("Species")}};
    // The index doubles as the TKind value, so the captions must stay in the order of that enum.
    // Grids start at 12, 228 and 444; the last one ends at 650, inside the 670 wide page, and its
    // buttons end at 444 + 140 + 64 = 648.
    for (int kind = 0; kind < 3; ++kind) {
        const int left = 12 + kind * 216;
        auto *grid = new QTableWidget(0, int(captions[kind].size()), Page);
        grid->setObjectName(QStringLiteral("grdNumbers%1").arg(kind));
        grid->setHorizontalHeaderLabels(captions[kind]);
        grid->horizontalHeader()->setStretchLastSection(true);
        grid->setGeometry(left, 114, 206, 130);
        FGrids[kind] = grid;
        const auto button = [&](const QString &Caption, int Offset) {
            auto *b = new QPushButton(Caption, Page);
            b->setGeometry(left + Offset, 250, 64, 24);
            return b;
        };
        FAdd[kind] = button(QStringLiteral("&Add..."), 0);
        FEdit[kind] = button(QStringLiteral("&Edit..."), 70);
        FDelete[kind] = button(QStringLiteral("&Delete..."), 140);
        // Copied into a constant of its own so that each click handler captures its kind by value;
        // the loop variable is gone by the time a button is clicked.
        const TKind k = TKind(kind);
        connect(FAdd[kind], &QPushButton::clicked, this, [this, k] { AddNumber(k); });
        connect(FEdit[kind], &QPushButton::clicked, this, [this, k] { EditNumber(k); });
        connect(FDelete[kind], &QPushButton::clicked, this, [this, k] { DeleteNumber(k); });
    }
}

void TNewFarmForm::Load()
{
    FFarms = dbUtil::OpenQuery(QStringLiteral("SELECT * FROM Farms"), dbUtil::ooLive | dbUtil::ooReRaise);
    // A blank name means a new farm and skips the search. Otherwise the trimmed name is located
    // ignoring case, which also moves the query to the row that is edited below.
    FNew = FGivenName.trimmed().isEmpty() ||
           !FFarms->Locate(QStringLiteral("Farm"), FGivenName.trimmed(), TLocateOptions{loCaseInsensitive});
    if (FNew) {
        FFarms->Append();
    } else {
        // The log is told before Edit, while the row still holds its stored values.
        // GetEditOrDelete may give null, in which case the edit goes ahead without it.
        if (TEditOrDelete *log = EditOrDelete::GetEditOrDelete())
            log->BeforeEdit(FFarms.get(), FarmsTable);
        FFarms->Edit();
    }
    FName->setText(Field(FFarms.get(), "Farm")->AsString());
    FTown->setText(Field(FFarms.get(), "NearestTown")->AsString());
    QString code = Field(FFarms.get(), "Farmcode")->AsString();
    // With this setting the code comes from the client's information and not from the farm row.
    // The box is therefore read-only and Save leaves Farmcode alone.
    if (CompanySettings::IsPemberlo())
        Global::ReadCurrentClientInfo(13, code);
    FCode->setText(code);
    FCode->setReadOnly(CompanySettings::IsPemberlo());
    FPIC->setText(Field(FFarms.get(), "NationalLivestockNumber")->AsString());
    if (!FNewZealand)
        return;
    // Only displays the code. What Save writes to Farmcode is the text of FCode, which was given
    // the same value above.
    FBusinessUnit->setText(code);
    FAgribase->setText(Field(FFarms.get(), "AgribaseNumber")->AsString());
    FNZLivestock->setText(Field(FFarms.get(), "NationalLivestockNumber")->AsString());
    FDairy->setChecked(Field(FFarms.get(), "IsDairyFarm")->AsBoolean());
    // A new farm has no FarmID until Save, so there are no stored numbers to look up and the grids
    // start empty.
    if (!FNew && !Field(FFarms.get(), "FarmID")->IsNull())
        for (int kind = 0; kind < 3; ++kind)
            for (const FarmNumbers::TNumber &n :
                 FarmNumbers::Load(TKind(kind), Field(FFarms.get(), "FarmID")->AsInteger()))
                AppendNumberRow(TKind(kind), n);
    UpdateNumberButtons();
}

QString TNewFarmForm::FarmName() const
{
    return FName->text().trimmed();
}

void TNewFarmForm::AppendNumberRow(TKind Kind, const FarmNumbers::TNumber &Number)
{
    QTableWidget *grid = FGrids[Kind];
    const int row = grid->rowCount();
    grid->insertRow(row);
    auto *item = new QTableWidgetItem(Number.Number);
    // The stored ID travels with the cell, so editing the text keeps the number's identity.
    item->setData(Qt::UserRole, Number.ID);
    grid->setItem(row, 0, item);
    if (Kind == FarmNumbers::nkHealthBoard) {
        auto *species = new QComboBox(grid);
        for (const auto &[id, name] : FSpecies)
            species->addItem(name, id);
        // Adding the first item to a combo box selects it, so the index has to be set even when
        // nothing matches: findData then gives -1 and the box stays blank instead of showing the
        // first species.
        species->setCurrentIndex(species->findData(Number.LivestockTypeID));
        grid->setCellWidget(row, 1, species);
    }
    grid->setCurrentCell(row, 0);
}

// Reads the grid in row order, including rows left blank; Save decides which of them to drop. A
// missing cell gives ID 0 and an empty number.
QList<FarmNumbers::TNumber> TNewFarmForm::GridNumbers(TKind Kind) const
{
    QList<FarmNumbers::TNumber> numbers;
    const QTableWidget *grid = FGrids[Kind];
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QTableWidgetItem *item = grid->item(row, 0);
        FarmNumbers::TNumber n;
        n.ID = item ? item->data(Qt::UserRole).toInt() : 0;
        n.Number = item ? item->text().trimmed() : QString();
        // Only the health board grid has a combo box in column 1. For the other kinds cellWidget
        // gives null and LivestockTypeID keeps its default. A box with no species chosen yields 0.
        if (const auto *species = qobject_cast<const QComboBox *>(grid->cellWidget(row, 1)))
            n.LivestockTypeID = species->currentData().toInt();
        numbers << n;
    }
    return numbers;
}

// Edit and Delete need a row to work on, so this must follow each change in the number of rows.
// The grids are null outside New Zealand.
void TNewFarmForm::UpdateNumberButtons()
{
    for (int kind = 0; kind < 3; ++kind)
        if (FGrids[kind]) {
            const bool rows = FGrids[kind]->rowCount() > 0;
            FEdit[kind]->setEnabled(rows);
            FDelete[kind]->setEnabled(rows);
        }
}

void TNewFarmForm::AddNumber(TKind Kind)
{
    AppendNumberRow(Kind, {});
    FGrids[Kind]->editItem(FGrids[Kind]->item(FGrids[Kind]->rowCount() - 1, 0));
    UpdateNumberButtons();
}

void TNewFarmForm::EditNumber(TKind Kind)
{
    QTableWidget *grid = FGrids[Kind];
    if (grid->rowCount() == 0)
        return;
    // currentRow is -1 when no cell is current; the first row is then edited, and it exists
    // because an empty grid returned above.
    const int row = std::max(0, grid->currentRow());
    grid->editItem(grid->item(row, 0));
}

void TNewFarmForm::DeleteNumber(TKind Kind)
{
    QTableWidget *grid = FGrids[Kind];
    if (grid->rowCount() == 0)
        return;
    // The stored row goes when the dialog is confirmed, so Cancel keeps it.
    grid->removeRow(std::max(0, grid->currentRow()));
    UpdateNumberButtons();
}

void TNewFarmForm::btOKClick()
{
    const QString name = FarmName();
    if (name.isEmpty()) {
        Note(QStringLiteral("Please specify the %1 before proceeding.").arg(FarmWord()));
        FName->setFocus();
        return;
    }
    const TField *farmID = Field(FFarms.get(), "FarmID");
    // The farm's own ID is handed to the name check so that keeping its present name does not
    // count as a duplicate. A new farm, or a row without an ID, has nothing to exclude.
    const std::optional<int> self = FNew || farmID->IsNull() ? std::nullopt : std::optional<int>(farmID->AsInteger());
    if (PdkRegister::FarmNameTaken(name, self)) {
        Note(QStringLiteral("%1 \"%2\" already exists").arg(FarmWord(), name) + QStringLiteral("\n\n") +
             QStringLiteral("Please specify another %1 before proceeding.").arg(FarmWord()));
        FName->setFocus();
        return;
    }
    // On failure Save has already put the row back in edit or insert state before the exception
    // arrives here, so the dialog stays open with the typed text and OK can be pressed again. An
    // abort ends quietly; other errors are shown.
    try {
        Save(name);
    } catch (const EAbort &) {
        return;
    } catch (...) {
        Errors::ShowErrorTrapDataSet(std::current_exception(), FFarms.get(), QStringLiteral("New %1").arg(FarmWord()));
        return;
    }
    // ShowFarmDialog compares the modal result with this 1.
    done(1);
}

void TNewFarmForm::Save(const QString &Name)
{
    TDatabase *db = dbUtil::MainDatabaseObject();
    // A transaction the caller has already opened is joined, not ended: commit and rollback below
    // happen only when this method started it.
    const bool own = !db->InTransaction();
    if (own)
        db->StartTransaction();
    try {
        TovQuery *farms = FFarms.get();
        // An existing row that lacks an ID is given one too, since the number rows are stored
        // under it. After a failed attempt on a new farm the row is a fresh one, so an ID is drawn
        // again.
        if (FNew || Field(farms, "FarmID")->IsNull())
            Field(farms, "FarmID")->SetAsInteger(PdkRegister::NewFarmID(Name, Version::Flags().UseLivestock));
        if (Field(farms, "ClientID")->IsNull())
            Field(farms, "ClientID")->SetAsInteger(AppContext::CurrentClientID);
        Field(farms, "Farm")->SetAsString(Name);
        SetText(Field(farms, "NearestTown"), FTown->text());
        if (!CompanySettings::IsPemberlo())
            SetText(Field(farms, "Farmcode"), FCode->text());
        if (FNewZealand) {
            SetText(Field(farms, "AgribaseNumber"), FAgribase->text());
            SetText(Field(farms, "NationalLivestockNumber"), FNZLivestock->text());
            Field(farms, "IsDairyFarm")->SetAsBoolean(FDairy->isChecked());
        } else {
            // Both countries keep this identifier in the same column, but from different boxes.
            // The FPIC box is filled in New Zealand as well and must not be stored there, or it
            // would overwrite what was typed in FNZLivestock.
            SetText(Field(farms, "NationalLivestockNumber"), FPIC->text());
        }
        // Called once all fields are set and before Post, so the log sees the row as it is about
        // to be stored.
        if (TEditOrDelete *log = EditOrDelete::GetEditOrDelete())
            log->BeforePost(farms, FarmsTable);
        // Read while the row is still being edited, so the number rows do not depend on where the
        // query stands after Post.
        const int id = Field(farms, "FarmID")->AsInteger();
        farms->Post();
        if (FNewZealand)
            for (int kind = 0; kind < 3; ++kind) {
                QList<FarmNumbers::TNumber> numbers = GridNumbers(TKind(kind));
                // Drops rows that were added and left blank. A stored number whose text was
                // cleared keeps its ID and is still passed on to FarmNumbers::Save.
                numbers.removeIf([](const FarmNumbers::TNumber &n) { return n.ID == 0 && n.Number.isEmpty(); });
                FarmNumbers::Save(TKind(kind), id, numbers);
            }
        if (own)
            db->Commit();
    } catch (...) {
        // The transaction may already have ended when the exception arrives, so its state is
        // checked before rolling back.
        if (own && db->InTransaction())
            db->Rollback();
        // The failure can come before or after Post. Only a row still being edited needs
        // cancelling before it is opened again.
        if (FFarms->State() == dsEdit || FFarms->State() == dsInsert)
            FFarms->Cancel();
        // The row is put back in edit so the user can correct and try again.
        if (FNew)
            FFarms->Append();
        else
            FFarms->Edit();
        throw;
    }
}

namespace FarmDialog {

bool ShowFarmDialog(QString &FarmName)
{
    TNewFarmForm form(FarmName);
    if (KeyForms::ShowModal(&form) != 1)
        return false;
    // Assigned only after OK, so the caller's name is unchanged when the dialog is cancelled.
    FarmName = form.FarmName();
    return true;
}

} // namespace FarmDialog
