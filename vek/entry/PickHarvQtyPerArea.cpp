/*
 * Splits the quantity of a harvest load over the job's areas and checks that the split adds up.
 * The rows live in a work table under the load's key and a text key per area, and the job's area
 * list and worked areas come from the shared wizard data. Validation runs in a fixed order,
 * building the rows before it sums or checks them, so the figures it compares are those just
 * written. Quantities are rounded to two decimals, and the last area takes up what rounding leaves
 * over.
 */
#include "vek/entry/PickHarvQtyPerArea.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PadWizGlobals.h"

#include <cmath>

namespace PickHarvQtyPerArea {

QString AreaDisplay(TAreaInfo &Area)
{
    return Area.Pdk + QStringLiteral(" (") + Area.Farm + QStringLiteral(")  ") +
           AreaInfo::GetAreaInfoCropVarietyText(Area) + QStringLiteral(" - ") + SysUtils::FloatToStr(Area.WorkedArea) +
           Global::GetAreaUnitShortName();
}

namespace {

const QString NoteCaption = QStringLiteral("Validating Harvest Quantities Per Area");
const QString Adjust = QStringLiteral(
    "Please adjust your quantities per area to match the total quantity for this load before proceeding.");

double SqlValue(const QString &SQL, int Key)
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(SQL, {{QStringLiteral("Key"), Key}}, dbUtil::CurrentWorkAlias);
    // SUM over no rows gives one row holding null, which counts as 0 here.
    return q->Eof() || q->Fields()[0]->IsNull() ? 0 : q->Fields()[0]->AsFloat();
}

void Note(const QString &LoadID, const QString &Text)
{
    VekMessage::ShowMessageBox(NoteCaption, QStringLiteral("Please Note"),
                               QStringLiteral("Load ID") + QStringLiteral(" : ") + LoadID + QStringLiteral("\n\n") +
                                   Text + QStringLiteral("\n\n") + Adjust,
                               VekMessage::mkNote, VekMessage::taCenter);
}

void BuildRows(int Key, double Total)
{
    // Positive quantities are kept when the job has several areas; missing rows and those at 0 or
    // below are worked out anew. Area keys are compared in upper case on both sides but stored as
    // built. A job without areas loses all rows of the load.
    const TWizardData &d = WizardData();
    const int n = d.AreaList->Count();
    QStringList keys;
    for (int i = 0; i < n; ++i) {
        const TAreaInfo *a = d.AreaList->Items(i);
        keys << AreaKey(a->PdkID, d.Year, a->CropCode).toUpper();
    }
    // Rows of areas no longer in the job go first.
    QString sql = QStringLiteral("DELETE FROM HarvRecsQtyPerAreaWork WHERE HarvQtyPerAreaKey = :Key");
    dbUtil::TBoundValues values{{QStringLiteral("Key"), Key}};
    if (!keys.isEmpty()) {
        QStringList names;
        for (int i = 0; i < keys.size(); ++i) {
            names << QStringLiteral(":K%1").arg(i);
            values.append({QStringLiteral("K%1").arg(i), keys[i]});
        }
        sql += QStringLiteral(" AND UPPER(PdkIDYearCropCode) NOT IN (") + names.join(QStringLiteral(", ")) +
               QStringLiteral(")");
    }
    dbUtil::ExecBoundSQL(sql, values, dbUtil::CurrentWorkAlias);

    std::unique_ptr<TovQuery> rows = dbUtil::OpenWorkQueryEx(
        QStringLiteral("SELECT * FROM HarvRecsQtyPerAreaWork WHERE HarvQtyPerAreaKey = %1").arg(Key),
        dbUtil::ooLive | dbUtil::ooReRaise);
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        try {
            TAreaInfo &area = *d.AreaList->Items(i);
            bool found = false;
            for (rows->First(); !rows->Eof(); rows->Next())
                if (rows->FieldByName(QStringLiteral("PdkIDYearCropCode"))->AsString().toUpper() == keys[i]) {
                    found = true;
                    break;
                }
            if (found) {
                const double qty = rows->FieldByName(QStringLiteral("Qty"))->AsFloat();
                if (qty > 0) {
                    // Kept quantities count towards the sum, so the last area gets only what they
                    // leave. A single area is not skipped, as it has to follow a changed load
                    // total.
                    sum += qty;
                    if (n > 1)
                        continue;
                }
                rows->Edit();
            } else {
                rows->Append();
            }
            rows->FieldByName(QStringLiteral("HarvQtyPerAreaKey"))->SetAsInteger(Key);
            rows->FieldByName(QStringLiteral("PdkIDYearCropCode"))
                ->SetAsString(AreaKey(area.PdkID, d.Year, area.CropCode));
            rows->FieldByName(QStringLiteral("AreaDisplay"))->SetAsString(AreaDisplay(area));
            // A load of 10 over three equal areas gives 3.33, 3.33 and 3.34, the last being the
            // rest and not a share. If the first of two areas holds a kept 12, the second becomes
            // -2, which the check for negative quantities then reports.
            double qty;
            if (n == 1)
                qty = Total;
            else if (i < n - 1)
                qty = RoundQty(Total * Global::SafeDivide(area.WorkedArea, d.TotalWorkedArea));
            else
                qty = Total - sum;
            rows->FieldByName(QStringLiteral("Qty"))->SetAsFloat(qty);
            rows->Post();
            sum += qty;
        } catch (...) {
            // A failed area must not leave its half-filled row pending when the search for the
            // next area starts. The loop goes on with the other areas.
            if (rows->State() == dsEdit || rows->State() == dsInsert)
                rows->Cancel();
            Errors::ShowErrorTrap(std::current_exception(),
                                  QStringLiteral("PickHarvQtyPerArea.ValidateHarvQtyPerArea()"));
        }
    }
}

} // namespace

