/*
 * Edits the stock classes of one livestock type at a time on an in-memory copy of PB_StockClasses.
 * The constructor loads all types into memSC, and a filter on cbType decides which rows the grid
 * shows. Inserts, edits, colours and deletions stay in memSC and FDeleted until OK, when
 * SaveChanges writes them to the database in one transaction. FLoading switches the dataset
 * handlers off while the form itself changes rows. A StockClassID of -1 marks a row that the
 * database does not hold yet.
 */
#include "vek/pasture/forms/PBStockClasses.h"

#include "lib/ovglob/GlobalTools.h"
#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/livestock/LSPageSupport.h"
#include "vek/pasture/PBGlobals.h"
#include "vek/pasture/forms/PBDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Pasture Budgeting Stock Classes");
constexpr TColor kYellow = 0x0000FFFF; // red 255, green 255, blue 0

TField *F(TDataSet &DataSet, const char *Name)
{
    return DataSet.FieldByName(QLatin1String(Name));
}

} // namespace

TfmPBStockClasses::TfmPBStockClasses(QWidget *Parent) : T_KeyDlgForm(Parent)
{
    setObjectName(QStringLiteral("fmPBStockClasses"));
    setWindowTitle(kCaption);
    auto *main = new QVBoxLayout;
    main->setContentsMargins(6, 6, 6, 40);
    auto *top = new QHBoxLayout;
    auto *typeLabel = new QLabel(QStringLiteral("Livestock &Type"), this);
    top->addWidget(typeLabel);
    cbType = new QComboBox(this);
    cbType->setObjectName(QStringLiteral("cbType"));
    // Its shortcut letter underlined, not shown as "&": Alt+T reaches the list.
    typeLabel->setBuddy(cbType);
    top->addWidget(cbType, 1);
    main->addLayout(top);
    grdSC = new TDBGrid(this);
    grdSC->setObjectName(QStringLiteral("grdSC"));
    grdSC->SetOptions(dgEditing | dgTitles | dgIndicator | dgColLines | dgRowLines);
    main->addWidget(grdSC, 1);
    auto *nav = new QHBoxLayout;
    btnInsert = new QPushButton(QStringLiteral("Insert"), this);
    btnInsert->setObjectName(QStringLiteral("btnInsert"));
    btnDelete = new QPushButton(QStringLiteral("Delete"), this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    nav->addWidget(btnInsert);
    nav->addWidget(btnDelete);
    nav->addStretch(1);
    main->addLayout(nav);
    setLayout(main);
    btHelp()->hide();
    resize(340, 380);

    memSC.SetName(QStringLiteral("memSC"));
    memSC.FieldDefs().Add(QStringLiteral("StockClass"), ftString, 20);
    memSC.FieldDefs().Add(QStringLiteral("Color"), ftInteger);
    memSC.FieldDefs().Add(QStringLiteral("LivestockType"), ftInteger);
    memSC.FieldDefs().Add(QStringLiteral("StockClassID"), ftInteger);
    memSC.FieldDefs().Add(QStringLiteral("UserDefined"), ftBoolean);
    memSC.CreateTable();
    F(memSC, "StockClass")->SetDisplayLabel(QStringLiteral("Stock~Class"));
    F(memSC, "StockClass")->SetDisplayWidth(20);
    F(memSC, "Color")->SetDisplayLabel(QStringLiteral("Highlight~Color"));
    F(memSC, "Color")->SetDisplayWidth(10);
    // The cell shows no number, since its value appears as the cell's background through
    // OnCalcCellColors.
    F(memSC, "Color")->OnGetText = [](TField *, QString &Text, bool) { Text.clear(); };
    for (const char *hidden : {"LivestockType", "StockClassID", "UserDefined"})
        F(memSC, hidden)->SetVisible(false);

    // The types, the first selected.
    for (const auto &type : LSPageSupport::FillLivestockTypeList())
        cbType->addItem(type.Text, type.ID);

    // With no type selected SelectedType gives -1 and no row passes, so the grid is empty.
    memSC.OnFilterRecord = [this](TDataSet *DataSet, bool &Accept) {
        const int type = SelectedType();
        Accept = type >= 0 && F(*DataSet, "LivestockType")->AsInteger() == type;
    };
    memSC.BeforeInsert = [this](TDataSet *) {
        if (FLoading)
            return;
        // A new row takes its type from the list, so none can be started without a selection.
        // Abort raises EAbort, which stops the insert and is caught by InsertClass.
        if (SelectedType() < 0) {
            VekMessage::ShowMessageBox(kCaption, QStringLiteral("Problem"),
                                       QStringLiteral("Please select a Livestock Type first"), 2, 1);
            Abort();
        }
    };
    memSC.OnNewRecord = [this](TDataSet *DataSet) {
        // The flags belong to the fields, not to the row, so they may still be set from a program
        // row visited before. They are lifted even while loading, before values are assigned.
        F(*DataSet, "StockClass")->SetReadOnly(false);
        F(*DataSet, "LivestockType")->SetReadOnly(false);
        if (FLoading)
            return;
        F(*DataSet, "LivestockType")->SetAsInteger(SelectedType());
        F(*DataSet, "StockClassID")->SetAsInteger(-1);
        F(*DataSet, "Color")->SetAsInteger(kYellow);
        F(*DataSet, "UserDefined")->SetAsBoolean(true);
        F(*DataSet, "StockClass")->SetReadOnly(false);
    };
    memSC.BeforePost = [this](TDataSet *DataSet) {
        if (FLoading)
            return;
        // An empty or blank name stops the post without a message.
        const QString name = F(*DataSet, "StockClass")->AsString().trimmed();
        if (name.isEmpty())
            Abort();
        // The name is compared only while its row is being inserted; an edited row's own name is
        // already in FNames. With "Ewes" in the list, a new " ewes " is refused, as spaces at the
        // ends and case do not count.
        if (F(*DataSet, "StockClassID")->AsInteger() == -1 && DataSet->State() == dsInsert &&
            FNames.contains(name, Qt::CaseInsensitive)) {
            VekMessage::ShowMessageBox(kCaption, QStringLiteral("Problem"), QStringLiteral("Stock Class already exists"),
                                       2, 1);
            Abort();
        }
    };
    memSC.AfterPost = [this](TDataSet *) {
        if (FLoading)
            return;
        // A new or changed name can move the row, so the order is restored and the list for the
        // duplicate check rebuilt after each post by the user.
        Resort();
        FillNames();
    };
    memSC.AfterScroll = [this](TDataSet *) {
        if (!FLoading)
            ApplyRowAccess();
    };

    // During the load the handlers must stay out of the way: OnNewRecord would overwrite nothing
    // useful but set defaults, BeforeInsert would ask for a type and AfterPost would sort after
    // every row.
    FLoading = true;
    {
        const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT * FROM PB_StockClasses ORDER BY LivestockType, StockClass"), dbUtil::ooReRaise);
        for (q->First(); !q->Eof(); q->Next()) {
            memSC.Append();
            for (const char *name : {"StockClass", "Color", "LivestockType", "StockClassID"})
                F(memSC, name)->SetValue(F(*q, name)->Value());
            // The database keeps the flag as a number and memSC as a boolean, so any value other
            // than 0 becomes true.
            F(memSC, "UserDefined")->SetAsBoolean(F(*q, "UserDefined")->AsInteger() != 0);
            memSC.Post();
        }
    }
    FLoading = false;
    // Index and filter are set only after the load, so the rows are sorted once and the filter is
    // not in force while they are appended.
    memSC.SetIndexFieldNames(QStringLiteral("LivestockType;StockClass"), true);
    memSC.SetFiltered(true);
    FSource = std::make_unique<TDataSource>(&memSC);
    grdSC->SetDataSource(FSource.get());
    if (ovGlobal)
        grdSC->TitleAttributes.Brush = ovColors::ToQColor(ovGlobal->DBGridStyle.Title.Color);
    grdSC->OnCalcCellColors = [this](TDBGrid *Grid, TField *Field, int, bool, TCellAttributes &Attributes) {
        const int row = Grid->CellRow();
        // Values are read by the row being painted, not from the current record, because the grid
        // paints rows on which the dataset does not stand.
        const int id = memSC.ValueAt(row, F(memSC, "StockClassID")).toInt();
        const bool user = memSC.ValueAt(row, F(memSC, "UserDefined")).toBool();
        if (Field->FieldName() == QLatin1String("Color")) {
            // The mask keeps the lower three bytes, the blue, green and red parts: 0x0200FFFF
            // becomes 0x0000FFFF, which is yellow.
            Attributes.Brush = ovColors::ToQColor(memSC.ValueAt(row, Field).toInt() & 0x00FFFFFF);
            return;
        }
        // Marks the rows whose name ApplyRowAccess locks. The colour cell has returned already and
        // keeps its own colour, as it can be changed on these rows too.
        if (id > 0 && !user)
            Attributes.Brush = ovGlobal ? ovColors::ToQColor(ovGlobal->DBGridStyle.ReadOnly.Color) : QColor(0xE0E0E0);
    };
    grdSC->SetCellDialog(QStringLiteral("Color"), [this](TDBGrid *, TField *) { ChooseColour(); }, true);

    connect(cbType, &QComboBox::currentIndexChanged, this, [this](int Index) { SelectType(Index); });
    connect(btnInsert, &QPushButton::clicked, this, [this] { InsertClass(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteClass(); });
    // The connection from the OK button to this form is removed first, so the dialog closes
    // through the handler below and stays open when saving fails.
    disconnect(btOK(), nullptr, this, nullptr);
    connect(btOK(), &QPushButton::clicked, this, [this] {
        if (SaveChanges())
            done(1);
    });
    if (cbType->count() > 0)
        cbType->setCurrentIndex(0);
    // Called directly because adding the first type already made index 0 current, so setting it
    // again emits no signal, and the filter, FNames and the row access still need their first run.
    SelectType(cbType->currentIndex());
}

TfmPBStockClasses::~TfmPBStockClasses()
{
    // The grid is a child widget and outlives the members memSC and FSource, so it has to let go
    // of them before they are destroyed.
    grdSC->SetDataSource(nullptr);
}

// Returns -1 when nothing is selected; the filter and BeforeInsert both rely on that value.
int TfmPBStockClasses::SelectedType() const
{
    return cbType->currentIndex() < 0 ? -1 : cbType->currentData().toInt();
}

void TfmPBStockClasses::SelectType(int)
{
    try {
        // An unfinished row is posted before the type changes, while FNames still holds the names
        // of the type it belongs to. If BeforePost refuses it, the row or the edit is dropped.
        Global::PostIfEditing(&memSC);
    } catch (const EAbort &) {
        memSC.Cancel();
    }
    // The filter depends on cbType, which the dataset does not watch, so it is switched off and on
    // to test the rows again. FillNames has to follow, as it reads the rows that are then visible.
    memSC.SetFiltered(false);
    memSC.SetFiltered(true);
    memSC.First();
    FillNames();
    ApplyRowAccess();
}

void TfmPBStockClasses::FillNames()
{
    // The visible rows are the selected type's.
    FNames.clear();
    for (int row = 0; row < memSC.RecordCount(); ++row)
        FNames << memSC.ValueAt(row, F(memSC, "StockClass")).toString().trimmed();
    FNames.sort(Qt::CaseInsensitive);
}

void TfmPBStockClasses::ApplyRowAccess()
{
    if (memSC.State() == dsInsert || memSC.IsEmpty()) {
        F(memSC, "StockClass")->SetReadOnly(false);
        return;
    }
    // A row with ID 7 that is not user-defined has its name and type locked, while a new row with
    // -1 stays open. The colour is left out, because it may be changed on all rows.
    const bool program = F(memSC, "StockClassID")->AsInteger() >= 1 && !F(memSC, "UserDefined")->AsBoolean();
    F(memSC, "StockClass")->SetReadOnly(program);
    F(memSC, "LivestockType")->SetReadOnly(program);
}

void TfmPBStockClasses::Resort()
{
    memSC.SortByIndex();
}

void TfmPBStockClasses::InsertClass()
{
    try {
        // Posting first keeps a row the user was still typing. If it is refused, for instance for
        // an empty name, the handler below cancels that row and no new one is begun.
        Global::PostIfEditing(&memSC);
        memSC.Append();
        grdSC->setFocus();
    } catch (const EAbort &) {
        if (memSC.State() == dsInsert || memSC.State() == dsEdit)
            memSC.Cancel();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmPBStockClasses.InsertClass"));
    }
}

void TfmPBStockClasses::DeleteClass()
{
    try {
        // A row still being inserted is in neither the table nor the database, so cancelling it is
        // all that is needed.
        if (memSC.State() == dsInsert) {
            memSC.Cancel();
            return;
        }
        // Program rows and rows without an ID of 1 or more stay as they are.
        if (memSC.IsEmpty() || !F(memSC, "UserDefined")->AsBoolean() || F(memSC, "StockClassID")->AsInteger() < 1)
            return;
        // The ID is noted before the row goes, because SaveChanges needs it to delete the class
        // from the database. Leaving the dialog by Cancel therefore keeps the class.
        FDeleted << F(memSC, "StockClassID")->AsInteger();
        memSC.Delete();
        FillNames();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmPBStockClasses.DeleteClass"));
    }
}

void TfmPBStockClasses::ChooseColour()
{
    try {
        if (memSC.IsEmpty() && memSC.State() != dsInsert)
            return;
        TColor colour = F(memSC, "Color")->AsInteger();
        if (!ColorPick::ShowColourSelector(colour))
            return;
        // An insert or edit under way is continued; starting an edit is needed only from browsing.
        if (memSC.State() == dsBrowse)
            memSC.Edit();
        F(memSC, "Color")->SetAsInteger(colour);
        // Posted at once, through the same checks as a typed change. If a new row has no name yet,
        // BeforePost aborts, the exception is swallowed below and the row stays open with its new
        // colour.
        memSC.Post();
    } catch (const EAbort &) {
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmPBStockClasses.ChooseColour"));
    }
}

// Returns true only when everything was written. A row that BeforePost refuses gives false before
// anything is written, and the dialog stays open on it.
bool TfmPBStockClasses::SaveChanges()
{
    try {
        Global::PostIfEditing(&memSC);
    } catch (const EAbort &) {
        return false;
    }
    Global::BeginBusyCursor();
    // The loop must see the rows of all types; with the filter on, only those of the selected type
    // would be saved. It stays off until the catch block has done its work, since that block looks
    // up rows by ID.
    memSC.SetFiltered(false);
    memSC.DisableControls();
    // Rows given an ID here get -1 back when the writing fails, so the next OK inserts them once.
    QList<int> inserted;
    bool saved = false;
    try {
        // Inserts, updates and deletions share one transaction. Every row left in memSC is
        // written, whether or not it was changed.
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
            for (memSC.First(); !memSC.Eof(); memSC.Next()) {
                const int id = F(memSC, "StockClassID")->AsInteger();
                const int type = F(memSC, "LivestockType")->AsInteger();
                const int colour = F(memSC, "Color")->AsInteger();
                const QString name = F(memSC, "StockClass")->AsString();
                if (id == -1) {
                    const int newID = Formulae::GetNextPrimaryID();
                    PB_Globals::WriteBound(
                        QStringLiteral("INSERT INTO PB_StockClasses (ClientID,LivestockType,StockClassID,StockClass,"
                                       "Color,UserDefined) VALUES (%1,%2,%3,:StockClass,%4,1)")
                            .arg(AppContext::CurrentClientID)
                            .arg(type)
                            .arg(newID)
                            .arg(colour),
                        {{QStringLiteral("StockClass"), name}});
                    memSC.Edit();
                    F(memSC, "StockClassID")->SetAsInteger(newID);
                    // With FLoading set, the post skips the duplicate check and the sorting in
                    // AfterPost, which could move rows under the running loop.
                    FLoading = true;
                    memSC.Post();
                    FLoading = false;
                    inserted << newID;
                } else if (F(memSC, "UserDefined")->AsBoolean()) {
                    PB_Globals::WriteBound(QStringLiteral("UPDATE PB_StockClasses SET LivestockType = %1, StockClass = "
                                                          ":StockClass, Color = %2 WHERE (StockClassID = %3)")
                                               .arg(type)
                                               .arg(colour)
                                               .arg(id),
                                           {{QStringLiteral("StockClass"), name}});
                } else {
                    // Classes that are not user-defined have just their colour updated, matching
                    // the fields that ApplyRowAccess leaves open.
                    PB_Globals::Write(QStringLiteral("UPDATE PB_StockClasses SET Color = %1 WHERE (StockClassID = %2)")
                                          .arg(colour)
                                          .arg(id));
                }
            }
            for (int id : FDeleted)
                PB_Globals::DeleteStockClass(id);
        });
        // Reached only once RunInTransaction has returned without an exception.
        saved = true;
    } catch (...) {
        // If two new rows were given 501 and 502 and a later write failed, both go back to -1;
        // otherwise the next attempt would update rows the database does not hold. FLoading is set
        // again here because the exception may have come before or after its use in the loop.
        FLoading = true;
        for (int id : inserted)
            if (memSC.Locate(QStringLiteral("StockClassID"), id)) {
                memSC.Edit();
                F(memSC, "StockClassID")->SetAsInteger(-1);
                memSC.Post();
            }
        FLoading = false;
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmPBStockClasses.SaveChanges"));
    }
    // Runs after success and failure alike, so the grid shows the selected type again in both
    // cases.
    memSC.SetFiltered(true);
    memSC.EnableControls();
    Global::EndBusyCursor();
    return saved;
}

namespace PB_StockClasses {

bool ShowStockClassEditor()
{
    TfmPBStockClasses form(QApplication::activeWindow());
    // The OK handler ends the dialog with 1 only after a successful save, so true means that the
    // database was written.
    return KeyForms::ShowModal(&form) == 1;
}

} // namespace PB_StockClasses
