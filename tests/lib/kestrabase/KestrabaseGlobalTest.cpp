// The chemical database's codes, filters and statement rewriter, its exports to the program, and its text and
// date helpers. Every rewritten statement is also prepared on a database made from the schema files.

#include "tests/lib/kestrabase/KestrabaseFixture.h"

#include "lib/ovdata/DBAlias.h"
#include "lib/ovutil/NTReg.h"
#include "lib/ovutil/ovStrings.h"
#include "platform/registry/RegistryStore.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace KestrabaseGlobal;

namespace {

// Adds nothing to KestrabaseFixture but gives these tests their own suite name. GoogleTest makes a
// new fixture object for each test, but gCompanyCodes, gSharedData and the other g-variables set
// below are not its members, so a new object does not by itself reset them.
class KestrabaseGlobalTest : public KestrabaseFixture {};

TEST_F(KestrabaseGlobalTest, InsertSQLWhereSplicesTheConditionWhereTheStatementAllows)
{
    // The expected texts are compared exactly, doubled spaces included. An existing condition gets
    // its own parentheses before the AND, so an OR inside it cannot take in the new condition.
    // Literals are upper-cased with the rest ('Aphids' becomes 'APHIDS'), so the rewritten
    // statement depends on comparisons that ignore case.
    struct TCase {
        const char *what;
        QString sql;
        QString expected;
    } cases[] = {
        {"plain WHERE and ORDER BY", "select * from Kestrabase_PEST where PESTNAME='Aphids' order by PESTNAME",
         "SELECT * FROM KESTRABASE_PEST WHERE ( PESTNAME='APHIDS' ) AND  (X=2) ORDER BY PESTNAME"},
        {"no WHERE", "Select PESTNAME from Kestrabase_PEST", "SELECT PESTNAME FROM KESTRABASE_PEST WHERE  (X=2)"},
        {"GROUP BY with ORDER BY",
         "SELECT PESTNAME, Count(*) AS N FROM Kestrabase_PEST WHERE CompanyCode = 'InfoPest' GROUP BY PESTNAME "
         "ORDER BY PESTNAME",
         "SELECT PESTNAME, COUNT(*) AS N FROM KESTRABASE_PEST WHERE ( COMPANYCODE = 'INFOPEST' ) AND  (X=2) GROUP BY "
         "PESTNAME  ORDER BY PESTNAME"},
        {"a crosstab's column keyword",
         "TRANSFORM Count(*) AS N SELECT PESTNAME FROM Kestrabase_REGISTRY PIVOT STATE",
         "TRANSFORM COUNT(*) AS N SELECT PESTNAME FROM KESTRABASE_REGISTRY  WHERE  (X=2) PIVOT STATE"},
        {"a trailing semicolon", "SELECT * FROM Kestrabase_PEST;", "SELECT * FROM KESTRABASE_PEST  WHERE  (X=2)"},
        {"the empty statement", "", ""},
        {"non-ASCII letters keep their case", "SELECT * FROM Kestrabase_PEST WHERE PESTNAME = 'Éclat Süd'",
         "SELECT * FROM KESTRABASE_PEST WHERE ( PESTNAME = 'ÉCLAT SüD') AND  (X=2)"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.what);
        // InsertSQLWhere edits its argument in place, so each case works on a copy of its const
        // text.
        QString sql = c.sql;
        InsertSQLWhere(sql, QStringLiteral("X=2"));
        EXPECT_EQ(sql, c.expected);
    }
    // Each rewritten statement is one the database takes, and finds the rows it named.
    QString sql = QStringLiteral("SELECT PESTNAME FROM Kestrabase_PEST WHERE CompanyCode = 'InfoPest' ORDER BY "
                                 "PESTNAME;");
    // The semicolon has to go and the condition has to land before ORDER BY, or the statement
    // would not run. The stored names come back in their own mixed case although the statement is
    // now in capitals.
    InsertSQLWhere(sql, QStringLiteral("PESTNAME <> 'Wild Oats'"));
    EXPECT_EQ(Select(sql, {"PESTNAME"}), QStringList({"Annual Ryegrass", "Downy Mildew"}));
    sql = QStringLiteral("TRANSFORM Count(*) AS N SELECT PESTNAME FROM Kestrabase_REGISTRY GROUP BY PESTNAME "
                         "ORDER BY PESTNAME PIVOT STATE");
    // In a crosstab the condition must come before GROUP BY, not at the end after PIVOT. The
    // column is qualified with its table's name, and the lower-case 'fungo' still has to find the
    // product.
    InsertSQLWhere(sql, QStringLiteral("Kestrabase_REGISTRY.PRODUCT = 'fungo'"));
    // PIVOT makes one column for each state found. Wild Oats has no matching row in NSW, so that
    // cell is expected as ~ and not as a count of 0.
    EXPECT_EQ(Select(sql, {"PESTNAME", "NSW", "VIC"}), QStringList({"Downy Mildew|1|1", "Wild Oats|~|1"}));
    sql = QStringLiteral("SELECT PRODUCT FROM Kestrabase_PRODUCT WHERE REGISTERED <> 0");
    // The literal reaches the database as 'ÉCLAT SüD'. Only the ASCII letters changed, so the
    // match needs no more than ASCII case folding; turning ü into Ü would make it depend on how
    // the database folds other letters.
    InsertSQLWhere(sql, QStringLiteral("PRODUCT = ") + Quote(QStringLiteral("Éclat Süd")));
    EXPECT_EQ(Select(sql, {"PRODUCT"}), QStringList({"Éclat Süd"}));
}

TEST_F(KestrabaseGlobalTest, FilterBuildersNameEveryMemberInOrderAndNothingForAnyOrEmpty)
{
    // The output follows the builder's own order, not the caller's: InfoPest is listed first here,
    // yet Merado is named first. Each member has its own parentheses and the OR list has one more
    // pair, so it can be joined to other conditions with AND.
    EXPECT_EQ(GetCompanyCodesSQLWhere({cdccInfoPest, cdccMerado}, "P"),
              "((P.CompanyCode = 'Merado') OR (P.CompanyCode = 'InfoPest'))");
    // With an empty alias the column stands bare, without a leading dot.
    EXPECT_EQ(GetCompanyCodesSQLWhere({cdccInfoPest}, QString()), "((CompanyCode = 'InfoPest'))");
    EXPECT_EQ(GetIndustryTypesSQLWhere({cditBroadAcre, cditViticulture}, "T"),
              "((T.INDUSTRYTYPE = 'V') OR (T.INDUSTRYTYPE = 'B'))");
    EXPECT_EQ(GetConsumableTypesSQLWhere({cdctRodenticides, cdctHerbicides}, "P"),
              "((P.CHEMTYPE = 'H') OR (P.CHEMTYPE = 'E'))");
    // An empty set and a set holding Any both mean no filter. Any wins over its companions:
    // {cdccAny, cdccMerado} does not narrow to Merado.
    for (const QString &none : {GetCompanyCodesSQLWhere({}, "P"), GetCompanyCodesSQLWhere({cdccAny, cdccMerado}, "P"),
                                GetIndustryTypesSQLWhere({cditAny}, "P"), GetConsumableTypesSQLWhere({}, "P"),
                                GetConsumableTypesSQLWhere({cdctAny, cdctFungicides}, "P")})
        EXPECT_TRUE(none.isEmpty()) << none.toStdString();

    // The dataset setters enclose the condition once more; without one the text stays as it was.
    TovQuery query;
    query.SetDatabaseName(QStringLiteral("KestrabaseSeed"));
    query.SetSQL(QStringLiteral("Select PRODUCT from Kestrabase_PRODUCT P order by PRODUCT"));
    // Any and the empty set must skip the rewriter altogether. Passing the statement through it
    // would put the text in capitals even with no condition added, and the comparison below would
    // fail.
    SetIndustryTypeWhereForDataset({cditAny}, &query, "P");
    SetChemTypeWhereForDataset({}, &query, "P");
    EXPECT_EQ(query.SQL().Text().trimmed(), "Select PRODUCT from Kestrabase_PRODUCT P order by PRODUCT");
    // The three setters build on one another: the first adds the WHERE, and the next two find it
    // there and join their conditions with AND.
    SetCompanyCodesWhereForDataset({cdccMerado}, &query, "P");
    SetIndustryTypeWhereForDataset({cditViticulture}, &query, "P");
    SetChemTypeWhereForDataset({cdctHerbicides}, &query, "P");
    // The three pairs of parentheses come from the member, the builder's OR list and the rewriter,
    // in that order from the inside. The text is in capitals because each later rewriting also
    // converts the conditions already in the statement.
    for (const char *condition : {"(((P.COMPANYCODE = 'MERADO')))", "(((P.INDUSTRYTYPE = 'V')))",
                                  "(((P.CHEMTYPE = 'H')))"})
        EXPECT_TRUE(query.SQL().Text().contains(QLatin1String(condition))) << condition;
    EXPECT_TRUE(query.SQL().Text().trimmed().endsWith(" ORDER BY PRODUCT"));
    query.Open();
    EXPECT_EQ(Rows(query, {"PRODUCT"}), QStringList({"Old Brew", "Vinekill 200"}));
}

TEST_F(KestrabaseGlobalTest, SetSQLWhereClauseFiltersTheProgramsQueries)
{
    // The three sets are joined with AND, while the members within a set are alternatives. Old
    // Brew, found above as a Merado herbicide in Kestrabase_PRODUCT, is absent from the second
    // case, so Kestrabase_RegisteredProducts is the narrower source.
    struct TCase {
        TKestrabaseCompanyCodes codes;
        TKestrabaseIndustryTypes industries;
        TKestrabaseChemTypes types;
        QStringList products;
    } cases[] = {
        {{cdccInfoPest}, {cditAny}, {cdctHerbicides, cdctFungicides}, {"Fungo", "Vinekill 200"}},
        {{cdccMerado}, {}, {}, {"Mildew Stop", "Vinekill 200"}},
        {{cdccMerado, cdccInfoPest}, {cditViticulture}, {cdctFungicides}, {"Mildew Stop"}},
        {{cdccAny}, {cditBroadAcre}, {cdctAny}, {"Fungo", "Vinekill 200"}},
    };
    for (const TCase &c : cases) {
        TovQuery query;
        query.SetDatabaseName(QStringLiteral("KestrabaseSeed"));
        // The statement starts with both a WHERE and an ORDER BY, so every filter has to be
        // spliced between them and CHEMTYPE <> 'I' has to stay in force beside it.
        query.SetSQL(QStringLiteral("SELECT DISTINCT PRODUCT FROM Kestrabase_RegisteredProducts WHERE CHEMTYPE <> 'I' "
                                    "ORDER BY PRODUCT"));
        Kestrabase_SetSQLWhereClause(&query, c.codes, c.industries, c.types,
                                     QStringLiteral("Kestrabase_RegisteredProducts"));
        query.Open();
        EXPECT_EQ(Rows(query, {"PRODUCT"}), c.products) << query.SQL().Text().toStdString();
    }
    // All Any: the text comes back unchanged in content; a null query is left alone.
    TovQuery query;
    const QString sql = QStringLiteral("SELECT PRODUCT FROM Kestrabase_RegisteredProducts");
    query.SetSQL(sql);
    // T names nothing in the statement. That does no harm here, because with all three sets at Any
    // no condition is built and the query is never opened.
    Kestrabase_SetSQLWhereClause(&query, {cdccAny}, {cditAny}, {cdctAny}, QStringLiteral("T"));
    EXPECT_EQ(query.SQL().Text().trimmed(), sql);
    // The company set is a real filter, so the null check has to come before the query's text is
    // touched. There is nothing to compare: the test passes if the call returns.
    Kestrabase_SetSQLWhereClause(nullptr, {cdccInfoPest}, {}, {}, QStringLiteral("T"));
}

TEST_F(KestrabaseGlobalTest, CodesSetsAndLastSelections)
{
    // Each letter stands for one type, in either case, and a string may hold several. An unknown
    // letter or an empty string gives Any, which the filter builders treat as no condition.
    EXPECT_EQ(GetKestrabaseChemicalTypesForConsumableTypes("hf"), TKestrabaseChemTypes({cdctHerbicides, cdctFungicides}));
    EXPECT_EQ(GetKestrabaseChemicalTypesForConsumableTypes("DV"),
              TKestrabaseChemTypes({cdctDefoliants, cdctVeterinaryTreatments}));
    EXPECT_EQ(GetKestrabaseChemicalTypesForConsumableTypes("X"), TKestrabaseChemTypes({cdctAny}));
    EXPECT_EQ(GetKestrabaseChemicalTypesForConsumableTypes(QString()), TKestrabaseChemTypes({cdctAny}));

    // Listed in the order of the enumeration from cdctDefoliants, which has ordinal 1. The entry
    // for type t is therefore at t - 1: Herbicide, with ordinal 3, is at index 2. A type added to
    // the enumeration needs its entry at the same place here.
    const char *descriptions[] = {"Defoliant", "Regulator", "Herbicide", "Insecticide", "Fungicide",
                                  "Wetting Agent", "Adjuvant", "Spraying Oil", "Seed Dressing", "Nutrient",
                                  "Attractant", "Organic", "Fertiliser", "Veterinary Treatment", "Rodenticide"};
    for (int t = cdctDefoliants; t <= cdctRodenticides; ++t) {
        const QString letter = ChemTypeLetter(TKestrabaseChemType(t));
        EXPECT_EQ(GetConsumableTypeDescriptionForChemType(letter.toLower()), QLatin1String(descriptions[t - 1]));
        // The letter has to lead back to exactly the type it came from, so two types sharing a
        // letter would fail here.
        EXPECT_EQ(GetKestrabaseChemicalTypesForConsumableTypes(letter), TKestrabaseChemTypes({TKestrabaseChemType(t)}));
    }
    // The description takes a single letter: "HF", which the set parser above reads as two types,
    // is Other here.
    for (const char *other : {"", "X", "HF"})
        EXPECT_EQ(GetConsumableTypeDescriptionForChemType(QLatin1String(other)), "Other");
    EXPECT_EQ(GetKestrabaseTargetNameForTargetType(cdttAny), "");
    EXPECT_EQ(GetKestrabaseTargetNameForTargetType(cdttLBAM), "Lightbrown Apple Moth");
    EXPECT_EQ(GetKestrabaseTargetNameForTargetType(cdttMealybug), "Mealybugs");

    EXPECT_EQ(Kestrabase_GetCompanyCodeNameForCompanyCode(cdccMerado), "Merado");
    EXPECT_EQ(Kestrabase_GetCompanyCodeNameForCompanyCode(cdccAny), "");
    EXPECT_EQ(Kestrabase_GetCompanyCodeForCompanyName("infopest"), cdccInfoPest);
    // An unknown name raises instead of returning cdccAny, which the filters would take as every
    // company.
    EXPECT_EQ(TestSupport::MessageOf([] { Kestrabase_GetCompanyCodeForCompanyName("Acme"); }),
              "KestrabaseGlobal.Kestrabase_GetCompanyCodeForCompanyName() - Unknown Company Code for Company Code "
              "Name \"Acme\"");

    // Quote picks the delimiter by content: single quotes normally, double quotes when the text
    // holds an apostrophe. The text itself is not altered, so a name with both kinds cannot be
    // enclosed and raises.
    EXPECT_EQ(Quote("Bob"), "'Bob'");
    EXPECT_EQ(Quote("O'Neil"), "\"O'Neil\"");
    EXPECT_EQ(SQLLike("Say \"Hi\""), "'Say \"Hi\"'");
    EXPECT_EQ(TestSupport::MessageOf([] { Quote("O'Neil \"Jo\""); }),
              "Sorry, but you can't have a ' and \" in your name");

    EXPECT_EQ(Kestrabase_GetLastSelectedCompanyCode(), cdccAny);
    // With several companies selected the getter returns one, and here it is Merado although
    // InfoPest is written first. An empty set reads as Any.
    gCompanyCodes = {cdccInfoPest, cdccMerado};
    EXPECT_EQ(Kestrabase_GetLastSelectedCompanyCode(), cdccMerado);
    gCompanyCodes = {cdccInfoPest};
    EXPECT_EQ(Kestrabase_GetLastSelectedCompanyCode(), cdccInfoPest);
    Kestrabase_SetLastSelectedProductName("Fungo");
    Kestrabase_SetLastSelectedNRACode("7000");
    Kestrabase_SetLastSelectedActiveName("Mancozeb");
    // The chemical type, group and pest are written straight to the variables their getters read.
    // All six values differ, so a getter reading the wrong variable shows up in the list below.
    gLastChemTypeCode = "F";
    gLastGroup = "Y";
    gLastPest = "Wild Oats";
    EXPECT_EQ(QStringList({Kestrabase_GetLastSelectedProductName(), Kestrabase_GetLastSelectedNRACode(),
                           Kestrabase_GetLastSelectedChemTypeCode(), Kestrabase_GetLastSelectedActiveName(),
                           Kestrabase_GetLastSelectedGroupName(), Kestrabase_GetLastSelectedPestName()}),
              QStringList({"Fungo", "7000", "F", "Mancozeb", "Y", "Wild Oats"}));
}

TEST_F(KestrabaseGlobalTest, SetsTravelAsMasksOfTheirOrdinals)
{
    using namespace KestrabaseTypes;
    // A member with ordinal n is bit n, so 0x06 is 2 + 4, the two companies, with bit 0 left for
    // Any. In the same way 0x8008 is bit 3 for herbicides plus bit 15 for rodenticides, which
    // needs a mask of at least 16 bits.
    EXPECT_EQ(ToBits(TKestrabaseCompanyCodes{cdccMerado, cdccInfoPest}), 0x06);
    EXPECT_EQ(ToBits(TKestrabaseIndustryTypes{cditAny}), 0x01);
    EXPECT_EQ(ToBits(TKestrabaseChemTypes{cdctHerbicides, cdctRodenticides}), 0x8008);
    EXPECT_EQ(ToBits(TKestrabaseOperatingModes{cdSelectItem, cdSelectProperties}), 0x0C);
    EXPECT_EQ(FromBits<TKestrabaseChemType>(0x8008), TKestrabaseChemTypes({cdctHerbicides, cdctRodenticides}));
    // Bits beyond the members are dropped: a company-code byte holds three members.
    EXPECT_EQ(FromBits<TKestrabaseCompanyCode>(0xFF), TKestrabaseCompanyCodes({cdccAny, cdccMerado, cdccInfoPest}));
    EXPECT_EQ(FromBits<TKestrabaseReturnCode>(ToBits(TKestrabaseReturnCodes{cdrtPropertiesSelected})),
              TKestrabaseReturnCodes({cdrtPropertiesSelected}));
    // These constants must agree with the masks: 4 + 8 is the 0x0C that ToBits gives above for the
    // item and properties modes.
    EXPECT_EQ(kdmSelectProduct, 4);
    EXPECT_EQ(kdmSelectProperties, 8);
}

TEST_F(KestrabaseGlobalTest, ProperTextWithKnownWords)
{
    // Expansion depends on context: "oi" becomes Oil after another word but stays Oi on its own or
    // in parentheses. A slash starts a new capital (Mg/Kg) while an apostrophe does not (O'brien).
    // Some expansions also change what surrounds the word, such as the comma dropped before Ltd
    // and the space lost in 4Farmers.
    const std::pair<const char *, const char *> cases[] = {
        {"GLYPHOSATE 450 HERBICIDE", "Glyphosate 450 Herbicide"},
        {"500 EC", "500 EC"},
        {"WETTER 1000 WG", "Wetter 1000 WG"},
        {"mg/kg", "Mg/Kg"},
        {"NUFARM LTD", "NuFarm Ltd"},
        {"ACME CO", "Acme Co."},
        {"ABC Pharmaceut, Ltd", "ABC Pharmaceutical Ltd"},
        {"spray oi", "Spray Oil"},
        {"oi", "Oi"},
        {"(oi)", "(Oi)"},
        {"abc def", "ABC DEF"},
        {"O'BRIEN", "O'brien"},
        {"x 4 farmers", "X 4Farmers"},
        {"lime sulph", "Lime Sulphur"},
        {"dow & en", "Dow & Env."},
        {"big ind", "BIG Ind."},
        {"sm lg", "Sml lge"},
        {"", ""},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(StrProperTextWithKnownWords(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
    EXPECT_EQ(KnownWords().size(), 94);
    // The list holds "to" twice and both entries count towards the 94, so moving it to a container
    // without duplicates would change both figures.
    EXPECT_EQ(KnownWords().count("to"), 2);
}

TEST_F(KestrabaseGlobalTest, TextAndDateHelpers)
{
    // True asks for the part before the separator and false for the part after it. The separator
    // is matched without regard to case, and when it is absent both forms give an empty string,
    // not the whole text.
    EXPECT_EQ(SplitText("Rate: 2 L/ha", ": ", true), "Rate");
    EXPECT_EQ(SplitText("Rate: 2 L/ha", "RATE", false), ": 2 L/ha");
    EXPECT_EQ(SplitText("no colon", ":", true), "");
    EXPECT_EQ(SplitText("no colon", ":", false), "");
    // The part after the separator is cut at 999 characters, although 2000 follow it here.
    EXPECT_EQ(SplitText(QString(2000, QLatin1Char('x')).prepend("a|"), "|", false).size(), 999);
    EXPECT_EQ(RemoveQuotes("\"quoted\""), "quoted");
    EXPECT_EQ(RemoveQuotes(""), "");
    EXPECT_EQ(RemoveQuotes("\"open"), "open");
    EXPECT_DOUBLE_EQ(StrToFloatDef("2.5", 1), 2.5);
    EXPECT_DOUBLE_EQ(StrToFloatDef("", 7), 7);
    EXPECT_DOUBLE_EQ(StrToFloatDef("abc", 7), 7);
    // 11 to 13 take "th." in spite of their last digit, while 21 to 23 follow it again. January is
    // used because it has a 31st.
    const std::pair<int, const char *> days[] = {{1, "st."},  {2, "nd."},  {3, "rd."},  {4, "th."}, {11, "th."},
                                                 {12, "th."}, {13, "th."}, {21, "st."}, {22, "nd."}, {23, "rd."},
                                                 {30, "th."}, {31, "st."}};
    for (const auto &[day, extension] : days)
        EXPECT_EQ(GetDayExtension(SysUtils::EncodeDate(2026, 1, day)), extension) << day;
    EXPECT_EQ(FormatDateWithGetDayExtension(SysUtils::EncodeDate(2026, 3, 22), "d", "mmmm", "yyyy"),
              "22nd. March 2026");

    TStringList list;
    for (const char *s : {"Glyphosate", "Diquat", "glyphosate 450"})
        list.Add(QLatin1String(s));
    int position = -1;
    // The arguments after the text are partial match, first index to look at, and case
    // sensitivity. A whole match ignoring case finds item 0; respecting case finds none, because
    // the lower-case item 2 goes on with " 450".
    EXPECT_EQ(FindStrInObject(list, "glyphosate", false, 0, false), 0);
    EXPECT_EQ(FindStrInObject(list, "glyphosate", false, 0, true), -1);
    // The search starts at item 1, so item 0 is passed over although it also contains "phos". The
    // position counts from zero: g, l and y come first, which gives 3.
    EXPECT_EQ(FindStrInObject(list, "phos", true, 1, false, &position), 2);
    EXPECT_EQ(position, 3);
    EXPECT_EQ(FindStrInObject(list, "Paraquat", true, 0, false), -1);
    EXPECT_LE(GetComputerName().size(), 50);
    EXPECT_FALSE(GetComputerName().isEmpty());
}

TEST_F(KestrabaseGlobalTest, RegistryValuesInTheirThreeForms)
{
    const QString key = QStringLiteral("\\Software\\Olvenmar\\KestrabaseTest");
    EXPECT_EQ(GetRegistryValue(HKEY_CURRENT_USER, key, "Count", 7), 7) << "no key: the default";
    // The type of the default selects the form. A bare character literal converts to bool in
    // preference to QString, so string values are passed as QString.
    EXPECT_EQ(GetRegistryValue(HKEY_CURRENT_USER, key, "Name", QStringLiteral("none")), "none");
    SetRegistryValue(HKEY_CURRENT_USER, key, "Count", 3);
    SetRegistryValue(HKEY_CURRENT_USER, key, "Flag", true);
    SetRegistryValue(HKEY_CURRENT_USER, key, "Name", QStringLiteral("O'Neil \"Jo\""));
    EXPECT_EQ(GetRegistryValue(HKEY_CURRENT_USER, key, "Count", 7), 3);
    EXPECT_TRUE(GetRegistryValue(HKEY_CURRENT_USER, key, "Flag", false));
    EXPECT_EQ(GetRegistryValue(HKEY_CURRENT_USER, key, "Name", QString()), "O'Neil \"Jo\"");
    // The key exists by now and only the value is missing, which gives the default just as a
    // missing key does.
    EXPECT_FALSE(GetRegistryValue(HKEY_CURRENT_USER, key, "Missing", false));
}

TEST_F(KestrabaseGlobalTest, DatasetHelpersReportFailuresAndRaiseNothing)
{
    // A bare table name is turned into SELECT * FROM that table, while text that already starts
    // with SELECT is used as it is, even with leading blanks and in lower case.
    auto table = CreateQuery(QStringLiteral("Kestrabase_STATE"), false);
    EXPECT_TRUE(table->Active());
    EXPECT_EQ(table->RecordCount(), 3);
    auto blanks = CreateQuery(QStringLiteral("   select STATE from Kestrabase_STATE where STATE = 'SA'"), false);
    EXPECT_EQ(Rows(*blanks, {"STATE"}), QStringList({"SA"}));
    EXPECT_TRUE(Recorded.Boxes.isEmpty());

    // A failed open does not raise: the caller still gets a query object, but a closed one, and
    // has to look at Active before reading from it.
    auto missing = CreateQuery(QStringLiteral("NoSuchTable"), false);
    EXPECT_FALSE(missing->Active());
    ASSERT_EQ(Recorded.Boxes.size(), 1);
    const TAppMessageRequest &box = Recorded.Boxes[0];
    EXPECT_EQ(box.Heading, "Error");
    EXPECT_EQ(box.Kind, pmError);
    EXPECT_EQ(box.Alignment, pmCenter);
    // Only the two ends are compared, since the error's own message stands between them. The end
    // gives the default dataset name and the statement that was built from the table name.
    EXPECT_TRUE(box.Text.startsWith("Open Dataset\n\n")) << box.Text.toStdString();
    EXPECT_TRUE(box.Text.endsWith("\n\nDataset Name : \"qryKestrabase\"\n\nSELECT * FROM NoSuchTable"))
        << box.Text.toStdString();

    // Posting a row that breaks a unique index is reported with the dataset's name; the row stays in insert.
    auto live = CreateQuery(QStringLiteral("Kestrabase_STATE"), true);
    live->SetName(QStringLiteral("qryStates"));
    live->Append();
    live->FieldByName("STATE")->SetAsString("NSW");
    // PostIfEditing catches the error and shows it. The dataset stays in insert, so the row can
    // still be corrected and posted again or cancelled.
    PostIfEditing(live.get());
    ASSERT_EQ(Recorded.Boxes.size(), 2);
    EXPECT_TRUE(Recorded.Boxes[1].Text.startsWith("Save Dataset : qryStates\n\n")) << Recorded.Boxes[1].Text.toStdString();
    EXPECT_EQ(live->State(), dsInsert);
    // The same failure raised: the program's duplicate-key test, under the library's name.
    bool duplicate = false;
    try {
        live->Post();
    } catch (const std::exception &e) {
        // The exception is caught by reference, so it keeps its real type for the duplicate-key
        // test.
        duplicate = IsDuplicatesError(e);
    }
    EXPECT_TRUE(duplicate);
    EXPECT_FALSE(IsDuplicatesError(Exception("other")));
    // A zero divisor gives 0 instead of infinity or an error.
    EXPECT_DOUBLE_EQ(SafeDiv(1, 0), 0);
    EXPECT_DOUBLE_EQ(SafeDiv(3, 2), 1.5);
    // Cancelling drops the rejected row and returns to browse. The PostIfEditing after it
    // therefore has nothing to post and adds no third message box.
    CancelIfEditing(live.get());
    EXPECT_EQ(live->State(), dsBrowse);
    PostIfEditing(live.get()); // not editing: nothing
    CloseTb(live.get());
    EXPECT_FALSE(live->Active());
    EXPECT_EQ(Recorded.Boxes.size(), 2);

    TStringList states;
    // The first named column becomes the item's text and the second its object. The object slot
    // holds the number itself, cast to a pointer, so it must never be dereferenced or freed.
    FillObject(states, QStringLiteral("SELECT STATE_NAME, 1 AS ID FROM Kestrabase_STATE ORDER BY STATE_NAME"),
               "STATE_NAME", "ID");
    EXPECT_EQ(states.Text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts),
              QStringList({"New South Wales", "South Australia", "Victoria"}));
    EXPECT_EQ(quintptr(states.Objects(2)), 1u);
    TStringList units;
    // With the last argument true the ID is also put into the text after a tab, so item 2 reads L,
    // a tab and 6.
    FillObject(units, QStringLiteral("SELECT Unit, UnitID FROM Kestrabase_Units ORDER BY UnitID"), "Unit", "UnitID",
               true);
    EXPECT_EQ(units.Strings(2), "L\t6");
}

TEST_F(KestrabaseGlobalTest, AliasPathsGoToTheHiveOfTheDataLocation)
{
    // The flag is read at each call and picks the hive: the current user's when data is private,
    // the local machine's when it is shared.
    gSharedData = false;
    EXPECT_TRUE(SetVekDBPath(TVekAlias::KRNKestrabase, QStringLiteral("/data/user.mdb")));
    EXPECT_EQ(DBAlias::VaziGetAliasPath("KRNKestrabase", HKEY_CURRENT_USER), "/data/user.mdb");
    EXPECT_EQ(GetVekDBPath(TVekAlias::KRNKestrabase), "/data/user.mdb");
    gSharedData = true;
    EXPECT_TRUE(SetVekDBPath(TVekAlias::VEKMaster, QStringLiteral("/shared/master.mdb")));
    EXPECT_EQ(DBAlias::VaziGetAliasPath("VEKMaster", HKEY_LOCAL_MACHINE), "/shared/master.mdb");
    EXPECT_EQ(GetVekDBPath(TVekAlias::VEKMaster), "/shared/master.mdb");
    // The work and map aliases are never written.
    EXPECT_TRUE(SetVekDBPath(TVekAlias::Mapping, QStringLiteral("/x/map.mdb")));
    EXPECT_TRUE(SetVekDBPath(TVekAlias::VEKWork, QStringLiteral("/x/work.mdb")));
    EXPECT_EQ(GetVekDBPath(TVekAlias::Mapping), "");
    EXPECT_EQ(GetVekDBPath(TVekAlias::VEKWork), "");
    // Removes the two aliases written above so that they do not outlive the test. A deleted alias
    // then reads as an empty path.
    DBAlias::DeleteDatabaseAlias("KRNKestrabase", false);
    DBAlias::DeleteDatabaseAlias("VEKMaster", false);
    EXPECT_EQ(GetVekDBPath(TVekAlias::KRNKestrabase), "");
}

TEST_F(KestrabaseGlobalTest, MaintenancePasswordIsKeptAsASaltedHash)
{
    EXPECT_FALSE(PasswordMatches("secret")) << "no setting: every guarded command does nothing";
    SetMaintenancePassword("Secret9");
    TNTRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(kPasswordKey, false));
    // Read straight from the registry to see what is really stored. Hashing the same password
    // again gives a different string, so a match has to be worked out with the salt kept in the
    // stored value.
    const QString stored = reg.ReadString(kPasswordValue);
    EXPECT_FALSE(stored.contains("Secret9", Qt::CaseInsensitive));
    EXPECT_NE(stored, PasswordHash("Secret9")) << "a fresh salt each time";
    // Case is ignored when the password is typed, but the whole of it has to match: a shorter or
    // longer text is refused.
    for (const char *typed : {"Secret9", "SECRET9", "secret9", "sEcReT9"})
        EXPECT_TRUE(PasswordMatches(QLatin1String(typed))) << typed;
    for (const char *typed : {"", "Secret", "Secret99"})
        EXPECT_FALSE(PasswordMatches(QLatin1String(typed))) << typed;
}

} // namespace

// The data, user and work folders follow the library's own flags, by the rules the program shares.
TEST_F(KestrabaseGlobalTest, DataAndWorkFoldersFollowTheLibrarysFlags)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QString Shell = QStringLiteral("\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");
    const QString Vek = QStringLiteral("\\Software\\Olvenmar\\VEK\\");
    const QString Local = Dir.path() + QStringLiteral("/local/");
    QDir().mkpath(Local);
    // Points the user's local data folder into the temporary directory, so the folders the library
    // creates stay inside it and go with it at the end.
    NTReg::SetRegistryString(HKEY_CURRENT_USER, Shell, QStringLiteral("Local AppData"), Local);
    const QString App = GetAppPath();
    EXPECT_TRUE(App.endsWith(QLatin1Char('/')));

