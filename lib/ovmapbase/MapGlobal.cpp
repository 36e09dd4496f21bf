#include "lib/ovmapbase/MapGlobal.h"

#include "lib/ovmapbase/UnitInfo.h"
#include "lib/ovutil/BusyCount.h"
#include "lib/ovutil/ovSysUtils.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SeparatorSwitch.h"
#include "platform/rtl/SysUtils.h"

#include <QAbstractItemModel>
#include <QCursor>
#include <QGuiApplication>
#include <QRegularExpression>

QString gMapDatabaseName;
bool gMetric = false;
bool gPrinting = false;
int gAreaUnit = 0;
bool gAlternateHost = false;
QChar gCurrentDecimalSeparator = QLatin1Char('.');
QChar gCurrentThousandSeparator = QLatin1Char(',');

namespace MapGlobal {
namespace {

TBusyCount &CursorWait()
{
    static TBusyCount count;
    return count;
}

QString g_ownHelpFile;

THelpHost &HelpHost()
{
    static THelpHost host;
    return host;
}

QString CurrentHelpFile()
{
    return HelpHost().HelpFile ? HelpHost().HelpFile() : g_ownHelpFile;
}

void SetCurrentHelpFile(const QString &FileName)
{
    if (HelpHost().SetHelpFile)
        HelpHost().SetHelpFile(FileName);
    else
        g_ownHelpFile = FileName;
}

bool Matches(QString Candidate, const QString &Text, bool Partial, bool CaseSensitive, int &MatchPos)
{
    if (!CaseSensitive)
        Candidate = Candidate.toLower();
    if (Partial) {
        const int at = int(Candidate.indexOf(Text));
        if (at < 0)
            return false;
        MatchPos = at + 1;
        return true;
    }
    if (Candidate != Text)
        return false;
    MatchPos = 1;
    return true;
}

} // namespace

void PushCursorWait()
{
    CursorWait().Begin();
}

void PopCursorWait()
{
    CursorWait().End();
}

void ForceDefaultCursor()
{
    CursorWait().Reset();
}

int CursorWaitCount()
{
    return CursorWait().Count();
}

double SafeDiv(double Numerator, double Denominator)
{
    return ovSysUtils::SafeDivide(Numerator, Denominator);
}

QString TrimWithEllipsis(const QString &Text, int MaxLen)
{
    if (Text.length() <= MaxLen)
        return Text;
    return Text.left(MaxLen) + QStringLiteral("...");
}

bool IsNumeric(const QString &Text)
{
    // The whole text in the runtime's locale-independent number form, whatever the user's separators.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!number.match(Text).hasMatch())
        return false;
    bool ok = false;
    Text.toDouble(&ok);
    return ok;
}

double StrToFloatDef(const QString &Text, double Default)
{
    if (Text.isEmpty() || !IsNumeric(Text))
        return Default;
    double value = 0;
    return SysUtils::TryStrToFloat(Text, value) ? value : Default;
}

int StrInList(const TStringList &List, const QString &Text)
{
    const QString wanted = Text.trimmed();
    for (int i = 0; i < List.Count(); ++i)
        if (List[i].trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int FindStrInObject(const TStringList &List, const QString &Text, bool Partial, bool CaseSensitive, int &MatchPos)
{
    MatchPos = 0;
    if (Text.isEmpty())
        return -1;
    const QString wanted = CaseSensitive ? Text : Text.toLower();
    for (int i = 0; i < List.Count(); ++i)
        if (Matches(List[i], wanted, Partial, CaseSensitive, MatchPos))
            return i;
    return -1;
}

int FindStrInObject(const QAbstractItemModel *Grid, const QString &Text, bool Partial, bool CaseSensitive,
                    int &MatchPos, int StartCol, int StartRow, int &FoundCol)
{
    FoundCol = -1;
    MatchPos = 0;
    if (Text.isEmpty() || !Grid)
        return -1;
    const QString wanted = CaseSensitive ? Text : Text.toLower();
    for (int row = qMax(StartRow, 0); row < Grid->rowCount(); ++row)
        for (int col = qMax(StartCol, 0); col < Grid->columnCount(); ++col)
            if (Matches(Grid->index(row, col).data().toString(), wanted, Partial, CaseSensitive, MatchPos)) {
                FoundCol = col;
                return row;
            }
    return -1;
}

namespace {
std::function<const TUnitsList *()> &UnitsSource()
{
    static std::function<const TUnitsList *()> source;
    return source;
}
} // namespace

void SetUnitsSource(const std::function<const TUnitsList *()> &Source)
{
    UnitsSource() = Source;
}

const TUnitInfo *AreaUnit()
{
    const TUnitsList *units = gAreaUnit != 0 && UnitsSource() ? UnitsSource()() : nullptr;
    const int index = units ? units->IndexOfUnitID(gAreaUnit) : -1;
    return index < 0 ? nullptr : units->GetObject(index);
}

void SetHelpHost(const THelpHost &Host)
{
    HelpHost() = Host;
}

void MappingHelpContext(int Context)
{
    const QString saved = CurrentHelpFile();
    const QString folder = SysUtils::ExtractFilePath(saved);
    SetCurrentHelpFile(folder + QStringLiteral("mapping.chm"));
    try {
        if (HelpHost().ShowHelpContext)
            HelpHost().ShowHelpContext(Context);
    } catch (...) {
        SetCurrentHelpFile(saved);
        throw;
    }
    SetCurrentHelpFile(saved);
}

void SwitchLocaleToAus()
{
    SysUtils::SwitchToDotSeparators(gCurrentDecimalSeparator, gCurrentThousandSeparator);
}

void SwitchLocaleToCurrent()
{
    SysUtils::RestoreSavedSeparators(gCurrentDecimalSeparator, gCurrentThousandSeparator);
}

namespace {
std::function<void(const QString &)> &DebugSink()
{
    static std::function<void(const QString &)> sink;
    return sink;
}
} // namespace

void DebugOutput(const QString &Text)
{
    if (DebugSink())
        DebugSink()(Text);
}

namespace {
QString &LogFolderText()
{
    static QString folder;
    return folder;
}
} // namespace

void SetLogFolder(const QString &Folder)
{
    LogFolderText() = Folder;
}

QString LogFolder()
{
    return LogFolderText();
}

void SetDebugSink(const std::function<void(const QString &)> &Sink)
{
    DebugSink() = Sink;
}

} // namespace MapGlobal
