/*
 * Builds a menu of import and export commands whose actions share one wrapper: run the step on the
 * form's view, list the layers again, then redraw. The menu belongs to the bar, and the
 * connections end with the form.
 */
#include "vek/farmmap/forms/FarmMapExchange.h"

#include "lib/ovglob/AppHooks.h"
#include "lib/ovmap/MapFileExchange.h"
#include "lib/ovmap/MapView.h"
#include "vek/farmmap/forms/FarmMapView.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

namespace FarmMapExchange {

void AddCommands(TFarmMapViewForm *Form, QMenuBar *Bar)
{
    QMenu *menu = Bar->addMenu(QStringLiteral("&GIS Data"));
    menu->setObjectName(QStringLiteral("GisMenu"));
    // Form and Step are captured by value because this lambda is gone when the action fires.
    // Form->MapView is read only at that moment, which matters because the form's constructor
    // calls AddCommands before it creates the view. A step that throws skips the refresh and the
    // redraw.
    const auto add = [Form, menu](const char *Name, const QString &Caption, auto Step) {
        QAction *action = menu->addAction(Caption);
        action->setObjectName(QLatin1String(Name));
        QObject::connect(action, &QAction::triggered, Form, [Form, Step] {
            AppHooks::Guarded([Form, Step] {
                Step(Form->MapView);
                Form->RefreshLayerList();
                Form->MapView->InvalidateMap();
            });
        });
    };
    add("ImportShapeFiles", QStringLiteral("Import &ESRI Shape Files..."),
        [](TMapView *View) { MapFileExchange::MapImportShapeFile(View); });
    add("ExportShapeFiles", QStringLiteral("Export ESRI &Shape Files..."),
        [](TMapView *View) { MapFileExchange::MapExportShapeFile(View); });
    add("ImportMapInfo", QStringLiteral("Import &MapInfo File..."),
        [](TMapView *View) { MapFileExchange::ImportMapInfoFile(View); });
    add("ImportDXF", QStringLiteral("Import AutoCad &DXF File..."),
        [](TMapView *View) { MapFileExchange::MapImportDXFFile(View); });
    add("ExportDXF", QStringLiteral("Export AutoCad D&XF File..."),
        [](TMapView *View) { MapFileExchange::MapExportDXFFile(View); });
    menu->addSeparator();
    add("ImportLayers", QStringLiteral("&Import Layers..."),
        [](TMapView *View) { MapFileExchange::MapImportVDX(View, QString(), nullptr, {}); });
    // The export is given the running application's name and version, read when the command is
    // used.
    add("ExportLayers", QStringLiteral("E&xport Layers..."), [](TMapView *View) {
        MapFileExchange::MapExportVDX(View, QString(), true, false, true, QCoreApplication::applicationName(),
                                      QCoreApplication::applicationVersion());
    });
}

} // namespace FarmMapExchange
