#include "vek/paddocks/forms/MapPickPdkForm.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovmapbase/MapStore.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/Context.h"
#include "vek/db/Settings.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/farmmap/MapLinks.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {

const QString Caption = QStringLiteral("Paddock Selection");

bool Sedrowick()
{
    return Version::Flags().UseCropOnly && !Version::Flags().UseViticulture;
}

} // namespace

TMapPickPdkForm::TMapPickPdkForm(TMapObject *Object, TMode Mode, QWidget *Parent)
    : QDialog(Parent), FObject(Object), FObjectID(Object ? Object->GetID() : 0), FMode(Mode)
{
    setObjectName(QStringLiteral("MapPickPdkForm"));
    const QString caption = Mode == pmPerennial ? QStringLiteral("Perennial Crop Selection") : Caption;
    setWindowTitle(caption);
    resize(640, 360);
    FHeading = new QLabel(Mode == pmPerennial ? caption : QStringLiteral("Paddock Selection..."), this);
    FHeading->setObjectName(QStringLiteral("laHeading"));
    FHeading->setGeometry(8, 4, 460, 24);
    FGrid = new QTableWidget(this);
    FGrid->setObjectName(QStringLiteral("FarmPdk"));
    FGrid->setGeometry(8, 32, 460, 290);
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->verticalHeader()->hide();
    FInfo = new QLabel(QStringLiteral("Object not currently assigned"), this);
    FInfo->setObjectName(QStringLiteral("laInfo"));
    FInfo->setGeometry(8, 328, 460, 24);
    int top = 32;
    const auto button = [this, &top](const char *Name, const QString &Text) {
        auto *b = new QPushButton(Text, this);
        b->setObjectName(QLatin1String(Name));
        b->setGeometry(476, top, 156, 26);
        top += 32;
        return b;
    };
    FPaddock = button("btPaddock", QStringLiteral("Assign as Paddock"));
    FArable = button("btArable", QStringLiteral("Assign as Arable Area"));
    FPerennial = button("btPerennial", QStringLiteral("Assign as Perennial Crop Area"));
    FClearPdk = button("btClearPdk", QStringLiteral("Unassign as Paddock"));
    FClearArable = button("btClearArable", QStringLiteral("Unassign as Arable"));
    FClearPerennial = button("btClearPerennial", QStringLiteral("Unassign as Perennial Area"));
    FCancel = button("btCancel", QStringLiteral("Cancel"));
    using MapPickPdk::TAssignKind;
    connect(FPaddock, &QPushButton::clicked, this,
            [this] { Assign(FMode == pmPasture ? MapPickPdk::akPasture : MapPickPdk::akPaddock); });
    connect(FArable, &QPushButton::clicked, this, [this] { Assign(MapPickPdk::akArable); });
    connect(FPerennial, &QPushButton::clicked, this, [this] { Assign(MapPickPdk::akPerennial); });
    connect(FClearPdk, &QPushButton::clicked, this, [this] { Unassign(MapPickPdk::akPaddock); });
    connect(FClearArable, &QPushButton::clicked, this,
            [this] { Unassign(FMode == pmPasture ? MapPickPdk::akPasture : MapPickPdk::akArable); });
    connect(FClearPerennial, &QPushButton::clicked, this, [this] { Unassign(MapPickPdk::akPerennial); });
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);

    if (Mode == pmPerennial) {
        for (QPushButton *b : {FPaddock, FArable, FClearPdk, FClearArable})
            b->hide();
        // The assign button at the top, Cancel 40 below it, the unassign button where the lowest button was.
        FClearPerennial->move(FClearPerennial->x(), FCancel->y());
        FPerennial->move(FPerennial->x(), FPaddock->y());
        FCancel->move(FCancel->x(), FPerennial->y() + 40);
        FInfo->setText(QStringLiteral("Please Select a Perennial Crop to associate to the Map object..."));
        FClearPerennial->setEnabled(false);
        OpenPerennials();
        const int link = MapPickPdk::FindPerennialLinkForMapObjectID(FObjectID);
        const int row = link > 0 ? FindRow(QStringLiteral("MapLinkID"), link) : -1;
        if (row >= 0) {
            SelectRow(row);
            FClearPerennial->setEnabled(true);
        }
        return;
    }
    FPerennial->hide();
    FClearPerennial->hide();
    FClearPdk->setEnabled(false);
    FClearArable->setEnabled(false);
    if (Mode == pmPasture) {
        FPaddock->setText(QStringLiteral("Assign As Pasture Area"));
        FClearArable->setText(QStringLiteral("UnAssign As Pasture Area"));
        FClearPdk->hide();
        FArable->hide();
        OpenPaddocks(false);
        int pdkID = -1, link = 0;
        if (MapPickPdk::FindPastureForMapObjectID(FObjectID, pdkID, link))
            ShowAssigned(pdkID, link);
        return;
    }
    OpenPaddocks(true);
    int pdkID = -1, link = 0, kind = 0;
    if (MapLinks::FindPaddockForMapObjectID(FObjectID, pdkID, link, kind))
        ShowAssigned(pdkID, link);
    FArable->setEnabled(!Sedrowick());
    FClearArable->setEnabled(!Sedrowick() && FClearArable->isEnabled());
}

