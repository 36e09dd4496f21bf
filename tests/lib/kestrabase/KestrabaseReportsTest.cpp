// The chemical database reports as data: the column layout parser, the report name from a menu caption,
// the option lists' row rule, and every saved report query opening on the chemical fixture with the columns its
// column layouts and filter fields name.

#include "lib/kestrabase/KestrabaseReports.h"
#include "tests/lib/kestrabase/KestrabaseReportFixture.h"

using namespace KestrabaseReports;

namespace {

QString Describe(const TColumnSettings &s)
{
    return QStringLiteral("L%1 T%2 W%3 H%4 A%5 R%6 P%7 S%8 J%9")
        .arg(s.Left)
        .arg(s.Top)
        .arg(s.Width)
        .arg(s.Height)
        .arg(int(s.AutoSize))
        .arg(int(s.WordWrap))
        .arg(int(s.Transparent))
        .arg(int(s.Stretch))
        .arg(QLatin1Char(s.Alignment));
}

} // namespace

TEST(KestrabaseReportSpecs, EachSettingIsReadAndCutOutOfTheName)
{
    struct TCase {
        const char *Spec;
        const char *Name;
        const char *Settings;
    };
    const TCase cases[] = {
        // Nothing set: the defaults, flowing.
        {"Pest Name", "Pest Name", "L-1 T2 W120 H15 A0 R0 P1 S0 JL"},
        {"Pest Name;W=120", "Pest Name", "L-1 T2 W120 H15 A0 R0 P1 S0 JL"},
        {"Active;W=100", "Active", "L-1 T2 W100 H15 A0 R0 P1 S0 JL"},
        {"Appl. Rate High / Ha;W=065;H=000;J=R;R=T;S=T", "Appl. Rate High / Ha", "L-1 T2 W65 H0 A0 R1 P1 S1 JR"},
        {"Descript;W=150;L=080;A=T", "Descript", "L80 T2 W150 H15 A1 R0 P1 S0 JL"},
        // Settings in any order, the top among them.
        {"Info;S=y;T=007;R=Y;W=350;L=080", "Info", "L80 T7 W350 H15 A0 R1 P1 S1 JL"},
        // Unreadable numbers take their own values: left 5, top 2, width 120, height 15.
        {"X;W=1x0", "X", "L-1 T2 W120 H15 A0 R0 P1 S0 JL"},
        {"X;L=abc;T=zz9;H=-1-", "X", "L5 T2 W120 H15 A0 R0 P1 S0 JL"},
        {"X;W=12", "X", "L-1 T2 W120 H15 A0 R0 P1 S0 JL"},
        // Flags: "Y" and "T" in any case are on, anything else off; transparency turns off when unreadable.
        {"X;A=t;R=N;S=1", "X", "L-1 T2 W120 H15 A1 R0 P1 S0 JL"},
        {"X;P=N", "X", "L-1 T2 W120 H15 A0 R0 P0 S0 JL"},
        {"X;P=", "X", "L-1 T2 W120 H15 A0 R0 P0 S0 JL"},
        {"X;P=y", "X", "L-1 T2 W120 H15 A0 R0 P1 S0 JL"},
        // Alignment letters; any other leaves it as it was (left).
        {"X;J=C", "X", "L-1 T2 W120 H15 A0 R0 P1 S0 JC"},
        {"X;J=r", "X", "L-1 T2 W120 H15 A0 R0 P1 S0 JR"},
        {"X;J=Q", "X", "L-1 T2 W120 H15 A0 R0 P1 S0 JL"},
        // The MRL header: its caption keeps the unit.
        {"MRL mg/kg;W=070;J=R", "MRL mg/kg", "L-1 T2 W70 H15 A0 R0 P1 S0 JR"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Spec);
        TColumnSettings settings;
        settings.Width = 999; // a parse starts from the defaults, not from the last column
        EXPECT_EQ(ExtractPropertyValues(QString::fromLatin1(c.Spec), settings), QString::fromLatin1(c.Name));
        EXPECT_EQ(Describe(settings), QString::fromLatin1(c.Settings));
    }
}

TEST(KestrabaseReportSpecs, TheReportNameComesFromTheMenuCaption)
{
    const std::pair<const char *, const char *> cases[] = {
        {"MRL's by Country...", "MRL's by Country"},
        {"Target Control by Active...", "Target Control by Active"},
        {"&Brands", "Brands"},
        {"Weeds && Pests...", "Weeds and Pests"},
        {"Modes of Action", "Modes of Action"},
    };
    for (const auto &[caption, name] : cases)
        EXPECT_EQ(ReportName(QString::fromLatin1(caption)), QString::fromLatin1(name)) << caption;
    EXPECT_EQ(MRLCaption(), QStringLiteral("MRL mg/kg"));
    EXPECT_FALSE(ReportKind(13).has_value());
    EXPECT_FALSE(ReportKind(-1).has_value());
}

