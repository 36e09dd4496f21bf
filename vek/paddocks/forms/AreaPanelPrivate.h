#pragma once
// What the area page's source files share.

#include "lib/ovglob/GlobalTools.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/paddocks/forms/AreaPanel.h"
#include "vek/records/PABR.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/db/Settings.h"
#include "vek/base/VekMessage.h"

#include <QApplication>

#include <functional>

class TStringGrid;

namespace AreaPanelPrivate {

extern TAreaPanelForm *g_Page;

// The job context with its area lists made when missing.
TWizardData &Data();
int OperationID();
bool Sedrowick();
bool VitOnly();
bool ConversionRunning();
QString AreaUnit();
// The default float-to-text conversion, and cell values read back (0 for blank or bad text).
QString Num(double Value);
double CellNum(const TStringGrid *Grid, int Col, int Row);
double R3(double Value);
// "&" doubled, as captions show it.
QString Amp(QString Text);
void Trace(const QString &Routine, const QString &Text);
bool SameRowArea(const TAreaInfo &A, const TAreaInfo &B, bool Valves);
// The map's selection (MapAreaInfo): the page's zone picks and the map's clicks share it.
int IndexOfMapObject(int MapObjectID);
bool MapObjectSelected(const TAreaInfo &Area);
void SelectMapObject(const TAreaInfo &Area, bool Select);
void DeselectRowMapObjects(const TAreaInfo &Row);
TStyle HighlightStyle();
// The notice shown while a seeding job is edited; for an error its line breaks become carriage returns.
QString SeedingNoticeText(bool AsError);
QString WeatherStationName(int GaugeID);
// Runs a step of an event handler: a silent abort ends it, other errors go to the error trap.
void Guard(const QString &Routine, const std::function<void()> &Step);

} // namespace AreaPanelPrivate
