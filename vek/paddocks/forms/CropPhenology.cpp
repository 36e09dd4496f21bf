/*
 * Lets the user set the growth stage of perennial plantings on a work-table copy and writes the
 * copy back on OK. ShowCropPhenology drives the form: it fills the crop list, the work table and
 * the stage lists in that order, selects a crop, opens the grid and then shows the form. Choosing
 * a crop reopens the query with that crop's ID, and Apply stores one stage for the whole crop and
 * reopens it to show the result. Grid edits are posted to the work table, where a flag marks the
 * rows touched.
 */
#include "vek/paddocks/forms/CropPhenology.h"

#include "vek/paddocks/PerennialGrowthStages.h"

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/Global.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/db/widgets/ListGridFields.h"
#include "vek/db/dbUtil.h"
#include "vek/paddocks/forms/CroppedAreasStatus.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/Settings.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString Caption = QStringLiteral("Paddock Crop Phenology");

// Gives the ID kept with the selected item, or -1 when nothing is selected, a value that the test
// above 0 in cbCropsChange turns away.
int ComboID(const QComboBox *Combo)
{
    const int index = Combo->currentIndex();
    return index >= 0 ? Global::SlotID(Global::ItemObject(Combo, index)) : -1;
}

} // namespace

// Builds the widgets and prepares the query without opening it. The first cbCropsChange opens it,
// once the work table has been filled.
TfmCropGrowthStages::TfmCropGrowthStages(QWidget *Parent)
    : QDialog(Parent), FQuery(std::make_unique<TovQuery>()), FSource(std::make_unique<TDataSource>())
{
    setObjectName(QStringLiteral("fmCropGrowthStages"));
    setWindowTitle(Caption);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(Caption);
    title->setObjectName(QStringLiteral("pnlTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setAutoFillBackground(true);
    QPalette yellow = title->palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 160));
    title->setPalette(yellow);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    title->setFont(bold);
    title->setMinimumHeight(title->sizeHint().height() * 2);
    layout->addWidget(title);
    layout->addWidget(new QLabel(QStringLiteral("Specify the Phenology on a per Crop basis here, or individually per "
                                                "area below....")));

    auto *choice = new QGridLayout;
    cbCrops = new QComboBox;
    cbCrops->setObjectName(QStringLiteral("cbCrops"));
    cbGSCrop = new QComboBox;
    cbGSCrop->setObjectName(QStringLiteral("cbGSCrop"));
    cbGSCrop->setCurrentIndex(-1);
    dDefaultDate = new QDateEdit;
    dDefaultDate->setObjectName(QStringLiteral("dDefaultDate"));
    dDefaultDate->setCalendarPopup(true);
    dDefaultDate->setDisplayFormat(QStringLiteral("d/MM/yyyy"));
    btnApply = new QPushButton(QStringLiteral("&Apply"));
    btnApply->setObjectName(QStringLiteral("btnApply"));
    choice->addWidget(new QLabel(QStringLiteral("Crop :")), 0, 0);
    choice->addWidget(cbCrops, 0, 1);
    choice->addWidget(new QLabel(QStringLiteral("Phenology :")), 0, 2);
    choice->addWidget(cbGSCrop, 0, 3);
    choice->addWidget(new QLabel(QStringLiteral("Observation Date:")), 1, 2);
    choice->addWidget(dDefaultDate, 1, 3);
    choice->addWidget(btnApply, 1, 4);
    choice->setColumnStretch(1, 1);
    choice->setColumnStretch(3, 1);
    layout->addLayout(choice);

    // The grid's stage editor takes its choices from this list (kept hidden, as the form's own copy).
    cbGSPerennial = new QComboBox(this);
    cbGSPerennial->setObjectName(QStringLiteral("cbGSPerennial"));
    cbGSPerennial->hide();

    FQuery->SetDatabaseName(dbUtil::CurrentWorkAlias);
    // The live result is what lets grid edits go into CropPhenologyWork.
    FQuery->SetRequestLive(true);
    FQuery->SetSQL(QStringLiteral("SELECT * FROM CropPhenologyWork\nWHERE CropID = :ACropID\n"
                                  "ORDER BY Farm,Pdk,CropName,Variety,Rootstock,Clone"));
    FQuery->AfterOpen = [](TDataSet *DataSet) {
        const struct {
            const char *Name, *Label;
            int Width;
            bool ReadOnly;
        } shown[] = {{"Farm", "Farm", 18, true},           {"Pdk", "Paddock", 18, true},
                     {"Variety", "Variety", 16, true},     {"Area", "Area", 9, true},
                     {"GrowthID", "Phenology", 19, false}, {"GrowthIDLastUpdated", "Last~Updated", 12, false}};
        // All fields are hidden first, so columns the query needs but the user does not, such as
        // CropID and RecordModified, stay out of the grid. Of the six shown, the stage and its
        // date can be edited. This runs on each open, and SetGridColumnsFromFields must follow it
        // to pick up the result.
        for (TField *f : DataSet->Fields())
            f->SetVisible(false);
        for (const auto &s : shown)
            if (TField *f = DataSet->FindField(QString::fromLatin1(s.Name))) {
                f->SetVisible(true);
                f->SetDisplayLabel(QString::fromLatin1(s.Label));
                f->SetDisplayWidth(s.Width);
                f->SetReadOnly(s.ReadOnly);
            }
    };
    FQuery->BeforePost = [](TDataSet *DataSet) {
        // A missing date, or one stored as 0, becomes today's date without the time; a date the
        // user entered is kept. RecordModified is set on each post through this query, even when
        // the values end up as they were.
        TField *date = DataSet->FieldByName(QStringLiteral("GrowthIDLastUpdated"));
        if (date->IsNull() || date->AsDateTime() == 0)
            date->SetAsDateTime(SysUtils::DateOf(dbUtil::GetCurrentDateTime()));
        DataSet->FieldByName(QStringLiteral("RecordModified"))->SetAsBoolean(true);
    };
    FSource->SetDataSet(FQuery.get());
    grdPerennials = new TDBGrid;
    grdPerennials->setObjectName(QStringLiteral("grdPerennials"));
    grdPerennials->SetDataSource(FSource.get());
    grdPerennials->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grdPerennials, 1);
    // Entering the grid puts the cursor on the stage.
    connect(grdPerennials->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &Current, const QModelIndex &Previous) {
                // A valid Previous means the cursor was already in the grid, so ordinary moves
                // between cells are left alone. The change made by setCurrentIndex below also
                // arrives with a valid Previous and therefore stops here.
                if (Previous.isValid() || !Current.isValid())
                    return;
                for (int c = 0; c < grdPerennials->ColumnCount(); ++c)
                    if (grdPerennials->ColumnField(c)->FieldName() == QLatin1String("GrowthID") &&
                        c != Current.column())
                        grdPerennials->setCurrentIndex(Current.sibling(Current.row(), c));
            });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("&OK"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnApply, &QPushButton::clicked, this, [this] {
        // An exception must not travel through Qt's event dispatch, so it is shown here and the
        // form stays usable.
        try {
            btnApplyClick();
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), windowTitle() + QStringLiteral(".btnApplyClick()"));
        }
    });
    resize(fontMetrics().averageCharWidth() * 110, fontMetrics().height() * 26);
}

