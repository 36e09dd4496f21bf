#include "vek/paddocks/forms/RowDetailForm.h"

#include "vek/paddocks/Plantings.h"

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/rtl/SysUtils.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/records/VineRows.h"
#include "vek/db/Settings.h"
#include "vek/base/Errors.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/base/VekMessage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

bool CroppingWrite()
{
    TVekPermission *root = UserCaps::Permissions();
    return root && root->Cropping && root->Cropping->Write();
}

} // namespace

TRowDetail::TRowDetail(int PerennialID, int Mode, double PlantSpacing, QWidget *Parent)
    : QDialog(Parent), FPerennialID(PerennialID), FMode(Mode), FPlantSpacing(PlantSpacing),
      FQuery(std::make_unique<TovQuery>()), FSource(std::make_unique<TDataSource>())
{
    setObjectName(QStringLiteral("RowDetail"));
    setWindowTitle(QStringLiteral("Row and Plant Spaces Details"));
    setProperty("HelpContext", 4004);
    auto *layout = new QVBoxLayout(this);
    FGrid = new TDBGrid;
    FGrid->setObjectName(QStringLiteral("gdRowDetail"));
    layout->addWidget(FGrid);
    auto *buttons = new QHBoxLayout;
    FNumRows = new QLabel;
    FNumRows->setObjectName(QStringLiteral("stNumRows"));
    buttons->addWidget(FNumRows);
    buttons->addStretch();
    FDeleteZero = new QPushButton(QStringLiteral("&Delete Rows"));
    FDeleteZero->setObjectName(QStringLiteral("btnDeleteRowsWithZeroPlantSpaces"));
    FDeleteZero->setToolTip(QStringLiteral("Delete ALL rows with zero Plant Spaces?"));
    FDeleteZero->setVisible(CompanySettings::IsWendmoor() && !(Mode & 1) && CroppingWrite());
    buttons->addWidget(FDeleteZero);
    FClose = new QPushButton(QStringLiteral("&Close"));
    FClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(FClose);
    layout->addLayout(buttons);
    const auto guarded = [this](const QString &Routine, void (TRowDetail::*Step)()) {
        return [this, Routine, Step] {
            try {
                (this->*Step)();
            } catch (const EAbort &) {
            } catch (...) {
                Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("RowDetail.") + Routine);
            }
        };
    };
    connect(FClose, &QPushButton::clicked, this, guarded(QStringLiteral("btnCloseClick"), &TRowDetail::CloseClick));
    connect(
        FDeleteZero, &QPushButton::clicked, this,
        guarded(QStringLiteral("btnDeleteRowsWithZeroPlantSpacesClick"), &TRowDetail::DeleteRowsWithZeroPlantSpaces));

    FQuery->SetDatabaseName(dbUtil::CurrentDataAlias);
    FQuery->SetFilterByID(true);
    FQuery->SetRequestLive(!(Mode & 1));
    // Section IDs are unique, so the section alone joins the rows (the dataset layer keeps a one-condition join
    // editable).
    FQuery->SetSQL(QStringLiteral(
        "SELECT PerennialRowDetail.*, PerennialRowSections.SectionNumber, PerennialRowSections.NumberOfRows FROM "
        "PerennialRowDetail INNER JOIN PerennialRowSections ON PerennialRowDetail.SectionID = "
        "PerennialRowSections.SectionID WHERE (PerennialRowDetail.PerennialID = :APerennialID) ORDER BY "
        "PerennialRowSections.SectionNumber, PerennialRowDetail.RowNumber"));
    FQuery->AfterPost = [this](TDataSet *) { FChanged = true; };
    FSource->SetDataSet(FQuery.get());
    OpenRows();
    connect(FGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &Current, const QModelIndex &Previous) { ColumnEntered(Current, Previous); });
    resize(fontMetrics().averageCharWidth() * 70, fontMetrics().height() * 24);
}

TRowDetail::~TRowDetail()
{
    FGrid->SetDataSource(nullptr);
    dbUtil::SafeCloseDataset(FQuery.get());
}