    // Shared data alone: the program folder; neither flag: the user's local data folder.
    gSharedData = true;
    EXPECT_EQ(GetWorkPath(), App);
    EXPECT_EQ(GetUserDataPath(), App);
    gSharedData = false;
    EXPECT_EQ(GetWorkPath(), Local + QStringLiteral("Olvenmar/VEK/"));
    // Only the local folder was made beforehand, so GetWorkPath itself must have created the two
    // levels below it.
    EXPECT_TRUE(QFileInfo(Local + QStringLiteral("Olvenmar/VEK")).isDir());

    // Per-user data from a private data path, with the user's name appended; the work folder is the machine's
    // "WorkPath" + the user's name, created.
    const QString Private = Dir.path() + QStringLiteral("/private/");
    QDir().mkpath(Private);
    // The user name becomes a folder name, so the expected paths pass it through the same clean-up
    // for file names.
    const QString User = ovStrings::ValidateFileName(GetWindowsUserName());
    NTReg::SetRegistryBoolean(HKEY_LOCAL_MACHINE, Vek, QStringLiteral("SharedData"), true);
    NTReg::SetRegistryString(HKEY_LOCAL_MACHINE, Vek, QStringLiteral("PrivateDataPath"), Private);
    NTReg::SetRegistryInteger(HKEY_LOCAL_MACHINE, Vek, QStringLiteral("PrivateDataPath_AppendUserName"), 1);
    NTReg::SetRegistryString(HKEY_LOCAL_MACHINE, Vek, QStringLiteral("WorkPath"), Dir.path() + QStringLiteral("/work"));
    gSharedMappingData = true;
    EXPECT_EQ(GetVEKDataPath(), App) << "the private data path counts in multi-client mode only";
    // gSharedData was false just before, so GetVEKDataPath does more than return a path: it also
    // loads the SharedData setting into the variable.
    EXPECT_TRUE(gSharedData);
    gMultiClient = true;
    // In multi-client mode the private path overrides SharedData, which is still true in the
    // registry. The call sets gMultiClientMultiUser, clears both sharing flags and fills
    // gPrivateDataPath, and the work folder is asked for only after that.
    EXPECT_EQ(GetVEKDataPath(), Private + User + QLatin1Char('/'));
    EXPECT_TRUE(gMultiClientMultiUser);
    EXPECT_FALSE(gSharedData);
    EXPECT_FALSE(gSharedMappingData);
    EXPECT_EQ(gPrivateDataPath, Private + User + QLatin1Char('/'));
    // WorkPath was stored without a final slash; the separator, the user's name and the closing
    // slash are added to it.
    EXPECT_EQ(GetWorkPath(), Dir.path() + QStringLiteral("/work/") + User + QLatin1Char('/'));
    EXPECT_TRUE(QFileInfo(Dir.path() + QStringLiteral("/work/") + User).isDir());

