/*
 * Turns a leaf test's nutrient class and the grower's answers into recommendation text through a
 * table of rules. AdviceCodes builds the named facts with FactsOf, runs kRules over them and
 * returns sorted codes, which AdviceText exchanges for paragraphs of the register and WrapText and
 * PrintLines lay out for paper. The answers live in LeafRecs and pass through ReadLeafRecord and
 * SaveAnswers, both driven by the column list of AnswerFlags. Class limits come from the register
 * tables by LookupOutcome and the range functions. No state is kept between calls, so each call
 * queries the database afresh.
 */
#include "vek/labtests/NutrientAdvice.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/dbUtil.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace NutrientAdvice {

namespace {

// Passed as the last argument by the queries on the Merado tables; the queries on leaf records and
// crops leave that argument out.
const QString kRegister = QStringLiteral("VEKClientsAndBudgets");

// One rule: for the nutrient and one of the classes ("" for every class), when every condition holds (a fact's
// name, "!" in front for its negation), the codes are added.
struct TRule {
    // Compared with the NutrientID given to AdviceCodes. The same code number occurs under several
    // nutrients ("11" is in nearly every group), so a code means something only together with this
    // ID.
    int Nutrient;
    // Class names parted by "|", matched whole and without regard to case, so "Marginal" does not
    // match "MarginalLow".
    const char *Classes;
    // Fact names parted by blanks, all of which must hold; an empty text always holds. Each name
    // must be a key of the table FactsOf returns, spelled with the same case.
    const char *When;
    // Codes parted by exactly one blank: the split in AdviceCodes keeps empty parts, so a double
    // blank would add an empty code.
    const char *Codes;
};

// The facts: answers (PS phosphorus symptoms, PT phosphorus tests adequate, PH phosphorus history good, BT boron
// soil treatment, BS boron symptoms, MgS, MnP sprayed, MnS, ZnP, FeS, CuP, KE early and KV veraison potassium
// symptoms, ClS salt burn), the crop (R rootstock, W waterlogging, KRS the potassium varieties, Pinot), the soil
// classes (LAcid, LAN alkaline or neutral, LSet any pH class, XLow, XHigh soil potassium; NLow, NMed, NHigh
// nitrogen applied), the vigour wish (Less, Same, More) and the state (WA).
const TRule kRules[] = {
    // Phosphorus
    {Phosphorus, "Deficient|MarginalLow", "PS", "11"},
    {Phosphorus, "Deficient|MarginalLow", "PT", "21"},
    {Phosphorus, "Deficient|MarginalLow", "!PT", "22"},
    {Phosphorus, "Deficient|MarginalLow", "!PT PH LAN", "62"},
    {Phosphorus, "Deficient|MarginalLow", "PH", "31"},
    {Phosphorus, "Deficient|MarginalLow", "PH PT", "41"},
    {Phosphorus, "Deficient|MarginalLow", "PH !PT", "42"},
    {Phosphorus, "Deficient|MarginalLow", "!PH", "32"},
    {Phosphorus, "Deficient|MarginalLow", "!PH PT", "43"},
    {Phosphorus, "Deficient|MarginalLow", "!PH !PT", "44"},
    {Phosphorus, "Deficient|MarginalLow", "LAcid", "61"},
    {Phosphorus, "MarginalHigh", "PS", "11 51"},
    {Phosphorus, "MarginalHigh", "PT", "21"},
    {Phosphorus, "MarginalHigh", "PT !PH", "73"},
    {Phosphorus, "MarginalHigh", "!PT", "22"},
    {Phosphorus, "MarginalHigh", "!PT PH LAN", "62"},
    {Phosphorus, "MarginalHigh", "PH", "31"},
    {Phosphorus, "MarginalHigh", "!PH", "32"},
    {Phosphorus, "MarginalHigh", "PT PH LAcid", "45"},
    {Phosphorus, "MarginalHigh", "PT PH !LAcid LSet", "46"},
    {Phosphorus, "MarginalHigh", "PH !PT LSet", "46"},
    {Phosphorus, "MarginalHigh", "!PT !PH LAN", "46"},
    {Phosphorus, "MarginalHigh", "!PT !PH", "47 72"},
    {Phosphorus, "MarginalHigh", "LAcid", "61"},
    {Phosphorus, "Adequate|Luxury", "PS", "12 51"},
    {Phosphorus, "Adequate|Luxury", "PT", "23"},
    {Phosphorus, "Adequate|Luxury", "!PT", "24 49"},
    {Phosphorus, "Adequate|Luxury", "PH", "33"},
    {Phosphorus, "Adequate|Luxury", "!PH", "34"},
    {Phosphorus, "Adequate", "!PH", "71"},
    {Phosphorus, "Adequate|Luxury", "PT PH", "48"},
    {Phosphorus, "Adequate|Luxury", "PT !PH", "410"},
    {Phosphorus, "Adequate|Luxury", "LAcid", "63"},
    {Phosphorus, "", "PH", "71"},
    // Boron
    {Boron, "Deficient", "BT", "11"},
    {Boron, "Deficient", "!BT", "12"},
    {Boron, "Marginal", "BT BS", "13"},
    {Boron, "Marginal", "!BT BS", "14"},
    {Boron, "Marginal", "!BS", "15"},
    {Boron, "Adequate", "BT", "16"},
    {Boron, "Adequate", "!BT", "17"},
    {Boron, "High", "BT", "18"},
    {Boron, "High", "!BT", "19"},
    {Boron, "Excess", "BT", "110"},
    {Boron, "Excess", "!BT", "111"},
    // Magnesium
    {Magnesium, "", "R", "11"},
    {Magnesium, "Deficient|MarginalLow", "MgS", "21"},
    {Magnesium, "Deficient|MarginalLow", "MgS LAcid R", "31"},
    {Magnesium, "Deficient|MarginalLow", "MgS LAcid !R", "32"},
    {Magnesium, "Deficient|MarginalLow", "MgS LAN R", "33"},
    {Magnesium, "Deficient|MarginalLow", "!MgS LAcid", "34"},
    {Magnesium, "Deficient|MarginalLow", "!MgS LAN", "35"},
    {Magnesium, "Marginal", "MgS", "22 36"},
    {Magnesium, "Marginal", "!MgS", "37"},
    {Magnesium, "Adequate", "MgS", "22"},
    {Magnesium, "Adequate", "", "38"},
    // Manganese
    {Manganese, "Deficient|Marginal", "LAcid MnP MnS", "11"},
    {Manganese, "Deficient|Marginal", "LAcid MnP !MnS", "12 21"},
    {Manganese, "Deficient|Marginal", "LAcid !MnP MnS", "13"},
    {Manganese, "Deficient|Marginal", "LAcid !MnP !MnS", "14"},
    {Manganese, "Deficient|Marginal", "LAN MnS MnP", "15"},
    {Manganese, "Deficient|Marginal", "LAN MnS !MnP", "16"},
    {Manganese, "Deficient|Marginal", "LAN !MnS", "14"},
    {Manganese, "Deficient|Marginal", "MnS", "21"},
    {Manganese, "Satisfactory", "LAcid MnS", "13 21"},
    {Manganese, "Satisfactory", "LAcid MnP !MnS", "17"},
    {Manganese, "Satisfactory", "LAN MnP MnS", "19"},
    {Manganese, "Satisfactory", "LAN MnS !MnP", "16 21"},
    {Manganese, "Satisfactory", "LAN MnP !MnS", "110"},
    {Manganese, "Satisfactory", "!MnP !MnS", "14"},
    {Manganese, "Excess|Toxic", "LAcid MnP W", "111"},
    {Manganese, "Excess|Toxic", "LAcid MnP !W", "112"},
    {Manganese, "Excess|Toxic", "LAcid !MnP W", "113"},
    {Manganese, "Excess|Toxic", "LAcid !MnP !W", "114"},
    {Manganese, "Excess|Toxic", "LAN MnP W", "115"},
    {Manganese, "Excess|Toxic", "LAN MnP !W", "116"},
    {Manganese, "Excess|Toxic", "LAN !MnP W", "117"},
    {Manganese, "Excess", "LAN !MnP !W", "118"},
    {Manganese, "Toxic", "LAN !MnP !W", "119"},
    // Zinc
    {Zinc, "", "ZnP", "11"},
    {Zinc, "", "!ZnP", "12"},
    {Zinc, "Deficient|Marginal", "ZnP", "21"},
    {Zinc, "Deficient|Marginal", "", "31"},
    {Zinc, "Satisfactory", "ZnP", "32"},
    {Zinc, "Satisfactory", "!ZnP", "33"},
    {Zinc, "Contaminated", "ZnP", "22 32"},
    {Zinc, "Contaminated", "!ZnP", "23 33"},
    // Iron
    {Iron, "", "", "11"},
    {Iron, "", "FeS", "21"},
    {Iron, "", "!FeS", "22"},
    // Copper
    {Copper, "Deficient|Low", "CuP", "12"},
    {Copper, "Deficient|Low", "!CuP", "11"},
    {Copper, "Adequate", "CuP", "14"},
    {Copper, "Adequate", "!CuP", "13"},
    {Copper, "High", "", "15"},
    // Potassium
    {Potassium, "", "KRS", "11"},
    {Potassium, "", "Pinot", "21"},
    {Potassium, "Deficient|Marginal", "KE KV", "33"},
    {Potassium, "Deficient|Marginal", "KE !KV", "31"},
    {Potassium, "Deficient|Marginal", "!KE KV", "32"},
    {Potassium, "Deficient|Marginal", "!KE !KV", "34"},
    {Potassium, "Deficient|Marginal", "XLow W", "43"},
    {Potassium, "Deficient|Marginal", "XLow !W", "41"},
    {Potassium, "Deficient|Marginal", "XLow", "51"},
    {Potassium, "Deficient|Marginal", "XHigh !W", "42 44"},
    {Potassium, "Deficient|Marginal", "XHigh", "52"},
    {Potassium, "Adequate", "KE !KV", "31"},
    {Potassium, "Adequate|Luxury", "KE !KV", "37"},
    {Potassium, "Adequate|Luxury", "KV", "35"},
    {Potassium, "Adequate|Luxury", "XLow W", "47"},
    {Potassium, "Adequate|Luxury", "XLow !W", "45"},
    {Potassium, "Adequate|Luxury", "XHigh W", "48"},
    {Potassium, "Adequate|Luxury", "XHigh !W", "46"},
    {Potassium, "Adequate|Luxury", "", "52"},
    // Chloride
    {Chloride, "Satisfactory", "ClS", "11 31"},
    {Chloride, "Satisfactory", "!ClS", "12 32"},
    {Chloride, "Marginal", "ClS", "13 21 33"},
    {Chloride, "Marginal", "!ClS", "14 32"},
    {Chloride, "High", "ClS", "15 21 33"},
    {Chloride, "High", "!ClS", "16 21 34"},
    // Nitrogen
    {Nitrogen, "", "", "11"},
    {Nitrogen, "", "Less NLow", "21"},
    {Nitrogen, "", "Less NMed", "22"},
    {Nitrogen, "", "Less NHigh", "23"},
    {Nitrogen, "", "Same NLow", "24"},
    {Nitrogen, "", "Same NMed", "24"},
    {Nitrogen, "", "Same NHigh", "25"},
    {Nitrogen, "", "More NLow", "26"},
    {Nitrogen, "", "More NMed", "27"},
    {Nitrogen, "", "More NHigh", "28"},
    {Nitrogen, "", "WA", "31"},
};

// An empty Class, as LookupOutcome returns when no range fits, equals none of the names asked for
// here.
bool Is(const QString &Class, const char *Name)
{
    return Class.compare(QLatin1String(Name), Qt::CaseInsensitive) == 0;
}

// Takes out every space, also those inside the text, so that "Pinot Noir" and "PinotNoir" compare
// equal; tabs stay.
QString Blankless(const QString &Text)
{
    QString out = Text;
    out.remove(QLatin1Char(' '));
    return out;
}

// Evaluates every fact at once, whichever nutrient is asked for. That costs three register lookups
// per call, one each for pH, soil potassium and nitrogen.
QHash<QString, bool> FactsOf(const TFacts &F)
{
    const TAnswers &a = F.Answers;
    // A text that is no number is looked up as -1. When no range holds the value the outcome is
    // empty and neither LAcid nor LAN is true, yet "!LAcid" still holds; rules that need a known
    // pH class therefore add LSet, as in "PT PH !LAcid LSet".
    const QString l = LookupOutcome(0, QLatin1String(SoilAcid), QStringLiteral("Normal"), NumberOr(F.PHText, -1));
    const QString x = LookupOutcome(0, QLatin1String(ExtractPot), QStringLiteral("Normal"), NumberOr(F.PotassiumText, -1));
    // The nitrogen limits differ by climate, so the same amount applied can be Low in one range
    // type and Medium in the other.
    const QString n = LookupOutcome(0, QLatin1String(AcNitrogen), F.HotClimate ? QStringLiteral("Hot") : QStringLiteral("CoolMild"),
                                    NumberOr(F.NitrogenText, -1));
    // The crop name arrives already cut to 15 characters by ReadCropInfo, and the names compared
    // below are spelled to match: "Cabernet Sauvignon" is cut to "Cabernet Sauvig" and without
    // blanks reads "CabernetSauvig". Changing that length would stop the match.
    const QString crop = Blankless(F.Crop.Text(QStringLiteral("CropName")));
    const bool krs = F.Crop.Text(QStringLiteral("RootStock")).trimmed().compare(QLatin1String("Ramsey"), Qt::CaseInsensitive) == 0 ||
                     Is(crop, "CabernetSauvig") || Is(crop, "MuscatGordoBl");
    // The keys are the vocabulary of kRules, so a new condition name needs an entry here first. R
    // goes through Get, which treats an empty rootstock text as null, so only a filled-in
    // rootstock makes it true. A missing waterlogging value reads as false.
    return {{QStringLiteral("PS"), a.PhosphorusSYMPTOMS},
            {QStringLiteral("PT"), a.PhosphorusTESTSOK},
            {QStringLiteral("PH"), a.PhosphorusHISTORYOK},
            {QStringLiteral("BT"), a.BoronSOILTREAT},
            {QStringLiteral("BS"), a.BoronSYMPTOMS},
            {QStringLiteral("MgS"), a.MagnesiumSYMPTOMS},
            {QStringLiteral("MnP"), a.ManganeseSPRAYED},
            {QStringLiteral("MnS"), a.ManganeseSYMPTOMS},
            {QStringLiteral("ZnP"), a.ZincSPRAYED},
            {QStringLiteral("FeS"), a.IronSYMPTOMS},
            {QStringLiteral("CuP"), a.CopperSprayed},
            {QStringLiteral("KE"), a.PotassiumEARLYSYMPTOMS},
            {QStringLiteral("KV"), a.PotassiumVERAISSYMPTOMS},
            {QStringLiteral("ClS"), a.ChlorideSYMPTOMS},
            {QStringLiteral("R"), !F.Crop.Get(QStringLiteral("RootStock")).isNull()},
            {QStringLiteral("W"), F.Crop.Get(QStringLiteral("AttrWaterLoggingInRootZone")).toBool()},
            {QStringLiteral("KRS"), krs},
            {QStringLiteral("Pinot"), Is(crop, "PinotNoir")},
            {QStringLiteral("LAcid"), Is(l, "Acid")},
            {QStringLiteral("LAN"), Is(l, "Alkaline") || Is(l, "Neutral")},
            {QStringLiteral("LSet"), !l.isEmpty()},
            {QStringLiteral("XLow"), Is(x, "Low")},
            {QStringLiteral("XHigh"), Is(x, "High")},
            {QStringLiteral("NLow"), Is(n, "Low")},
            {QStringLiteral("NMed"), Is(n, "Medium")},
            {QStringLiteral("NHigh"), Is(n, "High")},
            {QStringLiteral("Less"), F.Wish == TFacts::Less},
            {QStringLiteral("Same"), F.Wish == TFacts::Same},
            {QStringLiteral("More"), F.Wish == TFacts::More},
            {QStringLiteral("WA"), F.StateWA}};
}

} // namespace

