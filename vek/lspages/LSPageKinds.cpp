/*
 * Answers, from the record kind and a few mode flags, how the mob selection page is worded, laid
 * out and ended. The functions keep no state and read no data, so they can be called in any order.
 * The two sets and the switch statements hold all the rules, and each function names its kinds for
 * itself. A new kind therefore has to be considered in every one of them: a kind that is not named
 * falls without notice into a default branch or counts as outside a set.
 */
#include "vek/lspages/LSPageKinds.h"

#include "platform/rtl/SysUtils.h"

#include <QSet>

namespace LSPageKinds {

namespace {

const QSet<int> kDetailGridKinds{25, 28, 32, 36, 37, 38};
// The two sets overlap but neither contains the other: 28 and 36 use the detail grid without being
// own-stock kinds, while 26, 33 and 40 are own-stock kinds without the detail grid.
const QSet<int> kOwnStockKinds{25, 26, 32, 33, 37, 38, 40};

} // namespace

bool IsDetailGridKind(int RecsID)
{
    // Kind 1 raises instead of answering false, so a caller must be ready for an exception here.
    // IsOwnStockKind has no such check and simply returns false for 1.
    if (RecsID == 1)
        throw Exception(QStringLiteral("Unable to retrieve record set for Livestock Activity."));
    return kDetailGridKinds.contains(RecsID);
}

bool IsOwnStockKind(int RecsID)
{
    return kOwnStockKinds.contains(RecsID);
}

QString CountTitle(int RecsID)
{
    // The titles of 28, 32 and 37 are returned with their "~" still in them. Kinds without a case
    // of their own, the sales 25 and 38 among them, get the plain "Number".
    switch (RecsID) {
    case 23:
        return QStringLiteral("Number Treated");
    case 31:
        return QStringLiteral("Num. Harvested");
    case 35:
        return QStringLiteral("Number Fed");
    case 45:
        return QStringLiteral("Number Shorn");
    case 28:
        return QStringLiteral("Number~Agisted Out");
    case 32:
        return QStringLiteral("Number~Transferred Out");
    case 37:
        return QStringLiteral("Number~Agisted Away");
    default:
        return QStringLiteral("Number");
    }
}

QString HelpText(int RecsID)
{
    // Puts a line break before the heading and a blank line between all parts: heading H with
    // steps A and B becomes "\nH\n\nA\n\nB".
    const auto text = [](const QString &Heading, const QStringList &Steps) -> QString {
        return QStringLiteral("\n") + Heading + QStringLiteral("\n\n") + Steps.join(QStringLiteral("\n\n"));
    };
    const QString next = QStringLiteral("3. When done, click \"Next\" to go to the next details page...");
    const QString finish = QStringLiteral("3. When done, click \"Finish\" ...");
    switch (RecsID) {
    case 35:
        return text(QStringLiteral("To add a supplementary feeding..."),
                    {QStringLiteral("1. Select mobs or groups from the list."),
                     QStringLiteral("2. If you have fed less than the total number in a mob, enter the actual number "
                                    "fed in the grid cell below."),
                     next});
    case 31:
        return text(QStringLiteral("To add production information..."),
                    {QStringLiteral("1. Select mobs or groups from the list."),
                     QStringLiteral("2. If you have dealt with less than the total number in a mob, enter the actual "
                                    "involved in the grid cell below."),
                     next});
    // These two kinds share their steps and differ in the heading only. Whether they end the
    // wizard here depends on the client-company mode, which this function is not given, so the
    // text has neither the "Next" nor the "Finish" step.
    case 25:
    case 38:
        return text(RecsID == 25 ? QStringLiteral("To sell your Livestock ...")
                                 : QStringLiteral("To group sell your Livestock ..."),
                    {QStringLiteral("1. Select multiple mobs to sell from the picklist."),
                     QStringLiteral("2. If you have sold less than the total number in a mob, enter the actual number "
                                    "sold and any additional information.")});
    case 28:
        return text(QStringLiteral("To agist your Livestock out ..."),
                    {QStringLiteral("1. Select multiple mobs to agist out from the picklist ."),
                     QStringLiteral("2. Enter the actual number agisted, and any additional information, in the grid "
                                    "cells below."),
                     finish});
    case 32:
        return text(QStringLiteral("To transfer your Livestock out ..."),
                    {QStringLiteral("1. Select multiple mobs to transfer out from the picklist."),
                     QStringLiteral("2. Enter the actual number transfered, and any additional information, in the "
                                    "grid cells below."),
                     finish});
    case 37:
        // Two blanks after the comma, as the text has always read.
        return text(QStringLiteral("To agist your Livestock away ..."),
                    {QStringLiteral("1. Select multiple mobs to agist from the picklist."),
                     QStringLiteral("2. Enter the actual number agisted, and any additional information,  in the "
                                    "grid cells below."),
                     finish});
    default:
        return text(QStringLiteral("To add jobs like drenching, tagging, dipping, marking etc..."),
                    {QStringLiteral("1. Select mobs or groups from the list."),
                     QStringLiteral("2. If you have treated less than the total number in a mob, enter the actual "
                                    "number treated in the grid cell below."),
                     next});
    }
}

bool KindMayFinish(int RecsID, bool ClientCompanyMode)
{
    // The mode flag matters for 25 and 38 only: kind 25 gives false without it and true with it,
    // while 28 gives true and 35 gives false either way.
    switch (RecsID) {
    case 25:
    case 38:
        return ClientCompanyMode;
    case 23:
    case 31:
    case 35:
        return false;
    default:
        return true;
    }
}

QList<TGridColumn> GridColumns(int RecsID, bool CattleStation, bool Editing)
{
    const auto S = [](const char *Text) { return QString::fromUtf8(Text); };
    // The order of the appends is the order of the columns on the screen, so a new column has to
    // be added at the place where it should appear. These first three identify the mob and are
    // read-only.
    QList<TGridColumn> c{{S("MobCode"), S("Mob Code"), 15, true},
                         {S("Group"), S("Description"), 15, true},
                         {S("Paddock"), S("Paddock"), 12, true}};
    if (CattleStation && (RecsID == 25 || RecsID == 38))
        c.append({S("SaleGroup"), S("Sale~Group"), 0, false});
    if (CattleStation)
        c.append({S("BreedID"), S("Breed"), 0, false});
    c.append({S("Tally"), CountTitle(RecsID), 10, false});
    QString supplier;
    // Only the title is chosen here; whether the column appears at all is decided below. The
    // default also catches kinds that are not sales.
    switch (RecsID) {
    case 28:
        supplier = S("Agisted To");
        break;
    case 32:
        supplier = S("Transferred To");
        break;
    case 37:
        supplier = S("Destination~Paddock");
        break;
    default:
        supplier = S("Sold To");
        break;
    }
    // In cattle station mode the column is left out, except for kind 37, where it holds the
    // destination paddock and is needed in both modes.
    if (!CattleStation || RecsID == 37)
        c.append({S("SupplierID"), supplier, 0, false});
    // CostPerHead and TotalCost serve two meanings: income for kind 28, expenses for kind 32. For
    // 28 a new entry shows the original income read-only beside the new one, while editing shows a
    // single income column. Outside cattle station mode that makes ten columns for a new entry and
    // nine when editing.
    if (RecsID == 28) {
        c.append({S("TotalDays"), S("Days since~arrival"), 0, false});
        if (!Editing)
            c.append({S("OriginalIncPerHead"), S("Original Income~per Head per Week"), 0, true});
        c.append({S("CostPerHead"), Editing ? S("Income per~Head per Week") : S("New Income per~Head per Week"), 0,
                  false});
        c.append({S("TotalCost"), S("Total Income~for Mob"), 0, true});
    } else if (RecsID == 32) {
        c.append({S("CostPerHead"), S("Expenses per~Head"), 0, false});
        c.append({S("TotalCost"), S("Total Cost~for Mob"), 0, true});
    }
    if (CattleStation) {
        c.append({S("AvgWeight"), S("Est. Weight"), 0, false});
        c.append({S("DressedOrLiveWeight"), S("Dressed ?"), 0, false});
        c.append({S("PriceDetails"), S("Price Details"), 0, false});
    }
    c.append({S("Comments"), S("Comments"), 20, false});
    return c;
}

} // namespace LSPageKinds