TEST(KestrabaseReportSpecs, TheOptionListsKeepOrDropARow)
{
    const auto list = [](const QString &Field, const QStringList &Items, const QList<bool> &Selected) {
        TFilterList l;
        l.Present = true;
        l.Field = Field;
        l.Items = Items;
        l.Selected = Selected;
        return l;
    };
    const QStringList states = {QStringLiteral("New South Wales"), QStringLiteral("Victoria")};
    const auto row = [](const QString &Field) -> std::optional<QString> {
        if (Field == QLatin1String("State_Name"))
            return QStringLiteral("victoria");
        if (Field == QLatin1String("PestName"))
            return QStringLiteral("Wild Oats");
        return std::nullopt;
    };
    struct TCase {
        const char *What;
        std::array<TFilterList, 3> Lists;
        bool Kept;
    };
    const TFilterList none;
    const TCase cases[] = {
        {"no lists", {none, none, none}, true},
        {"nothing selected", {list("State_Name", states, {false, false}), none, none}, true},
        {"everything selected", {list("State_Name", states, {true, true}), none, none}, true},
        {"its state selected, any case", {list("State_Name", states, {false, true}), none, none}, true},
        {"another state selected", {list("State_Name", states, {true, false}), none, none}, false},
        {"a list without items", {list("State_Name", {}, {}), none, none}, false},
        {"a list without items and no field", {none, list(QString(), {}, {}), none}, true},
        {"a field the row lacks", {list("Product", states, {true, false}), none, none}, true},
        {"the second list drops it",
         {list("State_Name", states, {false, true}),
          list("PestName", {QStringLiteral("Wild Oats"), QStringLiteral("Aphids")}, {false, true}), none},
         false},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(AcceptRow(c.Lists, row), c.Kept) << c.What;
}

class KestrabaseReportQueries : public KestrabaseReportFixture {};

TEST_F(KestrabaseReportQueries, EverySavedQueryOpensWithTheColumnsItsReportNames)
{
    for (int kind = 0; kind < kReportKinds; ++kind) {
        const std::optional<TReportKind> k = ReportKind(kind);
        ASSERT_TRUE(k.has_value());
        SCOPED_TRACE(k->Caption.toStdString());
        TovQuery q;
        q.SetDatabaseName(QStringLiteral("KestrabaseSeed"));
        q.SetSQL(k->SQL);
        ASSERT_NO_THROW(q.Open());
        EXPECT_GT(q.RecordCount(), 0);
        QStringList wanted;
        for (const QString &spec : k->Values) {
            TColumnSettings settings;
            wanted << ExtractPropertyValues(spec, settings);
        }
        if (kind == kModesOfAction)
            wanted << QStringLiteral("Descript") << QStringLiteral("Info") << QStringLiteral("GroupName");
        for (const QString &field : k->FilterFields)
            if (!field.isEmpty())
                wanted << field;
        for (const QString &field : wanted)
            EXPECT_NE(q.FindField(field), nullptr) << field.toStdString();
        EXPECT_EQ(k->Lists.size(), size_t(kind == 12 ? 1 : (kind == 7 || kind >= 9) ? 2 : 3));
    }
}

TEST_F(KestrabaseReportQueries, TheQueriesJoinTheirRowsAsTheReportsShowThem)
{
    // Target control by active: one row per pest, active, product and state; the state's name beside its code.
    EXPECT_EQ(Select(QStringLiteral("SELECT * FROM rptTargetsByActives WHERE PestName = 'Wild Oats'"),
                     {"PestName", "CONSTITUEN", "GroupName", "Product", "Action", "State", "State_Name"}),
              (QStringList{"Wild Oats|Glyphosate|M|Vinekill 200|Systemic|NSW|New South Wales",
                           "Wild Oats|Mancozeb|Y|Fungo|Protectant|VIC|Victoria"}));
    // Product uses: rates with the product's unit, ordered by product, state and pest.
    EXPECT_EQ(
        Select(QStringLiteral("SELECT * FROM rptProductsByTargets WHERE Product = 'Fungo'"),
               {"Product", "State", "PestName", "LOW_MIX", "HI_MIX", "Unit"}),
        (QStringList{"Fungo|NSW|Downy Mildew|1|2|kg", "Fungo|VIC|Downy Mildew|1|2|kg", "Fungo|VIC|Wild Oats|1|1|kg"}));
    // Registered products: the hazard level as the hazard list names it; unregistered ones apart.
    EXPECT_EQ(Select(QStringLiteral("SELECT * FROM rptAllRegisteredProducts WHERE Product = 'Fungo'"),
                     {"Product", "Brand", "Schedule", "CONSTITUEN", "HazardLevel"}),
              (QStringList{"Fungo|OtherBrand|S7|Mancozeb|Dangerous Poison [S7]"}));
    EXPECT_EQ(Select(QStringLiteral("SELECT * FROM rptAllUnRegisteredProducts"), {"Product", "HazardLevel"}),
              (QStringList{"Old Brew|<None>", "Unreg Thing|<None>"}));
    EXPECT_EQ(Select(QStringLiteral("SELECT * FROM rptModesOfAction"), {"Descript", "GroupName"}),
              (QStringList{"EPSP|M", "Inhibitors of EPSP synthase|M", "Multi-site|Y"}));
    EXPECT_EQ(
        Select(QStringLiteral("SELECT * FROM rptMRLByActive"), {"CONSTITUEN", "Country", "MRL"}),
        (QStringList{"Glyphosate|Australia|0.1", "Glyphosate|Japan|0.5", "Mancozeb|Australia|2", "Mancozeb|Japan|1"}));
    // The note listings: per country and active, and each country's notes once.
    EXPECT_EQ(Select(QStringLiteral("SELECT * FROM rptMRLNotesPerActive"), {"Country", "CONSTITUEN", "Note_Desc"}),
              (QStringList{"Australia|Glyphosate|-Table grapes", "Australia|Mancozeb|Export grapes only",
                           "Japan|Mancozeb|Export grapes only"}));
    EXPECT_EQ(Select(QStringLiteral("SELECT * FROM rptMRLCountryNotes"), {"Country", "Note_Desc"}),
              (QStringList{"Australia|-Table grapes", "Australia|Export grapes only", "Japan|Export grapes only"}));
}