// The tag is a position in the list, so tag 3 gives Manganese; any tag outside 0 to 9 gives 0. The
// order is what callers rely on, and the bound of 10 must follow the length of the array.
int NutrientOfTag(int Tag)
{
    static const int numbers[] = {Phosphorus, Boron, Magnesium, Manganese, Zinc, Iron, Copper, Potassium, Chloride, Nitrogen};
    return Tag >= 0 && Tag < 10 ? numbers[Tag] : 0;
}

// Each name is at once a LeafRecs column, an SQL parameter name and the label of the member beside
// it. Reading and saving both walk this list, so a flag added here is handled by both, provided
// the column exists.
const std::vector<std::pair<const char *, bool TAnswers::*>> &AnswerFlags()
{
    static const std::vector<std::pair<const char *, bool TAnswers::*>> flags = {
        {"PhosphorusSYMPTOMS", &TAnswers::PhosphorusSYMPTOMS},
        {"PhosphorusHISTORYOK", &TAnswers::PhosphorusHISTORYOK},
        {"PhosphorusTESTSOK", &TAnswers::PhosphorusTESTSOK},
        {"BoronSOILTREAT", &TAnswers::BoronSOILTREAT},
        {"BoronFoliarSpray", &TAnswers::BoronFoliarSpray},
        {"BoronSYMPTOMS", &TAnswers::BoronSYMPTOMS},
        {"MagnesiumSYMPTOMS", &TAnswers::MagnesiumSYMPTOMS},
        {"ManganeseSPRAYED", &TAnswers::ManganeseSPRAYED},
        {"ManganeseSYMPTOMS", &TAnswers::ManganeseSYMPTOMS},
        {"ZincSPRAYED", &TAnswers::ZincSPRAYED},
        {"IronSYMPTOMS", &TAnswers::IronSYMPTOMS},
        {"CopperSprayed", &TAnswers::CopperSprayed},
        {"PotassiumEARLYSYMPTOMS", &TAnswers::PotassiumEARLYSYMPTOMS},
        {"PotassiumVERAISSYMPTOMS", &TAnswers::PotassiumVERAISSYMPTOMS},
        {"ChlorideSYMPTOMS", &TAnswers::ChlorideSYMPTOMS},
    };
    return flags;
}

