#pragma once
// ESRI shapefiles (.shp with its .shx index and .dbf attribute table) read into map layers and written from them,
// with the ArcXML project that lists the files of an export. Every count and offset read from a file is checked
// against the file before it is used; a damaged file is refused with the format's one message.
//
// The questions an import asks (the file's coordinate system, the label fields) go through MapShapeHooks(), which
// the map's window library fills; the interactive entry points that open file dialogs live there too.

#include "lib/ovmapbase/MapStore.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

namespace MapFileShape {

enum TMapSHPDataMode { deOpen, deWrite, deRead, deClose };
// The data mode's event: shown every object made (deRead) or offered (deWrite); setting AIgnoreObject drops it.
using TMapSHPDataEvent = std::function<void(TMapSHPDataMode AEvent, TMapObject *AMapObject, bool &AIgnoreObject)>;

// One character field of the attribute table. Offset counts from the record's deletion flag (byte 0).
struct TShapeLabelInfo {
    TShapeLabelInfo(int AOffset = 0, int ALength = 0) : Offset(AOffset), Length(ALength) {}
    int Offset = 0;
    int Length = 0;
    bool Selected = false;
};
struct TShapeField {
    QString Name;
    TShapeLabelInfo Info;
};
using TShapeFields = QList<TShapeField>;

struct TMapShapeHooks {
    // The file's system and zone, asked when a point is no valid WGS 84 position; false: the user cancelled.
    std::function<bool(TMapCoordSystem &System, double &Zone)> PickCoordSystem;
    // Which fields become labels (their Selected flags); false: cancelled. Descriptors are the raw 32-byte ones.
    std::function<bool(const QString &DBFFileName, TShapeFields &Fields, const QList<QByteArray> &Descriptors)>
        SelectLabelFields;
};
TMapShapeHooks &MapShapeHooks();

extern const QString InvalidShapeFileText;

// The file beside FileName with its stem and the extension Ext (".shx") in any letter case; empty when none.
QString FindCompanionFile(const QString &FileName, const QString &Ext);

class EShapeFile : public Exception {
public:
    using Exception::Exception;
};

// One record of a .shp: its number, shape type, part starts and points (X, Y) as the file holds them. Point and
// MultiPoint records have no parts; other types no points.
struct TShapeRecord {
    int RecNo = 0;
    int ShapeType = 0;
    std::vector<qint32> Parts;
    std::vector<double> X, Y;
};

// The records of a .shp, through its .shx when one is beside it, else one after another. A header or record that
// points outside the file raises EShapeFile with InvalidShapeFileText.
class TShapeReader {
public:
    explicit TShapeReader(const QString &FileName);
    // False after the last record.
    bool Next(TShapeRecord &Record);

private:
    QByteArray FShp, FShx;
    bool FIndexed = false;
    qint64 FOffset = 100;
    qint64 FIndexPos = 100;
};

// Imports one file into Layer. With an event (data mode) no attribute is read and every valid object is shown to
// it; without one, character fields become labels on "layer - field" layers of the layer's group, which ShowLayer
// (may be empty) adds to the view. A cancelled coordinate question ends in the silent abort. False, after a note,
// when the file is refused before anything of it is read (not a shapefile; without its attribute table outside
// data mode) or the label fields' choice is cancelled.
bool MapImportShapeFile(TMapLayer *Layer, const QString &FileName, const TMapSHPDataEvent &Event,
                        const std::function<void(TMapLayer *)> &ShowLayer = {});

// The field selector's sample of a field: the first record's text that is not blank; "(Field not found)" when no
// descriptor bears the name.
QString ShapeFieldSample(const QString &DBFFileName, const QString &FieldName, const QList<QByteArray> &Descriptors);

// ---- Export ----------------------------------------------------------------------------------------------------

// The restriction of an export to a view's visible rectangle.
struct TShapeFilter {
    bool Restrict = false;
    bool IncludePartial = false;
    TMapRect Visible;
};
// With the restriction on, the object's bounds must meet the visible rectangle (partly shown included) or lie
// inside it.
bool PassesFilter(const TMapObject *Object, const TShapeFilter &Filter);

// The unit's export state between calls: the project of the current interactive export.
struct TShapeProjectLayer {
    QString Name;
    int N = 0;
    QString Word;
    TMapObjectStyle Style;
};
struct TShapeProject {
    TShapeFilter Filter;
    int FileCount = 0;
    TMapRect Extent;
    // The zone of the first file of the export; -1 before one was written.
    double Zone = -1;
    QList<TShapeProjectLayer> Layers;
};
TShapeProject &ShapeProject();

// Writes Layer's objects of ObjectType as ShapeType (1, 3 or 5) to FileName (.shp and .shx, and the .dbf unless an
// event writes the attributes), in Target; a zoned grid target puts every point in the zone of the file's first
// point. The file joins the project; the number of records written.
int WriteShapeFile(const QString &FileName, TMapLayer *Layer, int ObjectType, int ShapeType, TMapCoordSystem Target,
                   const TShapeFilter &Filter, const TMapSHPDataEvent &Event);

// The passes of the interactive export over Layers (the view's exportable layers, in order) into Folder, then the
// project file; the number of records written. The caller shows the message.
int ExportShapeLayers(const QList<TMapLayer *> &Layers, const QString &Folder, TMapCoordSystem Target,
                      const TShapeFilter &Filter);
// The layer's polygons in WGS 84 without restriction to FileName with the extension ".shp"; the .dbf is the event's.
bool MapExportShapeFile(const QString &FileName, TMapLayer *Layer, const TMapSHPDataEvent &Event);
// The layer's polygons meeting Visible, in WGS 84, to Folder/"vrt_<layer>.shp" (the file name in lower case).
bool MapExportShapeFileForVRT(TMapLayer *Layer, const QString &Folder, const TMapRect &Visible);

// The project's system name and map units for a target system and zone.
QString ProjectSystemName(TMapCoordSystem System, double Zone);
QString ProjectUnits(TMapCoordSystem System);
// The ".prj" text (ESRI's well-known text) written beside each exported file for WGS 84, GDA94 and the MGA94 and
// AMG84 grids in a zone from 1 to 60; empty for a system it does not name.
QString ProjectionText(TMapCoordSystem System, double Zone);
// The system and zone a ".prj" text names, for those ProjectionText writes (by ESRI's or EPSG's name); False for
// any other, which the import then asks for.
bool ReadProjectionText(const QString &Text, TMapCoordSystem &System, double &Zone);
// "VEKExport.AXL" in Folder, listing the project's files.
void WriteArcXMLProject(const QString &Folder, TMapCoordSystem Target);

} // namespace MapFileShape
