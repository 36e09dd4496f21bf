#include "lib/ovmapbase/MapVRTXML.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovmapbase/CoordConverter.h"
#include "lib/ovmapbase/MapColorReduce.h"
#include "lib/ovmapbase/MapCoords.h"
#include "lib/ovmapbase/MapLayerUtil.h"
#include "lib/ovmapbase/MapStore.h"
#include "lib/ovmapbase/MapVRTGlobal.h"
#include "lib/ovmapbase/dbMapUtil.h"
#include "lib/ovxml/ovXML.h"
#include "platform/rtl/SysUtils.h"

#include <QFileInfo>

#include <cmath>
#include <vector>

namespace MapVRTXML {

QString FloatText(double Value)
{
    if (Value == std::trunc(Value) && std::fabs(Value) < 1e15)
        return QString::number(qint64(Value));
    return QString::number(Value, 'g', 15);
}

QString OneDecimal(double Value)
{
    return QString::number(Value, 'f', 1);
}

QString EscapedText(const QString &Text)
{
    const QString escaped = ovXML::XMLEscape(Text);
    QString out;
    for (const char32_t c : escaped.toUcs4())
        if (c > 127)
            out += QStringLiteral("&#%1;").arg(quint32(c));
        else
            out += QChar(char16_t(c));
    return out;
}

} // namespace MapVRTXML

using namespace MapVRTXML;

namespace {

QString Hex6(qint64 Colour)
{
    return QLatin1Char('$') + QStringLiteral("%1").arg(quint32(Colour) & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

// The applicant row of a bin: found, its fields.
struct TBin {
    bool Found = false;
    int LayerID = 0, ImageID = 0, ConType = 0, ConID = 0;
    QString DefaultUnits;
    double DefaultRate = 0;
};

TBin ReadBin(int ProjectID, int BinNo)
{
    TBin bin;
    auto q = dbMapUtil::MapCreateQuery(
        QStringLiteral("SELECT LayerID, ImageID, ConType, ConID, DefaultUnits, DefaultRate FROM VRTApplicant WHERE "
                       "ProjectID=%1 AND ApplicantNo=%2")
            .arg(ProjectID)
            .arg(BinNo),
        {spMapNoClientID});
    if (q->IsEmpty())
        return bin;
    q->First();
    bin.Found = true;
    bin.LayerID = q->FieldByName(QStringLiteral("LayerID"))->AsInteger();
    bin.ImageID = q->FieldByName(QStringLiteral("ImageID"))->AsInteger();
    bin.ConType = q->FieldByName(QStringLiteral("ConType"))->AsInteger();
    bin.ConID = q->FieldByName(QStringLiteral("ConID"))->AsInteger();
    bin.DefaultUnits = q->FieldByName(QStringLiteral("DefaultUnits"))->AsString();
    bin.DefaultRate = q->FieldByName(QStringLiteral("DefaultRate"))->AsFloat();
    return bin;
}

QString ApplicantName(int ProjectID, int BinNo)
{
    auto q = dbMapUtil::MapCreateQuery(
        QStringLiteral("SELECT ConID FROM VRTApplicant WHERE ProjectID=%1 AND ApplicantNo=%2").arg(ProjectID).arg(BinNo),
        {spMapNoClientID});
    int conID = -1;
    if (!q->IsEmpty()) {
        q->First();
        if (!q->FieldByName(QStringLiteral("ConID"))->IsNull())
            conID = q->FieldByName(QStringLiteral("ConID"))->AsInteger();
    }
    if (conID == -1)
        return QStringLiteral("(unknown)");
    const QString name = dbMapUtil::MapDataSQLScalar(
        QStringLiteral("SELECT Consumable FROM Consumables WHERE ConID=%1").arg(conID), QString(), {spMapNoClientID});
    return name.isEmpty() ? QStringLiteral("(unknown)") : name;
}

QString ControllerOf(int ConType)
{
    switch (ConType) {
    case ctVRTChem:
        return QStringLiteral("SprayRate");
    case ctVRTDepth:
        return QStringLiteral("Depth");
    default:
        return QStringLiteral("SeedRate");
    }
}

} // namespace

TMapVRTXML::TMapVRTXML() = default;
TMapVRTXML::~TMapVRTXML() = default;

void TMapVRTXML::WriteLine(const QString &Line)
{
    FStream->write((Line + QStringLiteral("\r\n")).toLatin1());
}

void TMapVRTXML::WriteTag(const QString &Name, const std::optional<QString> &Value)
{
    const bool closing = Name.startsWith(QLatin1Char('/'));
    if (closing)
        FIndent -= 2;
    QString line = QString(std::max(FIndent, 0), QLatin1Char(' ')) + QLatin1Char('<') + Name + QLatin1Char('>');
    if (Value)
        line += *Value + QStringLiteral("</") + Name + QLatin1Char('>');
    WriteLine(line);
    if (!closing && !Value)
        FIndent += 2;
}

void TMapVRTXML::DoPolygonExport(int ProjectID, const QString &FileName)
{
    this->ProjectID = ProjectID;
    const QFileInfo info(FileName);
    this->FileName = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".xml");
    DoXMLExport(true);
}

void TMapVRTXML::DoBitmapExport(int ProjectID, const QString &FileName)
{
    this->ProjectID = ProjectID;
    const QFileInfo info(FileName);
    this->FileName = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".xml");
    DoXMLExport(false);
}