// Gives nullopt when the job has no leaf record, which a caller must check before using the
// answers.
std::optional<TLeafRecord> ReadLeafRecord(int JobNo)
{
    auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT * FROM LeafRecs WHERE JobNo = :j"), {{QStringLiteral("j"), JobNo}});
    if (q->Eof())
        return std::nullopt;
    TLeafRecord r;
    r.JobNo = JobNo;
    r.PdkID = q->FieldByName(QStringLiteral("PdkID"))->AsInteger();
    r.GrowthID = q->FieldByName(QStringLiteral("GrowthID"))->AsInteger();
    r.Year = q->FieldByName(QStringLiteral("Year"))->AsString();
    r.CropCode = q->FieldByName(QStringLiteral("CropCode"))->AsString();
    r.Site = q->FieldByName(QStringLiteral("Site"))->AsString();
    TAnswers &a = r.Answers;
    // Keeps a null column as a null variant, so that a level never entered stays distinct from a
    // stored 0; ForcedIntoRange relies on that difference.
    auto v = [&](const char *Name) {
        TField *f = q->FieldByName(QLatin1String(Name));
        return f->IsNull() ? QVariant() : f->AsVariant();
    };
    auto b = [&](const char *Name) { return q->FieldByName(QLatin1String(Name))->AsBoolean(); };
    a.PHLevel = v("PHLevel");
    a.ExtractablePotassium = v("ExtractablePotassium");
    a.ActualNitrogen = v("ActualNitrogen");
    a.ClimateIndex = v("ClimateIndex");
    a.StateIndex = v("StateIndex");
    // The member pointer picks the field of TAnswers, so the loop needs no line per flag.
    for (const auto &[name, flag] : AnswerFlags())
        a.*flag = b(name);
    return r;
}

