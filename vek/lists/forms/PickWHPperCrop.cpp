/*
 * Edits the withholding period and use limits of one chemical, crop by crop, in a grid. The
 * constructor ends in Load, which first brings ConsumablesWHPperCrop into step with CropNames and
 * then opens a live join of the two tables that the grid edits through FSource. OK posts the row
 * still being edited and closes with 1; on any other result ShowWHPPerCrop cancels that row. The
 * rows Load adds or removes are written by statements of their own, so that cancel does not touch
 * them.
 */
#include "vek/lists/forms/PickWHPperCrop.h"

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/Global.h"
#include "vek/db/URI.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

TPickWHPperCropForm::TPickWHPperCropForm(int ConID, const QString &Consumable, double DefaultWHP, QWidget *Parent)
    : T_KeyDlgForm(Parent), FConID(ConID), FDefaultWHP(DefaultWHP), FSource(std::make_unique<TDataSource>())
{
    setObjectName(QStringLiteral("TPickWHPperCropForm"));
    setWindowTitle(QStringLiteral("Assign Crop Withholding Periods and Restrictions for a Chemical"));
    resize(620, 420);
    FHeader = new QLabel(Consumable, this);
    FHeader->setObjectName(QStringLiteral("lblConsumable"));
    FHeader->setGeometry(10, 8, 600, 20);
    QFont bold = FHeader->font();
    bold.setBold(true);
    FHeader->setFont(bold);
    FGrid = new TDBGrid(this);
    FGrid->setObjectName(QStringLiteral("grdCrops"));
    FGrid->setGeometry(10, 34, 600, 330);
    // A period equal to the chemical's default is drawn gray, so the crops with a period of their
    // own stand out. With a default of 14, a row of 14 is gray and a row of 21 keeps its colour; a
    // null period is left alone.
    FGrid->OnCalcCellColors = [this](TDBGrid *, TField *Field, int, bool, TCellAttributes &Attributes) {
        if (Field && Field->FieldName() == QLatin1String("WHP") && !Field->IsNull() && Field->AsFloat() == FDefaultWHP)
            Attributes.FontColor = Qt::gray;
    };
    FormResize();
    // Drops every handler already connected to the button's click, so that the one below alone
    // decides when the form closes and the post comes before done().
    disconnect(btOK(), &QPushButton::clicked, nullptr, nullptr);
    connect(btOK(), &QPushButton::clicked, this, [this] {
        Global::PostIfEditing(FQuery.get());
        done(1);
    });
    Load();
}

TPickWHPperCropForm::~TPickWHPperCropForm()
{
    // The grid is a child widget and outlives this destructor's body, while FSource and FQuery are
    // destroyed right after it. Detaching here keeps the grid from holding a source that is gone.
    FGrid->SetDataSource(nullptr);
}

void TPickWHPperCropForm::Load()
{
    Global::BeginBusyCursor();
    const auto end = qScopeGuard([] { Global::EndBusyCursor(); });
    try {
        ovData::Initialise();
        const auto crops = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT CropName, CropID FROM CropNames WHERE CropID NOT IN (SELECT CropID FROM "
                           "ConsumablesWHPperCrop WHERE ConID = :ConID)"),
            {{QStringLiteral("ConID"), FConID}});
        // The keys are gathered first and the query closed before the inserts, because the query
        // reads the same table that the loop below writes to.
        QList<int> missing;
        for (crops->First(); !crops->Eof(); crops->Next())
            missing << crops->FieldByName(QStringLiteral("CropID"))->AsInteger();
        crops->Close();
        for (int crop : missing) {
            dbUtil::ExecBoundSQL(
                QStringLiteral("INSERT INTO ConsumablesWHPperCrop (ClientID, ConID, CropID, WHP, URI) VALUES "
                               "(:ClientID, :ConID, :CropID, :WHP, :URI)"),
                {{QStringLiteral("ClientID"), MultiClient::CurrentClientID},
                 {QStringLiteral("ConID"), FConID},
                 {QStringLiteral("CropID"), crop},
                 {QStringLiteral("WHP"), double(FDefaultWHP)},
                 {QStringLiteral("URI"), URI::GenerateURI()}});
        }
        // The opposite case: rows whose crop is no longer in CropNames are deleted. The inner join
        // below would hide them but leave them in the table.
        dbUtil::ExecBoundSQL(
            QStringLiteral("DELETE FROM ConsumablesWHPperCrop WHERE (ConID = :ConID) AND (CropID NOT IN "
                           "(SELECT CropID FROM CropNames))"),
            {{QStringLiteral("ConID"), FConID}});

        // Edited in place: the join keeps the crop name beside the row of ConsumablesWHPperCrop.
        FQuery = std::make_unique<TovQuery>();
        FQuery->SetDatabaseName(dbUtil::CurrentDataAlias);
        FQuery->SetSQL(QStringLiteral(
            "SELECT CropNames.CropName, ConsumablesWHPperCrop.RegisteredForCrop, ConsumablesWHPperCrop.WHP, "
            "ConsumablesWHPperCrop.MaxApplicationRate, ConsumablesWHPperCrop.MaxUnitsPerSeason, "
            "ConsumablesWHPperCrop.ConID, ConsumablesWHPperCrop.CropID FROM ConsumablesWHPperCrop INNER JOIN CropNames "
            "ON ConsumablesWHPperCrop.CropID = CropNames.CropID WHERE ConsumablesWHPperCrop.ConID = :AConID ORDER BY "
            "CropNames.CropName"));
        FQuery->ParamByName(QStringLiteral("AConID")).SetAsInteger(FConID);
        FQuery->SetRequestLive(true);
        FQuery->Open();
        struct TColumn {
            const char *Field;
            const char *Title;
            int Width;
        };
        const TColumn columns[] = {{"CropName", "Crop Name", 27},
                                   {"RegisteredForCrop", "Registered~for Crop?", 17},
                                   {"WHP", "Withholding~Period", 11},
                                   {"MaxApplicationRate", "Maximum Rate", 13},
                                   {"MaxUnitsPerSeason", "Maximum~for Season", 16}};
        // All fields are hidden first, then the listed ones shown, so ConID and CropID stay in the
        // dataset without appearing as columns.
        for (TField *f : FQuery->Fields())
            f->SetVisible(false);
        for (const TColumn &c : columns) {
            TField *f = FQuery->FieldByName(QLatin1String(c.Field));
            f->SetVisible(true);
            f->SetDisplayLabel(QLatin1String(c.Title));
            f->SetDisplayWidth(c.Width);
        }
        // The name comes from CropNames; only the columns of ConsumablesWHPperCrop are meant to be
        // edited here.
        FQuery->FieldByName(QStringLiteral("CropName"))->SetReadOnly(true);
        FSource->SetDataSet(FQuery.get());
        FGrid->SetDataSource(FSource.get());
        FGrid->setEnabled(!FQuery->IsEmpty());
    } catch (...) {
        // A failure is reported here and not passed on, so the constructor still completes and the
        // form can be shown.
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TPickWHPperCropForm.FormShow()"));
    }
}

namespace PickWHPperCrop {

bool ShowWHPPerCrop(int ConID, const QString &Consumable, double DefaultWHP)
{
    TPickWHPperCropForm form(ConID, Consumable, DefaultWHP);
    const bool ok = KeyForms::ShowModal(&form) == 1;
    if (!ok)
        Global::CancelIfEditing(form.Query());
    return ok;
}

} // namespace PickWHPperCrop