double TMapVRTXML::ProjectZone(bool Polygon)
{
    auto rows = dbMapUtil::MapCreateQuery(
        QStringLiteral("SELECT LayerID, ImageID FROM VRTApplicant WHERE ProjectID=%1").arg(ProjectID),
        {spMapNoClientID});
    TMapRect bounds{ClearedBound, -ClearedBound, -ClearedBound, ClearedBound};
    bool found = false;
    TMapCoordSystem system = mcWGS84;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const int id = rows->FieldByName(Polygon ? QStringLiteral("LayerID") : QStringLiteral("ImageID"))->AsInteger();
        auto q = dbMapUtil::MapCreateQuery(
            Polygon ? QStringLiteral("SELECT North, South, East, West FROM Layers WHERE LayerID=%1").arg(id)
                    : QStringLiteral("SELECT North, South, East, West, CoordSystem FROM Images WHERE ImageID=%1")
                          .arg(id),
            {spMapNoClientID});
        if (q->IsEmpty())
            continue;
        q->First();
        const TMapRect rect{q->FieldByName(QStringLiteral("West"))->AsFloat(),
                            q->FieldByName(QStringLiteral("North"))->AsFloat(),
                            q->FieldByName(QStringLiteral("East"))->AsFloat(),
                            q->FieldByName(QStringLiteral("South"))->AsFloat()};
        // A bitmap job's zone comes from its image's own system, as its rate grid does.
        if (!Polygon && !found && !q->FieldByName(QStringLiteral("CoordSystem"))->AsString().trimmed().isEmpty())
            system = MapCoords::TextAsCoordSystem(q->FieldByName(QStringLiteral("CoordSystem"))->AsString());
        if (!found)
            bounds = rect;
        else
            bounds = {std::min(bounds.West, rect.West), std::max(bounds.North, rect.North),
                      std::max(bounds.East, rect.East), std::min(bounds.South, rect.South)};
        found = true;
    }
    if (!found)
        throw Exception(QStringLiteral("Unable to decode bounding coordinates from project."));
    double e = 0, n = 0, zone = 0;
    MapCoords::ConvertCoords(system, (bounds.West + bounds.East) / 2, (bounds.North + bounds.South) / 2, 0, mcMGA94, e,
                             n, zone);
    return std::trunc(zone);
}