// Writes the whole set of answers, not only changed ones, so the caller should pass a set that was
// read first; default values would overwrite what is stored. A JobNo without a record updates
// nothing.
void SaveAnswers(int JobNo, const TAnswers &a)
{
    QString sql = QStringLiteral("UPDATE LeafRecs SET PHLevel = :ph, ExtractablePotassium = :k, ActualNitrogen = :n, "
                                 "ClimateIndex = :ci, StateIndex = :si");
    dbUtil::TBoundValues params{{QStringLiteral("ph"), a.PHLevel},
                           {QStringLiteral("k"), a.ExtractablePotassium},
                           {QStringLiteral("n"), a.ActualNitrogen},
                           {QStringLiteral("ci"), a.ClimateIndex},
                           {QStringLiteral("si"), a.StateIndex},
                           {QStringLiteral("j"), JobNo}};
    for (const auto &[name, flag] : AnswerFlags()) {
        const QString field = QLatin1String(name);
        // Both %1 marks take the same name: ZincSPRAYED adds ", ZincSPRAYED = :ZincSPRAYED". The
        // names become part of the SQL text and come only from the fixed list, while the values
        // are bound.
        sql += QStringLiteral(", %1 = :%1").arg(field);
        params.push_back({field, a.*flag});
    }
    // The condition is joined on last because the loop is still extending the SET list until here.
    dbUtil::ExecBoundSQL(sql + QStringLiteral(" WHERE JobNo = :j"), params);
}