QString AreaKey(int PdkID, const QString &Year, const QString &CropCode)
{
    // The parts are joined without separators, so paddock 12, year 2021 and crop code A give
    // "122021A". Stored rows are matched by this text: with another format, the next build would
    // delete them as areas no longer in the job.
    return QString::number(PdkID) + Year + CropCode;
}

double GetAllocatedQty(int Key, const QString &AreaKey)
{
    // A key of 0 or less, or an empty area key, drops its condition; with both dropped the sum
    // covers the rows of all loads. The result is not rounded.
    QStringList conditions;
    dbUtil::TBoundValues values;
    if (Key > 0) {
        conditions << QStringLiteral("(HarvQtyPerAreaKey = :Key)");
        values.append({QStringLiteral("Key"), Key});
    }
    if (!AreaKey.isEmpty()) {
        conditions << QStringLiteral("(PdkIDYearCropCode = :AreaKey)");
        values.append({QStringLiteral("AreaKey"), AreaKey});
    }
    QString sql = QStringLiteral("SELECT SUM(Qty) FROM HarvRecsQtyPerAreaWork");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(sql, values, dbUtil::CurrentWorkAlias);
    return q->Eof() || q->Fields()[0]->IsNull() ? 0 : q->Fields()[0]->AsFloat();
}

double RoundQty(double Value)
{
    // Rounds by formatting to at most two decimals and reading the text back, so 3.3333 becomes
    // 3.33. Infinite and undefined values give 0.
    if (!std::isfinite(Value))
        return 0;
    return SysUtils::StrToFloatDef(SysUtils::FormatFloat(QStringLiteral("#########0.##"), Value), 0);
}

double GetAllocatedQtyTotal(int Key)
{
    // Rounding the sum removes the small residue of adding decimal fractions, which would
    // otherwise blur the comparison with the load's total.
    return RoundQty(
        SqlValue(QStringLiteral("SELECT SUM(Qty) FROM HarvRecsQtyPerAreaWork WHERE HarvQtyPerAreaKey = :Key"), Key));
}

bool HasNegativeAllocations(int Key)
{
    return SqlValue(QStringLiteral("SELECT COUNT(*) FROM HarvRecsQtyPerAreaWork WHERE (HarvQtyPerAreaKey = :Key) AND "
                                   "(Qty < 0.0)"),
                    Key) != 0;
}

double ValidateHarvQtyPerArea(int Key, const QString &UnitsText, unsigned Flags, const QString &LoadID, double Total)
{
    // The total is rounded like the stored sum so that the two can be compared. The result depends
    // on the flags: with vfSum it is the allocated sum and no check follows, otherwise -1 means
    // that the check passed or was not asked for, and 0 that it failed.
    Total = RoundQty(Total);
    const QString load = LoadID.isEmpty() ? QStringLiteral("None") : LoadID;
    if (Flags & vfBuild)
        BuildRows(Key, Total);
    if (Flags & vfSum)
        return GetAllocatedQtyTotal(Key);
    if (!(Flags & vfCheck))
        return -1;
    const double sum = GetAllocatedQtyTotal(Key);
    if (std::fabs(Total - sum) <= 1e-6) {
        // A matching sum is not enough, as 12 and -2 also make 10. This note appears even without
        // vfShowMismatch.
        if (!HasNegativeAllocations(Key))
            return -1;
        Note(load, QStringLiteral("You have Negative quantities assigned for an Area."));
        return 0;
    }
    if (Flags & vfShowMismatch)
        Note(load, QStringLiteral("You have specified a total allocation of quantities over your selected areas "
                                  "of...\n\n%1\n\nThe total quantity for this load is...\n\n%2")
                       .arg(SysUtils::FloatToStr(sum) + QLatin1Char(' ') + UnitsText,
                            SysUtils::FloatToStr(Total) + QLatin1Char(' ') + UnitsText));
    return 0;
}

void ProRateFrom(QList<double> &Quantities, const QList<double> &Areas, int From, double Total, double AreaTotal)
{
    // Entries before From stay as they are, and the rest is spread over the areas that remain.
    // With a total of 10, areas of 2, 1 and 1, and 4 in the first entry, From = 1 leaves 6 over an
    // area of 2 and gives 3 and 3.
    double q = Total, r = AreaTotal;
    for (int i = 0; i < From && i < Quantities.size(); ++i) {
        q -= Quantities[i];
        r -= Areas.value(i);
    }
    // If the fixed entries already exceed the total, the later ones get 0 rather than a negative
    // quantity.
    q = std::max(q, 0.0);
    r = std::max(r, 0.0);
    for (int i = std::max(From, 0); i < Quantities.size(); ++i) {
        const double a = Areas.value(i);
        Quantities[i] = RoundQty(q * Global::SafeDivide(a, r));
        // Taking off the rounded quantity passes each rounding difference on to the following
        // areas. The last one takes the whole rest, provided that AreaTotal is the sum of Areas.
        q -= Quantities[i];
        r -= a;
    }
}

} // namespace PickHarvQtyPerArea