void TMapVRTXML::DoXMLExport(bool Polygon)
{
    FIndent = 0;
    FStream = std::make_unique<QFile>(FileName);
    if (!FStream->open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(QStringLiteral("Cannot create file \"%1\".").arg(FileName));
    try {
        WriteLine(QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\" ?>"));
        WriteTag(QStringLiteral("Vrt"));
        WriteTag(QStringLiteral("General"));
        WriteTag(QStringLiteral("Format"), Polygon ? QStringLiteral("Polygon") : QStringLiteral("Bitmap"));
        WriteTag(QStringLiteral("Version"), QStringLiteral("1.0"));
        WriteTag(QStringLiteral("CoordSystem"), QStringLiteral("MGA94"));
        FZone = ProjectZone(Polygon);
        WriteTag(QStringLiteral("Zone"), FloatText(FZone));
        WriteTag(QStringLiteral("CreateDate"), SysUtils::DateToStr(std::trunc(TMapManager::Instance()->GetNow())));
        WriteTag(QStringLiteral("Creator"), QStringLiteral("Olvenmar Technologies"));
        WriteTag(QStringLiteral("CustomerName"), EscapedText(CustomerName));
        WriteTag(QStringLiteral("FarmName"), EscapedText(FarmName));
        WriteTag(QStringLiteral("FieldName"), EscapedText(FieldName));
        WriteTag(QStringLiteral("Note"), EscapedText(Note));
        const int unitType = dbMapUtil::MapSQLScalar(
            QStringLiteral("SELECT UnitType FROM VRTProjects WHERE ProjectID=%1").arg(ProjectID), 0, {spMapNoClientID},
            QString());
        WriteTag(QStringLiteral("AreaUnit"), unitType == 0 ? QStringLiteral("Ha") : QStringLiteral("Acres"));
        WriteTag(QStringLiteral("Layers"));
        std::vector<TBin> bins;
        for (int i = 0; i < 4; ++i) {
            bins.push_back(ReadBin(ProjectID, i));
            const TBin &bin = bins.back();
            if (!bin.Found || (Polygon ? bin.LayerID : bin.ImageID) <= 0)
                continue;
            if (bin.ConType != ctVRTDepth && bin.ConID == 0)
                throw Exception(QStringLiteral("No Applicant chosen for Bin ") + QString::number(i + 1));
            WriteTag(QStringLiteral("Layer"));
            WriteTag(QStringLiteral("ID"), QString::number(i + 1));
            WriteTag(QStringLiteral("Name"), QStringLiteral("Bin ") + QString::number(i + 1));
            WriteTag(QStringLiteral("Controller"), ControllerOf(bin.ConType));
            WriteTag(QStringLiteral("Resource"), QStringLiteral("1"));
            WriteTag(QStringLiteral("Applicant"), EscapedText(ApplicantName(ProjectID, i)));
            WriteTag(QStringLiteral("Target"), MapVRTGlobal::GetVRTUnitType(bin.DefaultUnits));
            WriteTag(QStringLiteral("TargetUnit"), EscapedText(MapVRTGlobal::GetFirstUnit(bin.DefaultUnits)));
            WriteTag(QStringLiteral("DefaultRate"), FloatText(bin.DefaultRate));
            WriteTag(QStringLiteral("/Layer"));
        }
        WriteTag(QStringLiteral("/Layers"));
        WriteTag(QStringLiteral("/General"));
        WriteTag(QStringLiteral("Layers"));
        for (int i = 0; i < 4; ++i) {
            const TBin &bin = bins[size_t(i)];
            if (!bin.Found || (Polygon ? bin.LayerID : bin.ImageID) <= 0 || bin.ConID == 0)
                continue;
            WriteTag(QStringLiteral("Layer"));
            WriteTag(QStringLiteral("ID"), QString::number(i + 1));
            if (Polygon)
                WritePolygons(bin.LayerID, true, bin.ConID, bin.DefaultRate);
            else
                WriteRateGrid(bin.ImageID, i, bin.DefaultRate);
            WriteTag(QStringLiteral("/Layer"));
        }
        WriteTag(QStringLiteral("/Layers"));
        if (BoundaryLayerID > 0) {
            WriteTag(QStringLiteral("BoundaryLayer"));
            WritePolygons(BoundaryLayerID, false, 0, 0);
            WriteTag(QStringLiteral("/BoundaryLayer"));
        }
        if (ExclusionLayerID > 0) {
            WriteTag(QStringLiteral("ExclusionLayer"));
            WritePolygons(ExclusionLayerID, false, 0, 0);
            WriteTag(QStringLiteral("/ExclusionLayer"));
        }
        WriteTag(QStringLiteral("/Vrt"));
    } catch (...) {
        FStream->close();
        FStream.reset();
        throw;
    }
    FStream->close();
    FStream.reset();
}