// Gives one form of "no value": a field that was not read, a null and an empty text all come back
// as a null variant. A text of blanks only still counts as a value.
QVariant TCropInfo::Get(const QString &Name) const
{
    const QVariant v = Fields.value(Name);
    if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
        return QVariant();
    return v;
}

TCropInfo ReadCropInfo(int PdkID, const QString &Year, const QString &CropCode)
{
    TCropInfo info;
    // The alias RootStock matters: fields are stored under the name the query reports, and lookups
    // of the key are case-sensitive. Only the first row is used if the join yields several.
    auto q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT P.CropName, P.Variety, P.Clone, P.Rootstock AS RootStock, P.AttrWaterLoggingInRootZone, "
                       "P.Farm, P.Pdk, C.Area FROM PerennialCropDetails AS P INNER JOIN CropStatsBrowse AS C ON "
                       "C.PerennialID = P.AutoRecID WHERE C.PerennialID > 0 AND C.PdkID = :p AND C.[Year] = :y AND "
                       "C.CropCode = :c"),
        {{QStringLiteral("p"), PdkID}, {QStringLiteral("y"), Year}, {QStringLiteral("c"), CropCode}});
    // Without a matching crop row the result holds no fields, so the crop facts are false,
    // GetRangeType answers "Normal" and AreaText is empty.
    if (q->Eof())
        return info;
    for (int i = 0; i < q->FieldCount(); ++i) {
        TField *f = q->Field(i);
        info.Fields.insert(f->FieldName(), f->IsNull() ? QVariant() : f->AsVariant());
    }
    const QVariant name = info.Fields.value(QStringLiteral("CropName"));
    // Cut to the length the variety names in FactsOf are written for. A null name is left alone so
    // that it does not turn into an empty text.
    if (!name.isNull())
        info.Fields.insert(QStringLiteral("CropName"), SysUtils::LeftChars(name.toString(), 15));
    return info;
}