void TMapPickPdkForm::OpenPaddocks(bool CurrentOnly)
{
    QString sql = QStringLiteral("SELECT Farms.Farm, PdkStats.IsCurrent, PdkStats.Pdk, Farms.FarmID, PdkStats.PdkID, "
                                 "PdkStats.PdkMapID, PdkStats.ArableMapID, PdkStats.PastureMapID FROM Farms INNER JOIN "
                                 "PdkStats ON Farms.FarmID = PdkStats.FarmID WHERE (PdkStats.ClientID = :ClientID)");
    if (CurrentOnly)
        sql += QStringLiteral(" AND (PdkStats.IsCurrent <> 0) AND (Farms.FarmID NOT IN (SELECT ExcludedFarmID FROM "
                              "FarmFilter))");
    Fill(sql + QStringLiteral(" ORDER BY Farms.Farm, PdkStats.Pdk"), {{"Farm", "Farm"},
                                                                      {"IsCurrent", "Current?"},
                                                                      {"Pdk", "Pdk"},
                                                                      {"FarmID", "FarmID"},
                                                                      {"PdkID", "PdkID"},
                                                                      {"PdkMapID", "PdkMapID"},
                                                                      {"ArableMapID", "ArableMapID"},
                                                                      {"PastureMapID", "PastureMapID"}});
}

void TMapPickPdkForm::OpenPerennials()
{
    Fill(QStringLiteral("SELECT Farm, Pdk, CropName, Variety, Area, AutoRecID, MapLinkID FROM PerennialCropDetails "
                        "WHERE ([Current] <> 0) AND (ClientID = :ClientID) AND (FarmID NOT IN (SELECT ExcludedFarmID "
                        "FROM FarmFilter)) ORDER BY Farm, Pdk"),
         {{"Farm", "Farm"}, {"Pdk", "Pdk"}, {"CropName", "Crop"}, {"Variety", "Variety"}, {"Area", "Area"}});
}

void TMapPickPdkForm::Fill(const QString &SQL, const std::vector<TColumn> &Shown)
{
    const std::unique_ptr<TovQuery> q =
        dbUtil::OpenBoundQuery(SQL, {{QStringLiteral("ClientID"), AppContext::CurrentClientID}});
    FGrid->setColumnCount(int(Shown.size()));
    QStringList titles;
    for (const TColumn &c : Shown)
        titles << QLatin1String(c.Title);
    FGrid->setHorizontalHeaderLabels(titles);
    for (q->First(); !q->Eof(); q->Next()) {
        // Every column of the row is kept; the grid shows some of them.
        QVariantMap row;
        for (int i = 0; i < q->Fields().Count(); ++i) {
            TField *f = q->Field(i);
            row.insert(f->FieldName(), f->IsNull() ? QVariant() : f->AsVariant());
        }
        const int r = FGrid->rowCount();
        FGrid->insertRow(r);
        for (int c = 0; c < int(Shown.size()); ++c) {
            TField *f = q->FieldByName(QLatin1String(Shown[size_t(c)].Field));
            const bool flag = f->DataType() == ftBoolean;
            FGrid->setItem(r, c,
                           new QTableWidgetItem(flag ? (f->AsBoolean() ? QStringLiteral("Yes") : QStringLiteral("No"))
                                                     : f->AsString()));
        }
        FRows.push_back(row);
    }
    // The key columns stay in the rows but are not shown; the others are as wide as their headings and entries.
    for (int c = 0; c < int(Shown.size()); ++c)
        FGrid->setColumnHidden(c, QLatin1String(Shown[size_t(c)].Field).endsWith(QLatin1String("ID")));
    FGrid->resizeColumnsToContents();
    if (!FRows.empty())
        SelectRow(0);
}