    const QStringList Info = GetGlobalPathsInfo();
    QStringList Keys;
    // Each line has the form key=value, and the text before the first equals sign is the key. The
    // order of the lines is part of what is compared, and flags are written as 1 or 0.
    for (const QString &Line : Info)
        Keys << Line.section(QLatin1Char('='), 0, 0);
    EXPECT_EQ(Keys, (QStringList{"UserName", "AppPath", "DBPath", "TempPath", "UserPath", "PrivateDataPath",
                                 "WorkPath", "MultiClient", "MultiClientMultiUser", "ShareData", "ShareMap"}));
    EXPECT_TRUE(Info.contains(QStringLiteral("MultiClientMultiUser=1")));
    EXPECT_TRUE(Info.contains(QStringLiteral("ShareData=0")));
    EXPECT_TRUE(Info.contains(QStringLiteral("WorkPath=") + Dir.path() + QStringLiteral("/work/") + User + '/'));

    // A private data path that is gone gives the program's message.
    NTReg::SetRegistryString(HKEY_LOCAL_MACHINE, Vek, QStringLiteral("PrivateDataPath"),
                             Dir.path() + QStringLiteral("/gone"));
    // The message names the private path with a slash added but without the user's folder, so it
    // is the configured folder itself that has to exist.
    EXPECT_EQ(TestSupport::MessageOf([] { GetVEKDataPath(); }),
              QStringLiteral("I was unable to locate your data at \"%1/gone/\".\r\nPlease contact your system "
                             "administrator.")
                  .arg(Dir.path()));
    // Blanks the settings that point into the temporary directory, which is deleted when the test
    // ends, so that nothing later is sent to a folder that is gone.
    for (const char *Name : {"PrivateDataPath", "WorkPath"})
        NTReg::SetRegistryString(HKEY_LOCAL_MACHINE, Vek, QString::fromLatin1(Name), QString());
    NTReg::SetRegistryString(HKEY_CURRENT_USER, Shell, QStringLiteral("Local AppData"), QString());
}