std::pair<double, double> GetNutrientValueRange(const QString &Measure)
{
    auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT Min(LowerValue), Max(UpperValue) FROM MeradoNutrRecmdOutComes "
                                                   "WHERE Nutrient = :m"),
                                    {{QStringLiteral("m"), Measure}}, kRegister);
    // Min and Max return one row even when nothing matches, with nulls in it, so the null test is
    // what catches an unknown measure; Eof alone would not.
    if (q->Eof() || q->Field(0)->IsNull())
        return {0, 0};
    // The span from the lowest to the highest limit over all range types and classes of the
    // measure.
    return {q->Field(0)->AsFloat(), q->Field(1)->AsFloat()};
}

// Unlike GetNutrientValueRange this looks at a single range type and picks rows by ID. With no
// rows it answers "0" and "1000" in place of a span of nothing.
std::pair<QString, QString> NutrientRangeTexts(int NutrientID, const QString &RangeType)
{
    auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT Min(LowerValue), Max(UpperValue) FROM MeradoNutrRecmdOutComes "
                                                   "WHERE NutrientID = :n AND RangeType = :t"),
                                    {{QStringLiteral("n"), NutrientID}, {QStringLiteral("t"), RangeType}}, kRegister);
    if (q->Eof() || q->Field(0)->IsNull())
        return {QStringLiteral("0"), QStringLiteral("1000")};
    return {FormatLevel(q->Field(0)->AsFloat()), FormatLevel(q->Field(1)->AsFloat())};
}

// Finds the class whose range holds the value; rows qualify by ID or by measure name, so FactsOf
// can pass 0 and a name. Both limits are inclusive and the lowest upper limit wins: with ranges 0
// to 5 and 5 to 7, a value of 5 gets the class of the first. A value outside every range gives an
// empty text.
QString LookupOutcome(int NutrientID, const QString &Measure, const QString &RangeType, double Value)
{
    auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT OutCome FROM MeradoNutrRecmdOutComes WHERE (NutrientID = :n OR "
                                                   "Nutrient = :m) AND RangeType = :t AND LowerValue <= :v AND "
                                                   ":v <= UpperValue ORDER BY UpperValue"),
                                    {{QStringLiteral("n"), NutrientID},
                                     {QStringLiteral("m"), Measure},
                                     {QStringLiteral("t"), RangeType},
                                     {QStringLiteral("v"), Value}},
                                    kRegister);
    return q->Eof() ? QString() : q->Field(0)->AsString();
}

// Searches the four crop fields as one lower-case text without blanks, so it does not matter which
// field holds the name. The first name in the list wins: a Pinot Noir on Ramsey reads
// "pinotnoirramsey" and is given "PinotNoir".
QString GetRangeType(const TCropInfo &Crop)
{
    QString all;
    for (const char *f : {"CropName", "Variety", "Clone", "RootStock"})
        all += Crop.Text(QLatin1String(f));
    all = Blankless(all.trimmed()).toLower();
    for (const char *t : {"PinotNoir", "RedGlobe", "Ramsey"})
        if (all.contains(QString::fromLatin1(t).toLower()))
            return QLatin1String(t);
    return QStringLiteral("Normal");
}