TfmCropGrowthStages::~TfmCropGrowthStages()
{
    dbUtil::SafeCloseDataset(FQuery.get());
}

// Accept and reject both pass through here. The post has to come before the modal loop ends,
// because ShowCropPhenology closes the query right afterwards. After Cancel the posted row stays
// in the work table, but WriteBack is not called.
void TfmCropGrowthStages::done(int Result)
{
    // Every way out keeps a pending grid edit in the work table.
    Global::PostIfEditing(FQuery.get());
    QDialog::done(Result);
}

TDateTime TfmCropGrowthStages::DefaultDate() const
{
    return SysUtils::QDateToDateTime(dDefaultDate->date());
}

void TfmCropGrowthStages::LoadStagePickList()
{
    // Copies text and ID of each item, so it must run after cbGSPerennial has been filled; a later
    // refill does not reach the grid until this is called again.
    QList<TDBGrid::TPickItem> items;
    for (int i = 0; i < cbGSPerennial->count(); ++i)
        items.append({cbGSPerennial->itemText(i), Global::SlotID(Global::ItemObject(cbGSPerennial, i))});
    grdPerennials->SetPickList(QStringLiteral("GrowthID"), items);
}

void TfmCropGrowthStages::cbCropsChange()
{
    try {
        if (cbCrops->currentIndex() >= 0) {
            // Stored before the test, so an ID of 0 or less leaves the former rows on display
            // while btnApplyClick refuses to act on them.
            FCropID = ComboID(cbCrops);
            if (FCropID > 0) {
                // The parameter takes effect on opening, hence close, set, open.
                FQuery->Close();
                FQuery->ParamByName(QStringLiteral("ACropID")).SetAsInteger(FCropID);
                FQuery->Open();
                Global::SetGridColumnsFromFields(FQuery.get(), grdPerennials);
            }
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), windowTitle() + QStringLiteral(".cbCropsChange()"));
    }
    // Also reached after a trapped error; a query left closed then disables the grid.
    grdPerennials->setEnabled(FQuery->Active() && FQuery->RecordCount() > 0);
}