void TRowDetail::OpenRows()
{
    FGrid->SetDataSource(nullptr);
    FQuery->Close();
    FQuery->ParamByName(QStringLiteral("APerennialID")).SetAsInteger(FPerennialID);
    FQuery->Open();
    for (TField *f : FQuery->Fields())
        f->SetVisible(false);
    struct TColumn {
        const char *Name;
        const char *Label;
    };
    for (const TColumn &c : {TColumn{"SectionNumber", "Section Number"}, TColumn{"RowNumber", "Row Number"},
                             TColumn{"VineSpace", "Plant Spaces"}, TColumn{"RowLength", "Row Length"}}) {
        TField *f = FQuery->FieldByName(QLatin1String(c.Name));
        f->SetVisible(true);
        f->SetDisplayLabel(QLatin1String(c.Label));
    }
    FQuery->FieldByName(QStringLiteral("SectionNumber"))->SetReadOnly(true);
    const bool viewOnly = FMode & 1;
    const bool inUse = FMode & 2;
    FQuery->FieldByName(QStringLiteral("RowNumber"))->SetReadOnly(viewOnly);
    for (const char *name : {"VineSpace", "RowLength"})
        FQuery->FieldByName(QLatin1String(name))->SetReadOnly(viewOnly || inUse);
    const QString unit = Global::GetLengthUnitShortName();
    FQuery->FieldByName(QStringLiteral("RowLength"))->OnGetText = [unit](TField *Sender, QString &Text, bool) {
        Text = Sender->IsNull() ? QString()
                                : SysUtils::FormatFloat(QStringLiteral("#########0.###"), Sender->AsFloat()) +
                                      QLatin1Char(' ') + unit;
    };
    FQuery->FieldByName(QStringLiteral("VineSpace"))->OnChange = [this](TField *Sender) {
        if (FSetting)
            return;
        FSetting = true;
        FQuery->FieldByName(QStringLiteral("RowLength"))
            ->SetAsFloat(PadGlobals::RowLengthFromPlantSpaces(Sender->AsInteger(), FPlantSpacing));
        FSetting = false;
    };
    FQuery->FieldByName(QStringLiteral("RowLength"))->OnChange = [this](TField *Sender) {
        if (FSetting)
            return;
        FSetting = true;
        FQuery->FieldByName(QStringLiteral("VineSpace"))
            ->SetAsInteger(PadGlobals::PlantSpacesFromRowLength(FPlantSpacing, Sender->AsFloat()));
        FSetting = false;
    };
    FGrid->SetDataSource(FSource.get());
    if (viewOnly)
        FGrid->SetOptions(FGrid->Options() & ~dgEditing);
    FGrid->horizontalHeader()->setStretchLastSection(true);
    FNumRows->setText(QString::number(FQuery->RecordCount()) + QLatin1Char(' '));
}

void TRowDetail::ColumnEntered(const QModelIndex &Current, const QModelIndex &Previous)
{
    if (FMovingColumn || !Current.isValid())
        return;
    if (FMode & 1) {
        // View only: nothing is offered for editing.
        FGrid->selectionModel()->clearSelection();
        return;
    }
    TField *field = FGrid->ColumnField(Current.column());
    if (!field || !field->ReadOnly())
        return;
    // A read-only column is skipped in the direction of travel, else towards the other side.
    const bool backwards =
        Previous.isValid() && Previous.row() == Current.row() && Previous.column() > Current.column();
    int target = -1;
    for (int pass = 0; pass < 2 && target < 0; ++pass) {
        const bool down = pass == 0 ? backwards : !backwards;
        for (int c = Current.column() + (down ? -1 : 1); c >= 0 && c < FGrid->ColumnCount(); c += down ? -1 : 1) {
            TField *f = FGrid->ColumnField(c);
            if (f && !f->ReadOnly()) {
                target = c;
                break;
            }
        }
    }
    if (target < 0)
        return;
    FMovingColumn = true;
    FGrid->setCurrentIndex(FGrid->model()->index(Current.row(), target));
    FMovingColumn = false;
}

void TRowDetail::CloseClick()
{
    if (!Global::PostIfEditing(FQuery.get()))
        return;
    accept();
}

void TRowDetail::DeleteRowsWithZeroPlantSpaces()
{
    if (FMode != 0 || FPerennialID <= 0)
        return;
    if (VekMessage::AskYesNoNoDefault(
            windowTitle(), QStringLiteral("Confirmation"),
            QStringLiteral("\nAre you sure you wish to delete ALL rows with zero Plant Spaces?"),
            VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    Global::CancelIfEditing(FQuery.get());
    Perennials::DeleteRowsWithZeroPlantSpaces(FPerennialID);
    FChanged = true;
    OpenRows();
}

namespace RowDetail {

bool ShowRowDetails(int PerennialID, int Mode, double PlantSpacing)
{
    TRowDetail form(PerennialID, Mode, PlantSpacing);
    const bool closed = KeyForms::ShowModal(&form) == QDialog::Accepted;
    return closed && !(Mode & 1) && form.Changed();
}

} // namespace RowDetail