// Shows at most two decimals and no trailing zeros, but always a digit before the point: 3 gives
// "3" and 2.5 gives "2.5".
QString FormatLevel(double Value)
{
    return SysUtils::FormatFloat(QStringLiteral("#########0.##"), Value);
}

// Reads numbers with a decimal point whatever the system's locale, so "6.5" gives 6.5 while "6,5"
// and an empty text give the fallback.
double NumberOr(const QString &Text, double Fallback)
{
    bool ok = false;
    const double v = Text.trimmed().toDouble(&ok);
    if (!ok)
        return Fallback;
    return v;
}

// Orders codes as text, not as numbers: "410" comes after "34" and before "71". This groups codes
// by their first digit and sets the order of the paragraphs in AdviceText.
void SortCodes(QStringList &Codes)
{
    std::sort(Codes.begin(), Codes.end(), [](const QString &a, const QString &b) { return QString::compare(a, b) < 0; });
}

// Tries every rule of the nutrient; rules add to each other and none ends the search. For
// Phosphorus in class Deficient with PT, PH and LAcid true and PS false, the rules give 21, 31, 41
// and 61, and the rule for every class adds 71.
QStringList AdviceCodes(int NutrientID, const QString &Class, const TFacts &Facts)
{
    const QHash<QString, bool> facts = FactsOf(Facts);
    QStringList codes;
    for (const TRule &rule : kRules) {
        if (rule.Nutrient != NutrientID)
            continue;
        const QString classes = QLatin1String(rule.Classes);
        // An empty class list skips the test, so such a rule applies even when Class is empty.
        if (!classes.isEmpty()) {
            const QStringList names = classes.split(QLatin1Char('|'));
            if (std::none_of(names.begin(), names.end(),
                             [&](const QString &n) { return n.compare(Class, Qt::CaseInsensitive) == 0; }))
                continue;
        }
        bool holds = true;
        for (const QString &c : QString::fromLatin1(rule.When).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const bool negated = c.startsWith(QLatin1Char('!'));
            const QString name = negated ? c.mid(1) : c;
            // Checked in debug builds only. Where asserts are off, a misspelled name reads as
            // false, so the plain condition would never hold and its negation always would.
            Q_ASSERT(facts.contains(name));
            // A condition fails when the fact equals its negation mark: a false fact without "!",
            // or a true fact with it.
            if (facts.value(name) == negated) {
                holds = false;
                break;
            }
        }
        if (!holds)
            continue;
        // A code given by two rules is kept once, otherwise its paragraph would be printed twice.
        for (const QString &code : QString::fromLatin1(rule.Codes).split(QLatin1Char(' ')))
            if (!codes.contains(code))
                codes << code;
    }
    SortCodes(codes);
    return codes;
}

// Joins the texts in the order of Codes, not of the table, with an empty line between them. A code
// with no text in the register is passed over silently.
QString AdviceText(int NutrientID, const QStringList &Codes)
{
    auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT RecCode, Recommendation FROM MeradoNutrRecmd WHERE NutrientID = :n"),
                                    {{QStringLiteral("n"), NutrientID}}, kRegister);
    QList<std::pair<int, QString>> rows;
    // Codes are compared as numbers, so blanks around a stored RecCode make no difference.
    for (; !q->Eof(); q->Next())
        rows.append({q->Field(0)->AsString().trimmed().toInt(), q->Field(1)->AsString()});
    QString text;
    for (const QString &code : Codes) {
        const int number = code.toInt();
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto &r) { return r.first == number; });
        if (row == rows.end())
            continue;
        if (!text.isEmpty())
            text += QStringLiteral("\n\n");
        text += row->second;
    }
    return text.trimmed();
}

// Breaks each line after at most Width characters, at a blank or behind a hyphen. With Width 10,
// "soil-applied zinc" becomes "soil-", "applied" and "zinc". Width must be above 0, as each pass
// shortens the line by the cut.
QStringList WrapText(const QString &Text, int Width)
{
    QStringList out;
    // Empty lines are kept as empty entries, which preserves the gaps AdviceText puts between
    // paragraphs.
    for (QString line : Text.split(QLatin1Char('\n'))) {
        // Texts with CR and LF line ends leave the CR at the end of each part, where it would
        // count towards the width.
        line.remove(QLatin1Char('\r'));
        while (line.size() > Width) {
            int cut = -1;
            // Starts at the character just past the width, which exists because the line is longer
            // than Width: a blank there lets a word end exactly at the limit. Going backwards
            // finds the longest piece that fits.
            for (int i = Width; i > 0; --i) {
                const QChar c = line.at(i);
                if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
                    cut = i;
                    break;
                }
                // Looks at the character before the cut, so the hyphen stays at the end of the
                // upper line.
                if (line.at(i - 1) == QLatin1Char('-')) {
                    cut = i;
                    break;
                }
            }
            // A word longer than the width has no place to break and is cut hard at Width.
            if (cut <= 0)
                cut = Width;
            out << line.left(cut).trimmed();
            line = line.mid(cut).trimmed();
        }
        out << line;
    }
    return out;
}

