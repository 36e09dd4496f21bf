#pragma once
// The map package's shared state and small helpers: the map database alias, the metric switch and area unit,
// the map hourglass, safe division, text helpers, the map help file and the temporary "." separator switch.
// GUI thread only: everything here is unsynchronised process-wide state.

#include <QChar>
#include <QString>

#include <functional>

class QAbstractItemModel;
class TStringList;
class TUnitInfo;
class TUnitsList;

extern QString gMapDatabaseName;
// Set by the host from the client's measurement system; read by the coordinate, distance and area texts.
extern bool gMetric;
// True while the print designer is open.
extern bool gPrinting;
// A UnitID of the core units list; 0 for none.
extern int gAreaUnit;
// Set by a host that hides layers from the map's own walks over its objects.
extern bool gAlternateHost;
extern QChar gCurrentDecimalSeparator;
extern QChar gCurrentThousandSeparator;

namespace MapGlobal {

// The map hourglass: a nesting count of its own that drives the application's override cursor.
void PushCursorWait();
void PopCursorWait();
// After errors: the count back to 0 and the default cursor.
void ForceDefaultCursor();
int CursorWaitCount();

double SafeDiv(double Numerator, double Denominator);
QString TrimWithEllipsis(const QString &Text, int MaxLen);
// The whole text is a number with "." as decimal point (sign and exponent allowed).
bool IsNumeric(const QString &Text);
// Default unless IsNumeric accepts the text and the locale's conversion reads it.
double StrToFloatDef(const QString &Text, double Default);
// Trimmed, without regard to case; -1 when absent.
int StrInList(const TStringList &List, const QString &Text);
// The index of the first matching entry of a list; -1 when none.
int FindStrInObject(const TStringList &List, const QString &Text, bool Partial, bool CaseSensitive, int &MatchPos);
// The row of the first matching cell of a grid (row by row from StartRow, each row from StartCol); its column in
// FoundCol. -1 when none, or for no grid.
int FindStrInObject(const QAbstractItemModel *Grid, const QString &Text, bool Partial, bool CaseSensitive,
                    int &MatchPos, int StartCol, int StartRow, int &FoundCol);

// The core units list, as the host keeps it (it may be rebuilt, so it is asked for each time).
void SetUnitsSource(const std::function<const TUnitsList *()> &Source);
// The unit gAreaUnit names; nullptr for none or an ID the list does not hold.
const TUnitInfo *AreaUnit();

// The application's help file, as the host keeps it. Without a host the map keeps its own name and shows nothing.
struct THelpHost {
    std::function<QString()> HelpFile;
    std::function<void(const QString &)> SetHelpFile;
    std::function<void(int)> ShowHelpContext;
};
void SetHelpHost(const THelpHost &Host);
// Shows a topic of "mapping.chm"; the application's help file is restored also when showing raises.
void MappingHelpContext(int Context);

// The debug output of the map code: lines for a developer's listener, never shown to the user. The host (or a
// test) may take them; without a listener they go nowhere.
void DebugOutput(const QString &Text);
void SetDebugSink(const std::function<void(const QString &)> &Sink);
// The folder of the user's log files (diagnosis reports go there); empty until the program's start-up sets it.
void SetLogFolder(const QString &Folder);
QString LogFolder();

// "." and "," for SQL text and files; always undo with SwitchLocaleToCurrent in a guarded block. Does not nest.
void SwitchLocaleToAus();
void SwitchLocaleToCurrent();

} // namespace MapGlobal

// The map hourglass for the length of a scope.
class TMapWaitCursor {
public:
    TMapWaitCursor() { MapGlobal::PushCursorWait(); }
    ~TMapWaitCursor() { MapGlobal::PopCursorWait(); }
    TMapWaitCursor(const TMapWaitCursor &) = delete;
    TMapWaitCursor &operator=(const TMapWaitCursor &) = delete;
};