void TMapPickPdkForm::ShowAssigned(int PdkID, int DataLinkID)
{
    const bool current =
        dbUtil::OpenBoundQuery(QStringLiteral("SELECT Count(*) FROM PaddockList WHERE (PaddockList.IsCurrent <> 0) AND "
                                              "(PaddockList.PdkID = :PdkID)"),
                               {{QStringLiteral("PdkID"), PdkID}})
            ->Field(0)
            ->AsInteger() > 0;
    const int row = current ? FindRow(QStringLiteral("PdkID"), PdkID) : -1;
    if (row < 0)
        return;
    SelectRow(row);
    FInfo->setText(QStringLiteral("Object currently assigned to ") + Value(row, QStringLiteral("Farm")).toString() +
                   QLatin1Char('/') + Value(row, QStringLiteral("Pdk")).toString());
    const auto holds = [&](const char *Field) { return Value(row, QLatin1String(Field)).toInt() == DataLinkID; };
    if (FMode == pmPasture) {
        FClearArable->setEnabled(holds("PastureMapID"));
        return;
    }
    FClearPdk->setEnabled(holds("PdkMapID"));
    FClearArable->setEnabled(holds("ArableMapID"));
}

QVariant TMapPickPdkForm::Value(int Row, const QString &Column) const
{
    return Row >= 0 && Row < RowCount() ? FRows[size_t(Row)].value(Column) : QVariant();
}

int TMapPickPdkForm::FindRow(const QString &Column, int Value) const
{
    for (int r = 0; r < RowCount(); ++r)
        if (FRows[size_t(r)].value(Column).toInt() == Value)
            return r;
    return -1;
}

int TMapPickPdkForm::CurrentRow() const
{
    const int row = FGrid->currentRow();
    return row >= 0 && row < RowCount() ? row : -1;
}

void TMapPickPdkForm::SelectRow(int Row)
{
    FGrid->selectRow(Row);
    FGrid->setCurrentCell(Row, 0);
}

void TMapPickPdkForm::Assign(MapPickPdk::TAssignKind Kind)
{
    const int row = CurrentRow();
    if (row < 0 || FObjectID <= 0)
        return;
    const bool perennial = Kind == MapPickPdk::akPerennial;
    if (!perennial && !Value(row, QStringLiteral("IsCurrent")).toBool() &&
        VekMessage::AskYesNoNoDefault(windowTitle(), QStringLiteral("Confirmation"),
                                      QLatin1Char('"') + Value(row, QStringLiteral("Pdk")).toString() +
                                          QStringLiteral("\" is not current .. continue anyway?"),
                                      VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    const QString field = MapPickPdk::LinkField(Kind);
    const int link = Value(row, field).toInt();
    int mode = 1;
    if (link > 0 && Kind != MapPickPdk::akPasture) {
        const int others = MapLinks::CountOtherMapLinks(link, FObjectID);
        if (others > 0) {
            bool cancelled = false;
            const bool add = MapLinks::AskMapAssignMode(perennial, others, cancelled);
            if (cancelled)
                return;
            mode = add ? 0 : 1;
        }
    }
    try {
        if (perennial)
            MapLinks::LinkPerennialToMapObject(Value(row, QStringLiteral("AutoRecID")).toInt(), FObjectID, link, mode);
        else
            MapLinks::CreateMapDataLinks(Value(row, QStringLiteral("PdkID")).toInt(), FObjectID, link, field, mode);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Assign Paddock Data Links"));
    }
    accept();
}

void TMapPickPdkForm::Unassign(MapPickPdk::TAssignKind Kind)
{
    const int row = CurrentRow();
    if (row < 0)
        return;
    if (Kind == MapPickPdk::akPerennial)
        MapLinks::UnlinkPerennialMapObject(Value(row, QStringLiteral("AutoRecID")).toInt());
    else
        MapLinks::EraseMapDataLinks(Value(row, QStringLiteral("PdkID")).toInt(), MapPickPdk::LinkField(Kind));
    accept();
}

namespace MapPickPdkScreen {

namespace {

bool Show(TMapObject *Object, TMapPickPdkForm::TMode Mode)
{
    TMapPickPdkForm form(Object, Mode);
    return KeyForms::ShowModal(&form) == QDialog::Accepted;
}

} // namespace

bool PickPaddockForMapObject(TMapObject *Object)
{
    return Show(Object, TMapPickPdkForm::pmPaddock);
}

bool ShowPastureAssignment(TMapObject *Object)
{
    return Show(Object, TMapPickPdkForm::pmPasture);
}

bool ShowPerennialAssignment(TMapObject *Object)
{
    const int plantings = dbUtil::OpenBoundQuery(QStringLiteral("SELECT Count(*) FROM PerennialCropDetails WHERE "
                                                                "([Current] <> 0) AND (ClientID = :ClientID)"),
                                                 {{QStringLiteral("ClientID"), AppContext::CurrentClientID}})
                              ->Field(0)
                              ->AsInteger();
    return plantings > 0 && Show(Object, TMapPickPdkForm::pmPerennial);
}

} // namespace MapPickPdkScreen
