/*
 * Fills combos with years, budget dates or budget names, and sets the columns of the crop lookup.
 * Years and names come from the database, while the dates are computed from a start and an end.
 * Each function works on the control it is given and keeps no state between calls. They differ in
 * error handling: the year fill raises to its caller, the date fill reports to the error trap.
 */
#include "vek/db/widgets/ListFillRecords.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/Errors.h"
#include "vek/db/Global.h"
#include "vek/db/Version.h"
#include "vek/db/dBLists.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListComboControls.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/records/PABR.h"

#include <QComboBox>

#include <cmath>

namespace PadGlobals {

namespace {

// Drops the time of day, so 45000.75 becomes 45000. Without this an end date with an earlier time
// than the start would lose its last day.
TDateTime WholeDay(TDateTime Date)
{
    return std::floor(Date);
}

} // namespace

// Kind is the index into the query table, so the range check must follow any change to the number
// of queries. The season queries count July onwards to the next year: June 2023 gives 2023, July
// 2023 gives 2024.
void FillYearsComboBox(int Kind, QComboBox *Combo)
{
    static const char *const kQueries[] = {
        "SELECT DISTINCT [Year] FROM FPYStats ORDER BY [Year] DESC",
        "SELECT DISTINCT [Year] FROM CropStats ORDER BY [Year] DESC",
        "SELECT DISTINCT Year(TheDate) AS TheYear FROM PA_Diary ORDER BY Year(TheDate) DESC",
        "SELECT DISTINCT IIf(Month(TheDate) < 7, Year(TheDate), Year(TheDate) + 1) AS Season FROM PA_Diary "
        "ORDER BY IIf(Month(TheDate) < 7, Year(TheDate), Year(TheDate) + 1) DESC",
        "SELECT DISTINCT IIf([Year] Is Null, Year(TheDate), [Year]) AS Season, Year(TheDate) AS CalendarYear FROM "
        "PastureRecs ORDER BY Year(TheDate) DESC",
        "SELECT DISTINCT Year(TheDate) AS TheYear FROM LA_Diary ORDER BY Year(TheDate) DESC",
        "SELECT DISTINCT IIf(Month(TheDate) < 7, Year(TheDate), Year(TheDate) + 1) AS Season FROM LA_Diary "
        "ORDER BY IIf(Month(TheDate) < 7, Year(TheDate), Year(TheDate) + 1) DESC",
    };
    if (Kind < 0 || Kind > 6)
        throw Exception(QStringLiteral("PadGlobals.FillYearsComboBox() - unknown kind %1").arg(Kind));
    Combo->clear();
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(QLatin1String(kQueries[Kind]), dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next())
        Combo->addItem(q->Field(0)->AsString());
    Global::FitComboDropDownWidth(Combo);
}

void FillPaddockYearsComboBox(QComboBox *Combo)
{
    FillYearsComboBox(0, Combo);
}

// Ignores a picker that is not a combo. Weekly items start at Start and step by 7 days up to and
// including End: 100.5 to 114.25 gives days 100, 107 and 114.
void FillObjectWithBudgetDates(QObject *Picker, bool Monthly, TDateTime Start, TDateTime End)
{
    auto *combo = qobject_cast<QComboBox *>(Picker);
    if (!combo)
        return;
    try {
        // Keeps change handlers from running on a half-filled list; both the normal and the error
        // path must unblock again.
        combo->blockSignals(true);
        combo->clear();
        const TFormatSettings &fs = SysUtils::FormatSettings();
        const TDateTime last = WholeDay(End);
        for (TDateTime day = WholeDay(Start); day <= last;) {
            if (Monthly) {
                int y = 0, m = 0, d = 0;
                SysUtils::DecodeDate(day, y, m, d);
                // Item data is the first of the month as a whole day number, whatever day Start
                // falls on.
                combo->addItem(fs.LongMonthNames[m - 1] + QLatin1Char(' ') + QString::number(y),
                               int(SysUtils::EncodeDate(y, m, 1)));
                day = SysUtils::IncMonth(day, 1);
            } else {
                combo->addItem(SysUtils::FormatDateTime(QStringLiteral("ddd. d mmmm yyyy"), day), int(day));
                day += 7;
            }
        }
        combo->blockSignals(false);
    } catch (...) {
        combo->blockSignals(false);
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PadGlobals.FillObjectWithBudgetDates()"));
    }
}

// Each entry is field name, width and title, separated by TABs. The flag decides which of crop and
// variety comes first and gets the wider column of 20.
void SetCropLookupDisplayFields(TwwDBLookupCombo *Combo)
{
    if (!Combo)
        return;
    const QString crop = QStringLiteral("CropName\t%1\tCrop Name");
    const QString variety = QStringLiteral("Variety\t%1\tVariety");
    const QString area = QStringLiteral("Area\t10\tArea");
    if (Version::Flags().UseViticulture)
        Combo->SetSelected({crop.arg(20), variety.arg(15), area});
    else
        Combo->SetSelected({variety.arg(20), crop.arg(15), area});
}

} // namespace PadGlobals

namespace PABR {

// A mapped combo carries the IDs through its mapping; otherwise foIDObjects is passed for them.
void FillBudgetNamesCombo(QObject *Combo, bool Mapped)
{
    dBLists::FillObjectFromSQL(Combo,
                               QStringLiteral("SELECT PABRName, PABRID FROM PABR") +
                                   BuildPABRTypeWhere(ptBudget, true) + QStringLiteral("ORDER BY PABRName"),
                               QStringLiteral("PABRName"), QStringLiteral("PABRID"), Mapped,
                               Mapped ? 0 : dBLists::foIDObjects);
}

} // namespace PABR
