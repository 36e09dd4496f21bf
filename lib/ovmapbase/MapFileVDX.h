#pragma once
// The layer exchange text (.vdx): layers with their objects, styles and vertices written from a view's visible
// layers and read back into a layer group. Numbers are written and read with "." whatever the locale, so a file
// travels between installations. The dialogs that ask for the file (export options, group import) live in the
// map's window library.

#include "lib/ovmapbase/MapStore.h"

#include <QString>

#include <functional>

enum TMapVDXDataMode { vxStart, vxEnd, vxEndSection };

// What the import's event is told about each object read.
struct TMapVDXEventData {
    TMapVDXDataMode Mode = vxEndSection;
    int Level = 0;
    QString LinkedDatabaseType;
    QString ClientID;
    QString DataTableName;
    QString JobNo;
    TMapObject *MapObject = nullptr;
    bool Accepted = false;
};
using TMapVDXDataEvent = std::function<void(TMapVDXEventData &AData)>;

namespace MapFileVDX {

// The export's choice of objects: with Restrict only those inside Visible, with IncludePartial those meeting it.
struct TVDXExport {
    QList<TMapLayer *> Layers; // the view's shown layers, in its order
    bool Restrict = false;
    bool IncludePartial = false;
    TMapRect Visible;
    bool ForceLoad = false;
    QString Product;
    QString Version;
    TMapCoordSystem Datum = mcWGS84;
};

// Writes the file; the number of objects written.
int WriteVDX(const QString &FileName, const TVDXExport &Export);

struct TVDXImportResult {
    int Added = 0;
    int Failed = 0;
};

// Reads the file into Group (in a map of the system MapSystem); ShowLayer (may be empty) shows each layer made.
// Failures raise with the line number.
TVDXImportResult ReadVDX(const QString &FileName, TMapLayerGroup *Group, const TMapVDXDataEvent &OnObject,
                         const std::function<void(TMapLayer *, bool Visible)> &ShowLayer);

} // namespace MapFileVDX