// Each part brings its own separator, so missing parts leave none behind. Farm "Hill", paddock
// "P1", crop "Grapes", variety "Shiraz", clone "C5" and area 2.5 in "ha" give "Hill : P1 - Grapes
// Shiraz C5 [2.5 ha]".
QString AreaText(const TCropInfo &Crop, const QString &AreaUnit)
{
    QString t;
    const QString farm = Crop.Text(QStringLiteral("Farm")), pdk = Crop.Text(QStringLiteral("Pdk")),
                  crop = Crop.Text(QStringLiteral("CropName")), variety = Crop.Text(QStringLiteral("Variety")),
                  area = Crop.Text(QStringLiteral("Area"));
    if (!farm.isEmpty())
        t += farm + QStringLiteral(" : ");
    if (!pdk.isEmpty())
        t += pdk + QStringLiteral(" - ");
    if (!crop.isEmpty())
        t += crop + QLatin1Char(' ');
    if (!variety.isEmpty())
        t += variety + QLatin1Char(' ');
    t += Crop.Text(QStringLiteral("Clone"));
    if (!area.isEmpty())
        t += QStringLiteral(" [") + area + QLatin1Char(' ') + AreaUnit + QLatin1Char(']');
    // Removes the blank left after the crop or variety when neither clone nor area follows.
    return t.trimmed();
}

QStringList PrintLines(const QString &Caption, const QString &When, const TLeafRecord &Record, const QString &Area,
                       const QString &Phenology, const QString &Advice)
{
    const QString rule(120, QLatin1Char('-'));
    // Both texts are filled in by one arg call, so a percent mark with a digit inside the caption
    // is not taken for a placeholder.
    QStringList lines{rule,
                      QStringLiteral("%1 for %2").arg(Caption, When),
                      QStringLiteral("Vintage : ") + Record.Year,
                      QStringLiteral("Area : ") + Area,
                      QStringLiteral("Site Number : ") + Record.Site,
                      QStringLiteral("Phenology : ") + Phenology.trimmed(),
                      rule,
                      QString()};
    // The advice may run to 130 characters, wider than the rules of 120. An empty advice still
    // adds one empty line.
    lines << WrapText(Advice.trimmed(), 130);
    lines << QString() << rule;
    return lines;
}

// Any value that cannot stand becomes the lower limit, also one that is too high: for a range of 4
// to 8.5 a stored 9 gives 4, not 8.5. Both limits are themselves accepted, and an accepted value
// keeps its stored type. The {0, 0} that GetNutrientValueRange gives for an unknown measure would
// turn everything into 0.
QVariant ForcedIntoRange(const QVariant &Stored, bool BoxEmpty, const std::pair<double, double> &Range)
{
    if (BoxEmpty || Stored.isNull() || Stored.toDouble() < Range.first || Stored.toDouble() > Range.second)
        return Range.first;
    return Stored;
}

// StateIndexOf returns positions in this list, so changing the order changes the meaning of every
// index; "N/A" is 0 and "WA" is 7.
const QStringList &StateItems()
{
    static const QStringList items{QStringLiteral("N/A"), QStringLiteral("ACT"), QStringLiteral("NSW"),
                                   QStringLiteral("QLD"), QStringLiteral("SA"),  QStringLiteral("TAS"),
                                   QStringLiteral("VIC"), QStringLiteral("WA")};
    return items;
}

// Points and case are ignored, so "N.S.W." and "nsw" both give 2. Only the abbreviations are
// known: a state written out in full, like an empty text, gives -1, which differs from the 0 of
// "N/A".
int StateIndexOf(const QString &ClientState)
{
    QString s = ClientState.trimmed();
    s.remove(QLatin1Char('.'));
    // Trimmed again because removing a point can expose a blank, as in "WA .".
    s = s.trimmed();
    for (int i = 0; i < StateItems().size(); ++i)
        if (StateItems()[i].compare(s, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace NutrientAdvice
