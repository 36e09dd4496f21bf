/*
 * Edits an animal's breed composition through a live query on a work table and writes the rows
 * back on OK. The constructor prepares the work table for the animal, opens the query on it and
 * binds the grid through a data source. The row buttons act directly on the query, so their
 * changes stay in the work table until Accept posts, checks and saves them. Cancel closes without
 * calling the save.
 */
#include "vek/traits/forms/BreedingForm.h"

#include "platform/dbcontrols/DBGrid.h"
#include "vek/animals/forms/RegisterFormUtils.h"
#include "vek/base/Errors.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/traits/BreedComposition.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString S(const char *Text)
{
    return QString::fromLatin1(Text);
}

} // namespace

TfmBreeding::TfmBreeding(int AnimalID, QWidget *Parent) : QDialog(Parent), FAnimalID(AnimalID)
{
    setObjectName(S("fmBreeding"));
    setWindowTitle(S("Edit Breeding Information"));
    // Must run before the query is opened: the SELECT has no condition on the animal and relies on
    // the work table having been prepared for this one.
    BreedComposition::PrepareWorkTable(AnimalID);
    qryBreeds = dbUtil::OpenWorkQueryEx(S("SELECT BreedID, Percentage FROM SA_BreedInfo"),
                                        dbUtil::ooLive | dbUtil::ooReRaise);
    qryBreeds->FieldByName(S("BreedID"))->SetDisplayLabel(S("Breed Name"));
    qryBreeds->FieldByName(S("BreedID"))->SetDisplayWidth(30);
    qryBreeds->FieldByName(S("Percentage"))->SetDisplayLabel(S("%"));
    qryBreeds->FieldByName(S("Percentage"))->SetDisplayWidth(10);
    dsBreeds = std::make_unique<TDataSource>(qryBreeds.get());
    grdBreeds = new TDBGrid(this);
    grdBreeds->setObjectName(S("grdBreeds"));
    grdBreeds->SetDataSource(dsBreeds.get());
    // The hidden combo serves as the source from which FillBreeds builds the pick list of the
    // grid.
    cbxBreeds = new QComboBox(this);
    cbxBreeds->hide();
    FillBreeds();

    const auto button = [this](const char *Name, const char *Caption) {
        auto *b = new QPushButton(S(Caption), this);
        b->setObjectName(S(Name));
        // In a QDialog an auto-default button can be pressed by Enter; switching this off keeps
        // Enter in the grid from setting off Insert, Delete or another button.
        b->setAutoDefault(false);
        return b;
    };
    btnInsert = button("btnInsert", "Insert");
    btnDelete = button("btnDelete", "Delete");
    btnPost = button("btnPost", "Post");
    btnCancelRow = button("btnCancelRow", "Cancel Edit");
    btnOK = button("btnOK", "&OK");
    btnCancel = button("btnCancel", "&Cancel");
    btnBreeds = button("btnBreeds", "Breeds...");
    auto *navigator = new QHBoxLayout;
    for (QPushButton *b : {btnInsert, btnDelete, btnPost, btnCancelRow})
        navigator->addWidget(b);
    navigator->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnBreeds);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(navigator);
    layout->addWidget(grdBreeds, 1);
    layout->addLayout(buttons);
    resize(460, 320);

    // Wraps a handler in the common error guard. Both arguments are captured by value because the
    // slot runs long after the constructor's locals are gone; Routine is a bare pointer and must
    // therefore be a string literal.
    const auto guarded = [](const char *Routine, std::function<void()> Work) {
        return [Routine, Work] { RegisterFormUtils::Guarded(Routine, Work); };
    };
    connect(btnInsert, &QPushButton::clicked, this, guarded("TfmBreeding.Insert()", [this] { qryBreeds->Append(); }));
    connect(btnDelete, &QPushButton::clicked, this, guarded("TfmBreeding.Delete()", [this] {
                if (!qryBreeds->IsEmpty())
                    qryBreeds->Delete();
            }));
    connect(btnPost, &QPushButton::clicked, this,
            guarded("TfmBreeding.Post()", [this] { Global::PostIfEditing(qryBreeds.get()); }));
    connect(btnCancelRow, &QPushButton::clicked, this, guarded("TfmBreeding.Cancel()", [this] {
                // There is something to take back only while a row is being edited or inserted; in
                // other states the button does nothing.
                if (qryBreeds->State() == dsEdit || qryBreeds->State() == dsInsert)
                    qryBreeds->Cancel();
            }));
    connect(btnBreeds, &QPushButton::clicked, this, guarded("TfmBreeding.btnBreedsClick()", [this] {
                // The breed setup screen is looked up by name and may not be found, in which case
                // nothing is opened. The list is refilled either way, so breeds changed there
                // appear in the drop-down.
                if (const auto screen = ScafoldCommands::FindScreen(ScafoldCommands::Screen<"ShowLSProduceConfig">()))
                    screen({2});
                FillBreeds();
            }));
    connect(btnOK, &QPushButton::clicked, this, guarded("TfmBreeding.btnOKClick()", [this] {
                if (Accept())
                    done(1);
            }));
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
}

// The data source and the query are members and are destroyed before the QDialog base deletes its
// child widgets. Detaching the grid first keeps it from holding a pointer to a destroyed data
// source.
TfmBreeding::~TfmBreeding()
{
    grdBreeds->SetDataSource(nullptr);
}

void TfmBreeding::FillBreeds()
{
    RegisterFormUtils::FillBreedCombo(cbxBreeds, 0);
    QList<TDBGrid::TPickItem> items;
    // Each item pairs the breed name with its ID, since the column it is attached to holds
    // BreedID.
    for (int i = 0; i < cbxBreeds->count(); ++i)
        items.append({cbxBreeds->itemText(i), cbxBreeds->itemData(i)});
    grdBreeds->SetPickList(S("BreedID"), items);
}

bool TfmBreeding::Accept()
{
    // A row still being typed is not in the table yet; without this post the check and the save
    // would miss it.
    Global::PostIfEditing(qryBreeds.get());
    // An empty text means the rows passed; otherwise the text is shown as it is and the window
    // stays open.
    if (const QString problem = BreedComposition::CheckWorkTable(); !problem.isEmpty()) {
        VekMessage::ShowMessageBox(windowTitle(), S("Problem"), problem, VekMessage::mkError, VekMessage::taCenter);
        return false;
    }
    try {
        BreedComposition::SaveWorkTable(FAnimalID);
    } catch (...) {
        // The rows as typed stay in the window, to be saved again or cancelled.
        Errors::ShowErrorTrap(std::current_exception(), S("Save Breed Info"));
        return false;
    }
    return true;
}

namespace BreedingForm {

bool EditBreedComposition(int AnimalID)
{
    TfmBreeding form(AnimalID);
    // True only for code 1, which the OK button gives after Accept has saved; the caller has
    // nothing left to store.
    return KeyForms::ShowModal(&form) == 1;
}

} // namespace BreedingForm