void TMapVRTXML::WritePolygons(int LayerID, bool WithRates, int ConID, double DefaultRate)
{
    TMapLayer *layer = TMapManager::Instance()->ForceLoadLayerID(LayerID);
    if (!layer)
        throw Exception(QStringLiteral("Layer not found?"));
    const TMapCoordSystem system = layer->Map() ? layer->Map()->CoordSystem : mcWGS84;
    for (TMapObject *object : layer->Objects()) {
        if (object->ObjectType != 1)
            continue;
        object->ForceLoad();
        const TMapColor colour = object->Style().stFillColor;
        WriteTag(QStringLiteral("Polygon"));
        WriteTag(QStringLiteral("ID"), QString::number(object->GetID()));
        WriteTag(QStringLiteral("RGBColor"), Hex6(colour));
        if (WithRates) {
            auto q = dbMapUtil::MapCreateQuery(
                QStringLiteral("SELECT ActualRate FROM VRTColorRates WHERE ProjectID=%1 AND ConID=%2 AND ColorID=%3")
                    .arg(ProjectID)
                    .arg(ConID)
                    .arg(colour),
                {spMapNoClientID});
            double rate = DefaultRate;
            if (!q->IsEmpty()) {
                q->First();
                if (!q->FieldByName(QStringLiteral("ActualRate"))->IsNull())
                    rate = q->FieldByName(QStringLiteral("ActualRate"))->AsFloat();
            }
            WriteTag(QStringLiteral("TargetRate"), FloatText(rate));
        }
        WriteTag(QStringLiteral("Points"));
        for (int i = 0; i < object->PointCount(); ++i) {
            double e = 0, n = 0;
            CoordConverter::TranslateCoords(system, object->Point(i)->GetX(), object->Point(i)->GetY(), FZone, mcMGA94,
                                            e, n);
            WriteTag(QStringLiteral("Point"));
            WriteTag(QStringLiteral("X"), FloatText(e));
            WriteTag(QStringLiteral("Y"), FloatText(n));
            WriteTag(QStringLiteral("Z"), QStringLiteral("0"));
            WriteTag(QStringLiteral("/Point"));
        }
        WriteTag(QStringLiteral("/Points"));
        WriteTag(QStringLiteral("/Polygon"));
    }
}

