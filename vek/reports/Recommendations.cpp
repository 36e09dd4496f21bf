/*
 * Supplies the recommendation report with its query texts, options and row figures, and loads and
 * stores a client's spray order defaults. The query functions only build text; where a paddock
 * name is given, it travels in Values, which the caller must bind when running the statement.
 * Reading and saving the defaults share the column names of IssueFields, so the two stay in step
 * through that one list. The result of ReadSprayOrderDefaults tells whether the client has a row
 * yet, which is what the Insert argument of SaveSprayOrderDefaults needs to know.
 */
#include "vek/reports/Recommendations.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/db/BulkTables.h"

#include <cmath>

namespace Recommendations {

namespace {

// These are the names the options are stored under, so each must stay exactly as spelt,
// KeyContact's included; under a changed name a saved choice would no longer be found and the
// default would apply.
const QString KeyActives = QStringLiteral("RepPdkRexActives");
const QString KeyTotalWater = QStringLiteral("RepPdkRexTotalWater");
const QString KeyTargets = QStringLiteral("RepPdkRexChemTargets");
const QString KeyContact = QStringLiteral("RepPdkRexConatctInfo");
const QString KeyTiming = QStringLiteral("RepPdkRexTimingInfo");
const QString KeyLogo = QStringLiteral("RepPdkRexReportLogo");

QVariant TextOrNull(const QString &Text)
{
    return Text.isEmpty() ? QVariant() : QVariant(Text);
}

int YesNo(bool Value)
{
    return Value ? -1 : 0;
}

} // namespace

// Adds to Values only when it also adds the placeholder, so the two always match; without a
// paddock name Values is left alone.
QString JobCondition(int JobNo, const QString &PdkName, dbUtil::TBoundValues &Values)
{
    QString condition = QStringLiteral("(JobNo = %1)").arg(JobNo);
    if (!PdkName.isEmpty()) {
        condition += QStringLiteral(" AND (Pdk = :PdkName) ");
        Values.append({QStringLiteral("PdkName"), PdkName});
    }
    return condition;
}

// The paddock name decides both the view and the order, so an empty name means the whole job and
// not a paddock with a blank name.
QString JobSQL(int JobNo, const QString &PdkName, dbUtil::TBoundValues &Values)
{
    const QString condition = JobCondition(JobNo, PdkName, Values);
    if (!PdkName.isEmpty())
        return QStringLiteral("SELECT * FROM AllRecommendationsWithCrops3 WHERE ") + condition +
               QStringLiteral(" ORDER BY PABRName, URI ");
    return QStringLiteral("SELECT * FROM AllRecommendationsWithCrops2 WHERE ") + condition +
           QStringLiteral(" ORDER BY URI ");
}

// The dates go into the text as literals, so there is nothing to bind; BETWEEN includes both ends.
QString BetweenDatesSQL(TDateTime From, TDateTime To)
{
    return QStringLiteral("SELECT * FROM AllRecommendationsWithCrops2 WHERE TheDate BETWEEN ") + dbUtil::DateToSQL(From) +
           QStringLiteral(" AND ") + dbUtil::DateToSQL(To) + QStringLiteral(" ORDER BY JobNo, URI");
}

// The defaults here repeat the initial values of TOptions and should change together with them, or
// a fresh TOptions would differ from one read out of an empty store.
TOptions ReadOptions()
{
    TOptions o;
    o.Actives = ConfigFiler::GetConfigBoolean(2, KeyActives, false);
    o.TotalWater = ConfigFiler::GetConfigBoolean(2, KeyTotalWater, false);
    o.ChemTargets = ConfigFiler::GetConfigBoolean(2, KeyTargets, false);
    o.ContactInfo = ConfigFiler::GetConfigBoolean(2, KeyContact, true);
    o.TimingInfo = ConfigFiler::GetConfigBoolean(2, KeyTiming, true);
    o.ReportLogo = ConfigFiler::GetConfigBoolean(2, KeyLogo, true);
    return o;
}

void WriteOptions(const TOptions &Options)
{
    ConfigFiler::SetConfigBoolean(2, KeyActives, Options.Actives);
    ConfigFiler::SetConfigBoolean(2, KeyTotalWater, Options.TotalWater);
    ConfigFiler::SetConfigBoolean(2, KeyTargets, Options.ChemTargets);
    ConfigFiler::SetConfigBoolean(2, KeyContact, Options.ContactInfo);
    ConfigFiler::SetConfigBoolean(2, KeyTiming, Options.TimingInfo);
    ConfigFiler::SetConfigBoolean(2, KeyLogo, Options.ReportLogo);
}

QString JoinInstructions(const QStringList &Pieces)
{
    QString text;
    for (const QString &piece : Pieces)
        text += piece + QStringLiteral("  |  ");
    // The separator has five characters and three are cut, so "A" and "B" give "A  |  B" followed
    // by two spaces. With no pieces the text is empty and chop leaves it so.
    text.chop(3);
    return text;
}

// Both percentages are whole numbers of percent, where 100 changes nothing. A rate of 2 over 50
// with a band of 50 and a configuration of 100 gives 2 x 50 x 0.5 x 1 = "50"; the format keeps at
// most one decimal and drops it when it is 0.
QString RowTotal(const QVariant &Rate, double JobArea, double BandPC, double ConfigPC)
{
    if (Rate.isNull() || Rate.toDouble() <= 0)
        return QString();
    return SysUtils::FormatFloat(QStringLiteral("#########0.#"),
                                 Rate.toDouble() * JobArea * (BandPC * 0.01) * (ConfigPC * 0.01));
}

double Per100(bool Horticulture, double PCWater, double Rate, double WaterRate)
{
    if (Horticulture)
        return PCWater;
    // A rate of 2 in 80 of water gives 2.5 per 100; the test keeps a missing water rate from
    // dividing by 0.
    return WaterRate == 0 ? 0 : Rate * 100 / WaterRate;
}

// The position of a name is its index in TSprayOrderDefaults::Issues, which has room for 14.
// Adding a name means enlarging that array, and reordering the names moves every flag to another
// issue.
const QStringList &IssueFields()
{
    static const QStringList fields = {
        QStringLiteral("SprayDriftIssues"),   QStringLiteral("HousesNearBy"),      QStringLiteral("DamsNearBy"),
        QStringLiteral("RiversNearBy"),       QStringLiteral("WaterWaysNearBy"),   QStringLiteral("RoadsNearBy"),
        QStringLiteral("LivestockNearBy"),    QStringLiteral("StockRoutesNearBy"), QStringLiteral("PasturesNearBy"),
        QStringLiteral("GrazingAreasNearBy"), QStringLiteral("PowerLinesIssues"),  QStringLiteral("NoiseIssues"),
        QStringLiteral("FencesIssues"),       QStringLiteral("PPENeeded")};
    return fields;
}

bool ReadSprayOrderDefaults(int ClientID, TSprayOrderDefaults &Out)
{
    auto q = dbUtil::OpenBoundQuery(QStringLiteral("Select * from ChemSprayOrderDefaults WHERE ClientID = :ClientID"),
                                    {{QStringLiteral("ClientID"), ClientID}});
    q->First();
    if (q->Eof())
        return false;
    const auto text = [&q](const QString &Name) { return q->FieldByName(Name)->AsString(); };
    const auto yes = [&q](const QString &Name) { return q->FieldByName(Name)->AsBoolean(); };
    const double time = q->FieldByName(QStringLiteral("SprayTime"))->AsFloat();
    // Keeps only the fraction of the day: 45000.25 becomes 0.25, which is 06:00. Saving does the
    // same, so a date never gets into the row or out of it.
    Out.SprayTime = time - std::floor(time);
    Out.FaxTo = text(QStringLiteral("FaxTo"));
    Out.FaxNumber = text(QStringLiteral("FaxNumber"));
    Out.RadioFrequency = text(QStringLiteral("RadioFrequency"));
    // The array counts from 0 and the columns from 1, so NotifyContact[0] is the column
    // NotifyContact1.
    for (int i = 0; i < 4; ++i)
        Out.NotifyContact[i] = text(QStringLiteral("NotifyContact%1").arg(i + 1));
    Out.OtherInstructions = text(QStringLiteral("OtherInstructions"));
    Out.ConfirmByPhone = yes(QStringLiteral("ConfirmByPhone"));
    Out.ConfirmByFax = yes(QStringLiteral("ConfirmByFax"));
    Out.ConfirmByEmail = yes(QStringLiteral("ConfirmByEmail"));
    Out.NeighboursNotified = yes(QStringLiteral("NeighboursNotified"));
    Out.FieldWorkersPresent = yes(QStringLiteral("FieldWorkersPresent"));
    Out.FieldWorkersNotified = yes(QStringLiteral("FieldWorkersNotified"));
    for (int i = 0; i < IssueFields().size(); ++i)
        Out.Issues[i] = yes(IssueFields()[i]);
    Out.PrintCosts = yes(QStringLiteral("PrintCosts"));
    return true;
}

// Collects every column with its value in one list and derives the update from it, so a new field
// needs just one more entry here. With Insert false and no row for the client, the update matches
// nothing and the values are not stored.
void SaveSprayOrderDefaults(int ClientID, const TSprayOrderDefaults &V, bool Insert)
{
    dbUtil::TBoundValues values = {
        {QStringLiteral("SprayTime"), V.SprayTime - std::floor(V.SprayTime)},
        {QStringLiteral("FaxTo"), TextOrNull(V.FaxTo)},
        {QStringLiteral("FaxNumber"), TextOrNull(V.FaxNumber)},
        {QStringLiteral("RadioFrequency"), TextOrNull(V.RadioFrequency)},
    };
    for (int i = 0; i < 4; ++i)
        values.append({QStringLiteral("NotifyContact%1").arg(i + 1), TextOrNull(V.NotifyContact[i])});
    values.append({QStringLiteral("OtherInstructions"), TextOrNull(V.OtherInstructions)});
    const std::pair<const char *, bool> flags[] = {
        {"ConfirmByPhone", V.ConfirmByPhone},           {"ConfirmByFax", V.ConfirmByFax},
        {"ConfirmByEmail", V.ConfirmByEmail},           {"NeighboursNotified", V.NeighboursNotified},
        {"FieldWorkersPresent", V.FieldWorkersPresent}, {"FieldWorkersNotified", V.FieldWorkersNotified},
        {"PrintCosts", V.PrintCosts}};
    for (const auto &[name, value] : flags)
        values.append({QLatin1String(name), YesNo(value)});
    for (int i = 0; i < IssueFields().size(); ++i)
        values.append({IssueFields()[i], YesNo(V.Issues[i])});
    // Each name serves as column and as parameter, giving for example "FaxTo = :FaxTo".
    QStringList sets;
    for (const auto &[name, value] : values)
        sets << name + QStringLiteral(" = :") + name;
    const QString update = QStringLiteral("UPDATE ChemSprayOrderDefaults SET ") + sets.join(QStringLiteral(", ")) +
                           QStringLiteral(" WHERE ClientID = :ClientID");
    // Appended only after the SET list is built: ClientID belongs to the condition and must not be
    // among the columns written.
    values.append({QStringLiteral("ClientID"), ClientID});
    // The insert creates a row holding just the client's number and the update fills it. In one
    // transaction, a failing update does not leave that bare row behind to be read later as the
    // client's defaults.
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        if (Insert)
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO ChemSprayOrderDefaults (ClientID) VALUES (:ClientID)"),
                                 {{QStringLiteral("ClientID"), ClientID}});
        dbUtil::ExecBoundSQL(update, values);
    });
}

} // namespace Recommendations
