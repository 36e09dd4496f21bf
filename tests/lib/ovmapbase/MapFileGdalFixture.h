#pragma once
// The fixtures of the GIS file tests: the map model with the import questions cleared, GDAL's tools run at test
// time (ogr2ogr makes files, ogrinfo prints their vertices, GeoJSON with 17 figures reads ours back), and an
// object's vertices split at its part breaks. Tests skip with "gdal-bin not installed" when the tools are absent.

#include "lib/ovmapbase/MapFileShape.h"
#include "tests/lib/ovmapbase/MapModelFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <utility>

namespace MapFileGdal {

using namespace MapFileShape;


using TRing = QList<std::pair<double, double>>;
using TFeature = QList<TRing>;

class MapFileShapeTest : public MapModelFixture::MapModel {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("ogr2ogr")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("ogrinfo")).isEmpty())
            GTEST_SKIP() << "gdal-bin not installed";
        MapModel::SetUp();
        SavedHooks = MapShapeHooks();
        MapShapeHooks() = {};
    }
    void TearDown() override
    {
        if (!M)
            return;
        MapShapeHooks() = SavedHooks;
        MapModel::TearDown();
    }
    static QString Run(const QString &Program, const QStringList &Arguments)
    {
        QProcess p;
        p.start(Program, Arguments);
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // A shapefile of the WKT lines (with the fields' values after each) of that geometry type.
    QString Make(const QString &Name, const QString &Type, const QStringList &Fields, const QStringList &Rows,
                 const QStringList &Extra = {}) const
    {
        const QString csv = Dir + QLatin1Char('/') + Name + QStringLiteral(".csv");
        QFile f(csv);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((QStringList{QStringLiteral("WKT")} + Fields).join(QLatin1Char(',')).toUtf8() + "\n");
        for (const QString &row : Rows)
            f.write(row.toUtf8() + "\n");
        f.close();
        const QString shp = Dir + QLatin1Char('/') + Name + QStringLiteral(".shp");
        Run(QStringLiteral("ogr2ogr"), QStringList{QStringLiteral("-f"), QStringLiteral("ESRI Shapefile"), shp, csv,
                                                   QStringLiteral("-oo"), QStringLiteral("GEOM_POSSIBLE_NAMES=WKT"),
                                                   QStringLiteral("-oo"), QStringLiteral("KEEP_GEOM_COLUMNS=NO"),
                                                   QStringLiteral("-oo"), QStringLiteral("AUTODETECT_TYPE=YES"),
                                                   QStringLiteral("-nlt"), Type} +
                                           Extra);
        return shp;
    }
    // The features as ogrinfo prints them: rings (or points of a multipoint) of X, Y.
    static QList<TFeature> OgrFeatures(const QString &Shp)
    {
        QList<TFeature> features;
        // Rings as the file holds them, not regrouped into polygons.
        const QString text = Run(QStringLiteral("ogrinfo"), {QStringLiteral("--config"), QStringLiteral("OGR_ORGANIZE_POLYGONS"),
                                                            QStringLiteral("SKIP"), QStringLiteral("-al"), QStringLiteral("-q"),
                                                            QStringLiteral("-geom=ISO_WKT"), Shp});
        static const QRegularExpression geometry(QStringLiteral("^  (POINT|MULTIPOINT|LINESTRING|MULTILINESTRING|"
                                                                "POLYGON|MULTIPOLYGON)[^(]*(\\(.*\\))$"));
        static const QRegularExpression group(QStringLiteral("\\(([^()]*)\\)"));
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            const auto m = geometry.match(line);
            if (!m.hasMatch())
                continue;
            TFeature feature;
            for (auto g = group.globalMatch(m.captured(2)); g.hasNext();) {
                TRing ring;
                for (const QString &vertex : g.next().captured(1).split(QLatin1Char(','))) {
                    const QStringList xy = vertex.trimmed().split(QLatin1Char(' '));
                    ring << std::pair{xy.at(0).toDouble(), xy.at(1).toDouble()};
                }
                feature << ring;
            }
            features << feature;
        }
        return features;
    }
    // An object's vertices split at its part breaks.
    static TFeature Parts(const TMapObject *Object)
    {
        TFeature parts;
        for (const TMapPoint *p : Object->Points()) {
            if (parts.isEmpty() || (p->Flags() & pfBreak))
                parts << TRing{};
            parts.last() << std::pair{p->GetX(), p->GetY()};
        }
        return parts;
    }
    // Imported is what the import answers: false for a file refused before anything of it was read.
    TMapLayer *ImportLayer(const QString &Name, const QString &Shp, TMapCoordSystem System = mcWGS84,
                           bool Imported = true)
    {
        TMap *map = NewMap(System);
        TMapLayer *layer = NewLayer(map, Name);
        EXPECT_EQ(MapImportShapeFile(layer, Shp, {}), Imported) << Name.toStdString();
        return layer;
    }
    QByteArray Bytes(const QString &File) const { return TestSupport::FileBytes(File); }
    void Write(const QString &File, const QByteArray &Bytes) const
    {
        QFile f(File);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Bytes);
    }

    TMapShapeHooks SavedHooks;
};

// The program's files read back by GDAL: every vertex as GeoJSON with 17 figures (every double kept).
class MapFileShapeExportTest : public MapFileShapeTest {
protected:
    static QJsonArray GeoJsonFeatures(const QString &Shp)
    {
        const QString json = Shp + QStringLiteral(".json");
        QFile::remove(json);
        Run(QStringLiteral("ogr2ogr"), {QStringLiteral("-f"), QStringLiteral("GeoJSON"), QStringLiteral("-lco"),
                                        QStringLiteral("SIGNIFICANT_FIGURES=17"), json, Shp});
        QFile f(json);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(f.readAll()).object()[QStringLiteral("features")].toArray();
    }
    // ogrinfo reads the whole file set without a complaint.
    static void ReadsCleanly(const QString &Shp)
    {
        QProcess p;
        p.start(QStringLiteral("ogrinfo"), {QStringLiteral("-al"), QStringLiteral("-q"), Shp});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0);
        EXPECT_EQ(p.readAllStandardError(), QByteArray()) << Shp.toStdString();
    }
    // GDAL prints 17 figures but drops a rounding tail (150.01899999999998 becomes 150.019): such a value is the
    // model's at 15 figures; every other one is the model's exactly.
    static bool Same(double Gdal, double Ours)
    {
        return Gdal == Ours || Gdal == QString::number(Ours, 'g', 15).toDouble();
    }
    static bool Same(const QList<std::pair<double, double>> &Gdal, const QList<std::pair<double, double>> &Ours)
    {
        if (Gdal.size() != Ours.size())
            return false;
        for (int i = 0; i < Gdal.size(); ++i)
            if (!Same(Gdal[i].first, Ours[i].first) || !Same(Gdal[i].second, Ours[i].second))
                return false;
        return true;
    }
    static double Signed(const QJsonArray &Ring)
    {
        double sum = 0;
        for (int i = 0; i + 1 < Ring.size(); ++i)
            sum += Ring[i][0].toDouble() * Ring[i + 1][1].toDouble() - Ring[i + 1][0].toDouble() * Ring[i][1].toDouble();
        return sum;
    }
};

} // namespace MapFileGdal