void TMapVRTXML::WriteRateGrid(int ImageID, int BinNum, double DefaultRate)
{
    auto image = dbMapUtil::MapCreateQuery(
        QStringLiteral("SELECT ImagePath, North, South, East, West, CoordSystem FROM Images WHERE ImageID=%1").arg(ImageID),
        {spMapNoClientID});
    if (image->IsEmpty())
        return;
    image->First();
    struct TEntry {
        TMapColor Colour;
        double Rate;
    };
    std::vector<TEntry> entries{{0xFFFFFF, DefaultRate}};
    {
        TovQuery *q = dbMapUtil::MapFetchSQL(
            QStringLiteral("SELECT ColorID, ActualRate FROM VRTColorRatesTemp WHERE BinNum=%1").arg(BinNum),
            {spMapNoClientID});
        try {
            for (q->First(); !q->Eof(); q->Next()) {
                TField *rate = q->FieldByName(QStringLiteral("ActualRate"));
                entries.push_back({q->FieldByName(QStringLiteral("ColorID"))->AsInteger(),
                                   rate->IsNull() || rate->AsFloat() <= 0.0001 ? DefaultRate : rate->AsFloat()});
            }
        } catch (...) {
            dbMapUtil::MapClearSQL();
            throw;
        }
        dbMapUtil::MapClearSQL();
    }
    QImage bitmap;
    LoadBitmapAndReduceColors(bitmap, image->FieldByName(QStringLiteral("ImagePath"))->AsString());
    const QString systemText = image->FieldByName(QStringLiteral("CoordSystem"))->AsString();
    const TMapCoordSystem system = systemText.trimmed().isEmpty() ? mcWGS84 : MapCoords::TextAsCoordSystem(systemText);
    double east = 0, north = 0, west = 0, south = 0;
    CoordConverter::TranslateCoords(system, image->FieldByName(QStringLiteral("East"))->AsFloat(),
                                    image->FieldByName(QStringLiteral("North"))->AsFloat(), FZone, mcMGA94, east, north);
    CoordConverter::TranslateCoords(system, image->FieldByName(QStringLiteral("West"))->AsFloat(),
                                    image->FieldByName(QStringLiteral("South"))->AsFloat(), FZone, mcMGA94, west, south);
    double w = 0, h = 0;
    MapCoords::MapRectDimensions({west, north, east, south}, mcMGA94, w, h);
    if (w / bitmap.width() > PixelSize)
        PixelSize = std::nearbyint(w / bitmap.width());
    const int cellsX = int(std::nearbyint(w / PixelSize)), cellsY = int(std::nearbyint(h / PixelSize));
    const double stepX = double(bitmap.width()) / cellsX, stepY = double(bitmap.height()) / cellsY;
    WriteTag(QStringLiteral("North"), OneDecimal(north));
    WriteTag(QStringLiteral("West"), OneDecimal(west));
    WriteTag(QStringLiteral("MetresPerCellX"), FloatText(PixelSize));
    WriteTag(QStringLiteral("MetresPerCellY"), FloatText(PixelSize));
    WriteTag(QStringLiteral("CellsX"), QString::number(cellsX));
    WriteTag(QStringLiteral("CellsY"), QString::number(cellsY));
    WriteTag(QStringLiteral("Rates"));
    for (const TEntry &entry : entries)
        WriteTag(QStringLiteral("Rate"), OneDecimal(entry.Rate));
    WriteTag(QStringLiteral("/Rates"));
    WriteTag(QStringLiteral("Colors"));
    for (const TEntry &entry : entries)
        WriteTag(QStringLiteral("RGBColor"), Hex6(entry.Colour));
    WriteTag(QStringLiteral("/Colors"));
    WriteTag(QStringLiteral("Rows"));
    for (int j = 0; j < cellsY; ++j) {
        const int y = std::min(bitmap.height() - 1, int(j * stepY));
        QString row;
        for (int i = 0; i < cellsX; ++i) {
            const int x = std::min(bitmap.width() - 1, int(i * stepX));
            const QRgb pixel = bitmap.pixel(x, y);
            // The stored colours put blue in the high byte.
            const TMapColor colour = TMapColor((qBlue(pixel) << 16) | (qGreen(pixel) << 8) | qRed(pixel));
            size_t index = 0;
            for (size_t k = 0; k < entries.size(); ++k)
                if (entries[k].Colour == colour) {
                    index = k;
                    break;
                }
            row += QStringLiteral("%1").arg(uint(index) & 0xFFu, 2, 16, QLatin1Char('0')).toUpper();
        }
        WriteTag(QStringLiteral("Row"), row);
    }
    WriteTag(QStringLiteral("/Rows"));
}

void TMapVRTXML::LoadBitmapAndReduceColors(QImage &Bitmap, const QString &FileName)
{
    if (!QFileInfo::exists(FileName))
        throw Exception(QStringLiteral("The image file %1 could not be found!").arg(FileName));
    MapUtil::LoadBitmap(FileName, Bitmap);
    const int bits = MapColorReduce::BitCount(Bitmap);
    if (TMapManager::Instance()->VRT256) {
        if (bits != 1 && bits != 4 && bits != 8)
            Bitmap = MapColorReduce::ReduceColors(Bitmap, 8);
    } else if (bits != 1 && bits != 4) {
        Bitmap = MapColorReduce::ReduceColors(Bitmap, 4);
    }
}