void TfmCropGrowthStages::btnApplyClick()
{
    const int stage = ComboID(cbGSCrop);
    // Nothing happens without a valid crop, a chosen stage and at least one planting on display.
    if (FCropID <= 0 || cbGSCrop->currentIndex() < 0 || !FQuery->Active() || FQuery->RecordCount() == 0)
        return;
    // A pending edit is posted first, so that Close does not drop it and it cannot be saved later
    // over the stage applied here.
    Global::PostIfEditing(FQuery.get());
    CropPhenology::ApplyStageToCrop(FCropID, stage, DefaultDate());
    // ApplyStageToCrop works past the open query, so the rows must be fetched again to show the
    // new stage and date.
    FQuery->Close();
    FQuery->Open();
    Global::SetGridColumnsFromFields(FQuery.get(), grdPerennials);
}

namespace CropPhenology {

bool ShowCropPhenology(int CropID, int AutoRecID)
{
    auto form = std::make_unique<TfmCropGrowthStages>();
    dBLists::FillCropNames(form->cbCrops, 1);
    form->dDefaultDate->setDate(SysUtils::DateTimeToQDate(dbUtil::GetCurrentDateTime()));
    // Checked before FillWorkTable, so the work table is left alone when there is no crop to show.
    if (form->cbCrops->count() == 0) {
        const QString word = ProgramOptions::PerennialTerm();
        VekMessage::ShowMessageBox(
            form->windowTitle(), QStringLiteral("Please Note"),
            QStringLiteral("You have no %1 Items defined.\n\nPlease configure at least one %1 via "
                           "the Configuration menu before proceeding.")
                .arg(word),
            VekMessage::mkNote, VekMessage::taCenter);
        return false;
    }
    FillWorkTable();
    dBLists::FillGrowthStages(form->cbGSCrop, -999);
    dBLists::FillGrowthStages(form->cbGSPerennial, -999);
    // Qt selects the first item when an empty combo box is filled. Resetting to -1 keeps Apply
    // without effect until the user picks a stage.
    form->cbGSCrop->setCurrentIndex(-1);
    form->LoadStagePickList();

    if (CropID > 0)
        form->cbCrops->setCurrentIndex(Global::FindID(form->cbCrops, CropID));
    // Covers both a caller without a crop and a crop that is not in the list.
    if (form->cbCrops->currentIndex() < 0)
        form->cbCrops->setCurrentIndex(0);
    // Called directly because selecting an index that is already current emits no signal. The
    // connection follows afterwards, so the selections above do not load the grid a second time.
    form->cbCropsChange();
    QObject::connect(form->cbCrops, &QComboBox::currentIndexChanged, form.get(),
                     [f = form.get()] { f->cbCropsChange(); });

    TovQuery *q = form->qry();
    // The condition moves the cursor as well as testing: Locate is tried only with rows present
    // and an ID above 0, and a miss falls back to the first planting.
    if (q->Active() && q->RecordCount() > 0 && AutoRecID > 0 && !q->Locate(QStringLiteral("AutoRecID"), AutoRecID))
        q->First();

    if (KeyForms::ShowModal(form.get()) != QDialog::Accepted)
        return false;
    Global::BeginBusyCursor();
    try {
        // The form's query lets go of the work table before WriteBack takes over. On an error the
        // busy cursor is reset and the caller gets the exception.
        q->Close();
        WriteBack();
    } catch (...) {
        Global::ResetBusyCursor();
        throw;
    }
    Global::EndBusyCursor();
    return true;
}

void RegisterCropPhenologyCommands(const PaddocksForms::TScreenRegistrar &Register)
{
    Register(QStringLiteral("ShowCropPhenology"), [](const QVariantList &Args) {
        // A missing argument becomes -1 and text that is no number becomes 0; both fail the tests
        // above 0, so the screen opens on the first crop and planting.
        return QVariant(ShowCropPhenology(Args.value(0, -1).toInt(), Args.value(1, -1).toInt()));
    });
    Register(QStringLiteral("ShowCroppedAreasStatus"),
             [](const QVariantList &) { return QVariant(CroppedAreasStatus::ShowCroppedAreasStatus()); });
}

} // namespace CropPhenology
