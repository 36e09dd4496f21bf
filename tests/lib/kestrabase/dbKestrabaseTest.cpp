// The chemical database's data module on the fixture: its live queries and templates, the three statement
// builders in every variant, display texts and hazard styling, the pick lists, version rows, index maintenance
// around a bulk import, record copies, and the module's lifetime across holders.

#include "tests/lib/kestrabase/KestrabaseFixture.h"

#include "platform/db/MemTable.h"
#include "platform/rtl/Classes.h"

#include <algorithm>

using namespace KestrabaseGlobal;
using namespace dbKestrabase;

namespace {

// The statement builders of the data module take the provider, chemical type and industry filters
// from globals such as gCompanyCodes, not from arguments. Each test therefore sets them before a
// call, and a setting stays in force for the calls after it until it is changed or cleared.
// Message boxes are collected in Recorded, which is how the tests see errors that the module
// reports without throwing.
class dbKestrabaseTest : public KestrabaseFixture {
protected:
    // ASSERT macros cannot be used in a function that returns a value, so a failed creation is
    // recorded here and the null pointer still goes back to the caller.
    TKestrabaseDataModule *Module()
    {
        TKestrabaseDataModule *dm = CreateKestrabaseDataModule();
        EXPECT_NE(dm, nullptr);
        return dm;
    }
    // The list comes in by value, so sorting it leaves the caller's list alone. It serves the
    // checks where row order does not matter.
    static QStringList Sorted(QStringList Rows)
    {
        Rows.sort();
        return Rows;
    }
    // The order in which Fill adds the items is kept, so the pick list checks cover sorting as
    // well as content.
    QStringList Filled(TKestrabaseFill Kind)
    {
        TStringList list;
        Fill(Kind, list);
        QStringList out;
        for (int i = 0; i < list.Count(); ++i)
            out << list.Strings(i);
        return out;
    }
};

TEST_F(dbKestrabaseTest, OneModuleForEveryCallerAndAFreedModuleIsSeenAsGone)
{
    // A QPointer turns null when its object is destroyed, which lets the test see the release
    // without touching freed memory.
    QPointer<TKestrabaseDataModule> first = CreateKestrabaseDataModule();
    QPointer<TKestrabaseDataModule> second = CreateKestrabaseDataModule();
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(dmKestrabase(), first.data());
    EXPECT_FALSE(first->db.Connected()) << "making the module does not connect";
    // One call frees the module although it was asked for twice: the holders are not counted, so
    // each of them must be ready to find its pointer null.
    DestroyKestrabaseDataModule();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(dmKestrabase(), nullptr);
    DestroyKestrabaseDataModule(); // nothing left to free

    // The consumables screens' name keeps working while the module is away.
    TovQuery query;
    query.SetDatabaseName(TKestrabaseDataModule::AliasName());
    query.SetSQL(QStringLiteral("SELECT Count(*) AS N FROM Kestrabase_STATE"));
    query.Open();
    EXPECT_EQ(query.FieldByName("N")->AsInteger(), 3);
    query.Close();

    // This comes last because without the alias no further module can be made. Creation then
    // returns null and shows one box instead of throwing.
    ovData::ovSession()->DeleteAlias(kKestrabaseAlias);
    EXPECT_EQ(CreateKestrabaseDataModule(), nullptr);
    // A fatal check, since the lines below index the first box.
    ASSERT_EQ(Recorded.Boxes.size(), 1);
    EXPECT_EQ(Recorded.Boxes[0].Heading, "Error");
    EXPECT_EQ(Recorded.Boxes[0].Kind, pmError);
    EXPECT_EQ(Recorded.Boxes[0].Text.toStdString(),
              "Unable to create Chemical Database Data module...\n\nThe alias \"KRNKestrabase\" is not defined.");
}

TEST_F(dbKestrabaseTest, EveryLiveQueryOpensOnTheSchemasDatabase)
{
    TKestrabaseDataModule *dm = Module();
    for (TovQuery *q : dm->Queries()) {
        if (q == &dm->qryTextSearch)
            continue;
        OpenTb(q);
        EXPECT_TRUE(q->Active()) << q->Name().toStdString();
    }
    // Being active is not enough: no query may have raised a message box while it was opened.
    EXPECT_TRUE(Recorded.Boxes.isEmpty()) << BoxTexts().join('\n').toStdString();
    // Five products of the fixture's own, and one more for each hostile name.
    EXPECT_EQ(dm->qryProducts.RecordCount(), 5 + int(TestSupport::HostileNames().size()));
    EXPECT_EQ(Sorted(Rows(dm->qryActives, {"CompanyCode", "PRODUCT", "CONSTITUEN"}).filter("Merado")),
              QStringList({"Merado|Vinekill 200|Diquat", "Merado|Vinekill 200|Glyphosate"}));
    EXPECT_EQ(Rows(dm->qryTargets, {"PESTNAME", "CompanyCode"}).size(), 5);
    EXPECT_EQ(Rows(dm->qryTargetProducts, {"PRODUCT"}).size(), 8 + int(TestSupport::HostileNames().size()));
    // Every template is a statement the database takes as it stands.
    for (TovQuery *t : dm->Templates()) {
        // The template's text runs in a query of its own, because the template itself has to stay
        // closed, as the last check in this loop confirms.
        TovQuery copy;
        copy.SetDatabaseName(TKestrabaseDataModule::AliasName());
        copy.SetSQL(t->SQL().Text());
        EXPECT_NO_THROW(copy.Open()) << t->Name().toStdString();
        EXPECT_FALSE(t->Active());
    }
}

TEST_F(dbKestrabaseTest, ProductActivesInEveryVariant)
{
    TKestrabaseDataModule *dm = Module();
    const QStringList fields = {"CompanyCode", "CONSTITUEN", "Amount", "WINERY"};
    gCompanyCodes = {cdccInfoPest};
    // For InfoPest alone the registration number counts. Vinekill 200 has one Glyphosate row with
    // 450 and one with 360, and 5123 selects the 450. Both come back further down, where the
    // number is not used.
    dm->SetProductActivesSQL("Vinekill 200", "5123");
    EXPECT_EQ(Rows(dm->qryProductActives, fields), QStringList({"InfoPest|Glyphosate|450|~"}));
    // The memo must arrive whole: 300 characters are more than a 255-character text field could
    // hold.
    EXPECT_EQ(dm->qryProductActives.FieldByName("INFO")->AsString(), QString(300, QLatin1Char('g')));
    dm->SetProductActivesSQL("Fungo", "7000");
    EXPECT_EQ(Rows(dm->qryProductActives, {"CONSTITUEN", "INFO"}), QStringList({"Mancozeb|"})) << "no memo: empty";
    // The Merado provider: matched by name, without registration number.
    gCompanyCodes = {cdccMerado};
    dm->SetProductActivesSQL("Vinekill 200", "ignored");
    EXPECT_EQ(Rows(dm->qryProductActives, fields),
              QStringList({"Merado|Diquat|20|~", "Merado|Glyphosate|200|Winery A"}));
    // Both providers take the Merado statement and no registration number.
    gCompanyCodes = {cdccMerado, cdccInfoPest};
    // The lower-case name still finds the product under both providers, so the match ignores case.
    dm->SetProductActivesSQL("vinekill 200", "5123");
    EXPECT_EQ(Sorted(Rows(dm->qryProductActives, fields)),
              QStringList({"InfoPest|Glyphosate|360|~", "InfoPest|Glyphosate|450|~", "Merado|Diquat|20|~",
                           "Merado|Glyphosate|200|Winery A"}));
    // An empty product closes the query, so the rows of the last product do not stay on display.
    dm->SetProductActivesSQL(QString(), "5123");
    EXPECT_FALSE(dm->qryProductActives.Active());
    // Every builder call so far, the one with the empty product included, must have undone its
    // wait cursor.
    EXPECT_EQ(CursorWaitCount(), 0);
    EXPECT_TRUE(Recorded.Boxes.isEmpty()) << BoxTexts().join('\n').toStdString();

    // Names that look like SQL, both quote kinds included, find their own product.
    gCompanyCodes = {cdccInfoPest};
    int code = 100;
    for (const QString &name : TestSupport::HostileNames()) {
        // The numbers run from 101 upwards in the order of HostileNames, which is how the
        // fixture's rows have to be numbered for each name to find its own product.
        const QString nra = QString::number(++code);
        dm->SetProductActivesSQL(name, nra);
        EXPECT_EQ(Rows(dm->qryProductActives, {"PRODUCT", "CONSTITUEN"}), QStringList({name + "|Hostilium"}))
            << name.toStdString();
    }
    EXPECT_TRUE(Recorded.Boxes.isEmpty()) << BoxTexts().join('\n').toStdString();
}

TEST_F(dbKestrabaseTest, ProductRegistrationsInEveryVariant)
{
    TKestrabaseDataModule *dm = Module();
    const QStringList fields = {"CompanyCode", "PESTNAME", "NRACODE", "STATE_NAME", "Unit"};
    dm->SetProductRegistrationsSQL("Vinekill 200", "5123");
    EXPECT_FALSE(dm->qryRegistrations.Active()) << "the browser opens it when its page shows";
    // The builder asks this callback whether the page is showing. Once it answers true, the calls
    // below open the query themselves.
    dm->RegistrationsPageShown = [] { return true; };
    gCompanyCodes = {cdccInfoPest};
    dm->SetProductRegistrationsSQL("Vinekill 200", "5123");
    EXPECT_EQ(Rows(dm->qryRegistrations, fields),
              QStringList({"InfoPest|Annual Ryegrass|5123|New South Wales|L", "InfoPest|Annual Ryegrass|5123|Victoria|L",
                           "InfoPest|Wild Oats|5123|New South Wales|L"}));
    gChemTypes = {cdctFungicides};
    dm->SetProductRegistrationsSQL("Vinekill 200", "5123");
    EXPECT_TRUE(Rows(dm->qryRegistrations, fields).isEmpty()) << "a herbicide outside the type filter";
    // The type filter would otherwise still hold in the Merado cases that follow.
    gChemTypes.clear();
    gCompanyCodes = {cdccMerado};
    dm->SetProductRegistrationsSQL("Vinekill 200", QString());
    EXPECT_EQ(Rows(dm->qryRegistrations, fields), QStringList({"Merado|Annual Ryegrass|~|South Australia|L"}));
    gCompanyCodes = {cdccMerado, cdccInfoPest};
    gIndustryTypes = {cditViticulture};
    dm->SetProductRegistrationsSQL("Vinekill 200", "5123");
    // Both providers are allowed and a number is passed, yet the viticulture filter leaves only
    // the Merado registration.
    EXPECT_EQ(Rows(dm->qryRegistrations, fields), QStringList({"Merado|Annual Ryegrass|~|South Australia|L"}));
    dm->SetProductRegistrationsSQL(QString(), QString());
    EXPECT_FALSE(dm->qryRegistrations.Active());

    // Moving in the product list refreshes both details and the last selection.
    gIndustryTypes.clear();
    gCompanyCodes = {cdccInfoPest};
    OpenTb(&dm->qryProducts);
    // Locate moves the cursor, and that move alone has to rebuild both detail queries and set the
    // gLast values. No builder is called by the test here.
    ASSERT_TRUE(dm->qryProducts.Locate("PRODUCT;NRACODE", QVariantList{"Fungo", "7000"}, {}));
    EXPECT_EQ(gLastProduct, "Fungo");
    EXPECT_EQ(gLastNRACode, "7000");
    EXPECT_EQ(gLastChemTypeCode, "F");
    EXPECT_EQ(Rows(dm->qryProductActives, {"CONSTITUEN"}), QStringList({"Mancozeb"}));
    EXPECT_EQ(Rows(dm->qryRegistrations, {"PESTNAME", "STATE"}),
              QStringList({"Downy Mildew|NSW", "Downy Mildew|VIC", "Wild Oats|VIC"}));
    // While this flag is set a cursor move leaves the last selection alone, so the list now stands
    // on Vinekill 200 while gLastProduct still says Fungo.
    gPageChanging = true;
    ASSERT_TRUE(dm->qryProducts.Locate("PRODUCT;NRACODE", QVariantList{"Vinekill 200", "5123"}, {}));
    EXPECT_EQ(gLastProduct, "Fungo") << "no tracking while the browser switches pages";
    gPageChanging = false;
    bool shown = false;
    dm->ShowRateLabels = [&](bool Visible) { shown = Visible; };
    dm->qryRegistrations.First();
    // The registrations are still those of Fungo, because the last move in the product list was
    // not tracked. Next therefore lands on the second row listed above, Downy Mildew in VIC, which
    // is the pest expected below.
    dm->qryRegistrations.Next();
    EXPECT_TRUE(shown) << "the registration's product has a unit";
    EXPECT_EQ(gLastPest, "Downy Mildew");
}

// The builder takes a target, an optional secondary target and an optional state, given by its
// full name and not its code. An empty secondary target or state means no restriction, while an
// empty target closes the query.
TEST_F(dbKestrabaseTest, TargetProductsInEveryVariant)
{
    TKestrabaseDataModule *dm = Module();
    const QStringList fields = {"PESTNAME", "PRODUCT", "STATE_NAME", "NRACODE", "LOW_MIX"};
    gCompanyCodes = {cdccInfoPest};
    // Fungo shows how the secondary target works. It is registered for Downy Mildew in both states
    // but for Wild Oats only in Victoria, so the pair gives one row for Victoria and none for New
    // South Wales.
    struct TCase {
        const char *target, *secondary, *state;
        QStringList rows;
    } cases[] = {
        // Registrations of one product, state and unit collapse into the first one's.
        {"Annual Ryegrass", "", "",
         {"Annual Ryegrass|Vinekill 200|New South Wales|5123|1", "Annual Ryegrass|Vinekill 200|Victoria|5123|1.5"}},
        {"Annual Ryegrass", "", "Victoria", {"Annual Ryegrass|Vinekill 200|Victoria|5123|1.5"}},
        // The secondary target's rows, of products also registered for the target.
        {"Annual Ryegrass", "Wild Oats", "", {"Wild Oats|Vinekill 200|New South Wales|5123|2"}},
        {"Downy Mildew", "Wild Oats", "Victoria", {"Wild Oats|Fungo|Victoria|7000|1"}},
        {"Downy Mildew", "Wild Oats", "New South Wales", {}},
        {"Aphids", "", "", {}},
    };
    for (const TCase &c : cases) {
        dm->SetTargetProductsSQL(c.target, c.secondary, c.state);
        QStringList rows = Rows(dm->qryTargetProducts, fields);
        // The hostile products are the ones registered for Aphids. Their number is compared
        // instead of their rows, so the empty list in the table above is not used for this case.
        if (QLatin1String(c.target) == QLatin1String("Aphids"))
            EXPECT_EQ(rows.size(), TestSupport::HostileNames().size());
        else
            EXPECT_EQ(rows, c.rows) << c.target << " " << c.secondary << " " << c.state;
    }
    gCompanyCodes = {cdccMerado};
    dm->SetTargetProductsSQL("Annual Ryegrass", "", "");
    EXPECT_EQ(Rows(dm->qryTargetProducts, fields), QStringList({"Annual Ryegrass|Vinekill 200|South Australia|~|5"}));
    // The secondary target alone is not enough to run the query.
    dm->SetTargetProductsSQL(QString(), "Wild Oats", "");
    EXPECT_FALSE(dm->qryTargetProducts.Active());
    EXPECT_TRUE(Recorded.Boxes.isEmpty()) << BoxTexts().join('\n').toStdString();

    EXPECT_EQ(dm->GetFirstProductForNRACode("5124"), "Vinekill 200");
    // An unknown number and an empty one both give an empty string, so a caller cannot tell the
    // two apart.
    EXPECT_EQ(dm->GetFirstProductForNRACode("nothing"), "");
    EXPECT_EQ(dm->GetFirstProductForNRACode(""), "");
}

TEST_F(dbKestrabaseTest, DisplayTextsAndHazardStyling)
{
    TKestrabaseDataModule *dm = Module();
    QStringList styled;
    // Records each styling call as schedule and notes, so the number of calls can be checked as
    // well as their content.
    dm->StyleHazard = [&](const QString &Schedule, const QString &Notes) { styled << Schedule + "|" + Notes; };
    gPageChanging = true; // no detail refreshes while looking around
    OpenTb(&dm->qryProducts);
    TovQuery &p = dm->qryProducts;
    // The provider is part of the key because Vinekill 200, looked up the same way below, exists
    // under both.
    ASSERT_TRUE(p.Locate("PRODUCT;CompanyCode", QVariantList{"Fungo", "InfoPest"}, {}));
    // The stored code F is shown as a word. The blanks before or after the display texts in this
    // test are part of what the module returns, so trimming them would be a change of behaviour.
    EXPECT_EQ(p.FieldByName("CHEMTYPE")->DisplayText(), " Fungicide");
    EXPECT_EQ(p.FieldByName("BRAND")->DisplayText(), " OtherBrand");
    EXPECT_EQ(p.FieldByName("BRAND")->Text(), "") << "nothing while editing";
    EXPECT_EQ(p.FieldByName("SCHEDULE")->DisplayText(), "S7");
    EXPECT_EQ(p.FieldByName("LEVEL")->DisplayText(), " Dangerous Poison");
    // Reading all the texts above must have led to exactly one styling call, for the product the
    // cursor stands on.
    EXPECT_EQ(styled, QStringList({"S7|Only for use by trained operators"}));
    // A withholding period without a value shows nothing at all, not a bare unit. The Merado
    // product below has 14 and shows it with its unit.
    EXPECT_EQ(p.FieldByName("WHPWINE")->DisplayText(), "");
    ASSERT_TRUE(p.Locate("PRODUCT;CompanyCode", QVariantList{"Vinekill 200", "Merado"}, {}));
    EXPECT_EQ(p.FieldByName("WHPWINE")->DisplayText(), "14 day(s) ");
    EXPECT_EQ(p.FieldByName("CHEMGROUP1")->DisplayText(), "M ");
    ASSERT_TRUE(p.Locate("PRODUCT", "Mildew Stop", {}));
    EXPECT_EQ(p.FieldByName("SCHEDULE")->DisplayText(), "") << "schedule 0";
    gPageChanging = false;
    gCompanyCodes = {cdccInfoPest};
    dm->SetProductActivesSQL("Vinekill 200", "5123");
    EXPECT_EQ(dm->qryProductActives.FieldByName("LD50")->DisplayText(), "4230 mg/kg ");
    EXPECT_EQ(dm->qryProductActives.FieldByName("Amount")->DisplayText(), "450 g/L");
    EXPECT_EQ(dm->qryProductActives.FieldByName("CONSTITUEN")->DisplayText(), " Glyphosate");
    OpenTb(&dm->qryCountryActiveResidues);
    // The limit 0.5 is shown with two decimals.
    EXPECT_EQ(dm->qryCountryActiveResidues.FieldByName("MRL")->DisplayText(), "0.50 mg/kg ");
    dm->SetTargetProductsSQL("Annual Ryegrass", "", "");
    EXPECT_EQ(dm->qryTargetProducts.FieldByName("APP_NOTE")->DisplayText(), "Spot spray");
    EXPECT_EQ(dm->qryTargetProducts.FieldByName("HI_APP")->DisplayText(), "4 ");

    // Lower case counts like upper case, so s5 is green. A text with two schedules, S2 S7, is
    // styled like S2 alone and does not turn red or bold. An empty schedule and 0 stay plain.
    struct TCase {
        const char *schedule;
        THazardStyle::TColour colour;
        bool bold;
    } cases[] = {{"S2", THazardStyle::Green, false}, {"s5", THazardStyle::Green, false}, {"S6", THazardStyle::Red, false},
                 {"S7", THazardStyle::Red, true},    {"S2 S7", THazardStyle::Green, false}, {"", THazardStyle::Plain, false},
                 {"0", THazardStyle::Plain, false}};
    for (const TCase &c : cases) {
        const THazardStyle style = HazardStyle(QLatin1String(c.schedule), QString());
        EXPECT_EQ(style.Colour, c.colour) << c.schedule;
        EXPECT_EQ(style.Bold, c.bold) << c.schedule;
        // The notes are empty in all these cases, and without notes there is neither a hint nor a
        // hand cursor, whatever the schedule.
        EXPECT_FALSE(style.HandCursor);
        EXPECT_TRUE(style.Hint.isEmpty());
    }
    const QString notes = QStringLiteral("Harmful if swallowed. Avoid contact with eyes and skin. Do not inhale spray mist.");
    const THazardStyle style = HazardStyle("S6", notes);
    EXPECT_TRUE(style.HandCursor);
    // A long note is wrapped into lines of at most 45 characters. Joining the lines with blanks
    // must give the note back, so each break replaces exactly one blank and no word is cut or
    // lost.
    for (const QString &line : style.Hint.split('\n'))
        EXPECT_LE(line.size(), 45) << line.toStdString();
    EXPECT_EQ(style.Hint.split('\n').join(' '), notes);
}

TEST_F(dbKestrabaseTest, PickListsFollowTheFilters)
{
    gCompanyCodes = {cdccInfoPest};
    EXPECT_EQ(Filled(TKestrabaseFill::Pests), QStringList({"Annual Ryegrass", "Downy Mildew", "Wild Oats"}));
    // All three states are listed although the provider is InfoPest. Pests and unregistered
    // products, by contrast, change with the provider.
    EXPECT_EQ(Filled(TKestrabaseFill::States), QStringList({"New South Wales", "South Australia", "Victoria"}));
    EXPECT_EQ(Filled(TKestrabaseFill::Countries), QStringList({"Australia", "Japan"}));
    EXPECT_EQ(Filled(TKestrabaseFill::UnRegisteredProducts), QStringList({"Unreg Thing"}));
    EXPECT_EQ(Filled(TKestrabaseFill::Groups), QStringList({"M", "Y"}));
    EXPECT_EQ(Filled(TKestrabaseFill::Brands), QStringList({"AgriCo", "OtherBrand"}));
    EXPECT_EQ(Filled(TKestrabaseFill::GroupModes), QStringList({"Inhibitors of EPSP synthase"}));
    // Each unit carries a number after a tab, so code that shows or compares these items has to
    // split them first.
    EXPECT_EQ(Filled(TKestrabaseFill::Units), QStringList({"g\t1", "kg\t4", "L\t6"}));
    const QStringList registered = Filled(TKestrabaseFill::RegisteredProducts);
    EXPECT_EQ(registered.size(), 2 + TestSupport::HostileNames().size());
    EXPECT_TRUE(registered.contains("Fungo") && registered.contains("Vinekill 200"));
    // The items are the level with its schedule in brackets, and they follow the schedule: by name
    // alone, Dangerous Poison would come before Poison.
    EXPECT_EQ(Filled(TKestrabaseFill::HazardLevels), QStringList({"Poison [S6]", "Dangerous Poison [S7]"}));
    gCompanyCodes = {cdccMerado};
    EXPECT_EQ(Filled(TKestrabaseFill::Pests), QStringList({"Annual Ryegrass", "Botrytis"}));
    EXPECT_EQ(Filled(TKestrabaseFill::Actives), QStringList({"Diquat", "Glyphosate"}));
    EXPECT_EQ(Filled(TKestrabaseFill::UnRegisteredProducts), QStringList({"Old Brew"}));
    // Schedule 0 has no level name, which leaves only a blank in front of the bracket.
    EXPECT_EQ(Filled(TKestrabaseFill::HazardLevels), QStringList({" [0]", "Caution [S5]"}));
    gCompanyCodes.clear();
    gIndustryTypes = {cditViticulture};
    // With no provider chosen, the industry filter alone decides. Fungo and the hostile names,
    // listed above for InfoPest, drop out.
    EXPECT_EQ(Filled(TKestrabaseFill::RegisteredProducts), QStringList({"Mildew Stop", "Vinekill 200"}));
    EXPECT_TRUE(Recorded.Boxes.isEmpty()) << BoxTexts().join('\n').toStdString();

    TStringList tables;
    FillObjectWithTableNames(tables);
    for (const char *t : {"Kestrabase_PRODUCT", "TableImportMap", "KRNUnresolvedActives", "VERSION"})
        EXPECT_GE(tables.IndexOf(QLatin1String(t)), 0) << t;
    EXPECT_LT(tables.IndexOf("Kestrabase_RegisteredProducts"), 0) << "a view, not a table";
}

TEST_F(dbKestrabaseTest, ProviderRowsVersionsAndFieldLists)
{
    // The result has a blank at both ends, so it can be set between other parts of a statement. An
    // alias made only of blanks counts as none and must not leave a stray dot before CompanyCode.
    EXPECT_EQ(WhereCC("Merado", "P"), " WHERE (P.CompanyCode = 'Merado') ");
    EXPECT_EQ(WhereCC("Merado", "  "), " WHERE (CompanyCode = 'Merado') ");
    EXPECT_EQ(GetFieldListForTableAsCSV("Kestrabase_STATE"), "[STATE] , [STATE_NAME]");
    EXPECT_EQ(GetFieldListForTableAsCSV(" "), "");
    EXPECT_TRUE(Recorded.Boxes.isEmpty());
    // A blank name gives an empty list quietly, while an unknown table also gives an empty list
    // but shows a box. The return value alone does not tell them apart.
    EXPECT_EQ(GetFieldListForTableAsCSV("NoSuchTable"), "");
    ASSERT_EQ(Recorded.Boxes.size(), 1);
    EXPECT_TRUE(Recorded.Boxes[0].Text.startsWith("Open Dataset"));

    const TDateTime first = SysUtils::EncodeDate(2026, 12, 1), second = SysUtils::EncodeDate(2026, 12, 24);
    EXPECT_TRUE(UpdateVersionTable(cdccMerado, first));
    EXPECT_TRUE(UpdateVersionTable(cdccInfoPest, second));
    const auto versions = [&] {
        return Select("SELECT CompanyCode, VersionDate FROM VERSION ORDER BY CompanyCode", {"CompanyCode", "VersionDate"});
    };
    EXPECT_EQ(versions(), QStringList({"InfoPest|24/12/2026", "Merado|1/12/2026"}));
    // Only the named provider's row goes, and the Merado row keeps its date.
    EXPECT_TRUE(ClearVersionTable(cdccInfoPest));
    EXPECT_EQ(versions(), QStringList({"Merado|1/12/2026"}));

    Insert("ZDDFInfo", {"VersionDate"}, {1.0});
    ClearDDFInfoTable();
    EXPECT_TRUE(Select("SELECT * FROM ZDDFInfo", {"VersionDate"}).isEmpty());

    TKestrabaseDataModule *dm = Module();
    TovQuery &v = dm->qryVersion;
    OpenTb(&v);
    SetCompanyCodeField(&v, "InfoPest"); // browsing: nothing
    v.Append();
    // Append has put the query into insert state, and only then is the field written. Cancel
    // afterwards keeps the row out of the table.
    SetCompanyCodeField(&v, "InfoPest");
    EXPECT_EQ(v.FieldByName("CompanyCode")->AsString(), "InfoPest");
    v.Cancel();
    // The one box is still that of the unknown table, so the call on the browsing query did
    // nothing and also reported nothing.
    EXPECT_TRUE(Recorded.Boxes.size() == 1) << BoxTexts().join('\n').toStdString();
}

TEST_F(dbKestrabaseTest, IndexesAreDroppedAndMadeAgainAroundABulkImport)
{
    // Describes every index as table, name, fields and a U when unique, for example
    // Kestrabase_STATE.STATE(STATE)U. The sorted list can then be compared before and after,
    // whatever order the tables come in.
    const auto logical = [&] {
        QStringList all;
        TStringList names;
        ovData::ovSession()->GetTableNames("KestrabaseSeed", "*", false, false, names);
        for (int i = 0; i < names.Count(); ++i) {
            TovTable t;
            t.SetDatabaseName("KestrabaseSeed");
            t.SetTableName(names.Strings(i));
            t.IndexDefs().Update();
            for (int x = 0; x < t.IndexDefs().Count(); ++x)
                all << names.Strings(i) + "." + t.IndexDefs()[x].Name + "(" + t.IndexDefs()[x].Fields + ")" +
                           (t.IndexDefs()[x].Options.Contains(ixUnique) ? "U" : "");
        }
        all.sort();
        return all;
    };
    const QStringList before = logical();
    // Makes sure that the snapshot really sees indexes. Two empty lists would also be equal at the
    // end.
    ASSERT_TRUE(before.contains("Kestrabase_STATE.STATE(STATE)U"));

    // RestoreIndexes depends on an earlier SaveIndexes. Called without one it returns false and
    // shows a box, and it does not throw.
    EXPECT_FALSE(RestoreIndexes());
    ASSERT_EQ(Recorded.Boxes.size(), 1);
    EXPECT_EQ(Recorded.Boxes[0].Heading, "Please Note");
    EXPECT_EQ(Recorded.Boxes[0].Text, "dbKestrabase.RestoreIndexes()\n\nSavedDatasets not assigned!?");

    ASSERT_TRUE(SaveIndexes());
    ASSERT_TRUE(DropIndexes()) << BoxTexts().join('\n').toStdString();
    EXPECT_TRUE(logical().isEmpty());
    // While the indexes are away a duplicate goes in; making the unique index again then fails.
    Insert("Kestrabase_STATE", {"STATE", "STATE_NAME"}, {"nsw", "Again"});
    EXPECT_FALSE(RestoreIndexes());
    ASSERT_EQ(Recorded.Boxes.size(), 2);
    EXPECT_TRUE(Recorded.Boxes[1].Text.startsWith("dbKestrabase.RestoreIndexes()\n\n")) << BoxTexts()[1].toStdString();
    FDb->Execute("DELETE FROM Kestrabase_STATE WHERE STATE_NAME = 'Again'");
    // The failed attempt must not have used up the saved definitions: once the duplicate row is
    // deleted, a second call brings back the full set.
    EXPECT_TRUE(RestoreIndexes());
    EXPECT_EQ(logical(), before);
    // The definitions match again, and this shows that uniqueness is enforced too, as VIC is
    // already there.
    EXPECT_ANY_THROW(Insert("Kestrabase_STATE", {"STATE", "STATE_NAME"}, {"VIC", "Twice"}));
    EXPECT_TRUE(ClearSavedDatasets());
    // False means that nothing was saved any more, so the first call really let go of the
    // definitions.
    EXPECT_FALSE(ClearSavedDatasets());

    // Dropped table by table as an import comes to write them: only those go, and they come back.
    ASSERT_TRUE(SaveIndexes(QStringList()));
    ASSERT_TRUE(DropIndexes({"Kestrabase_STATE", "Kestrabase_Units"}));
    QStringList others = before;
    // The dot in the prefix limits the removal to exactly these two tables and spares others whose
    // names merely begin the same way.
    others.removeIf([](const QString &I) { return I.startsWith("Kestrabase_STATE.") || I.startsWith("Kestrabase_Units."); });
    EXPECT_EQ(logical(), others);
    // Restoring has to cope with tables whose indexes were saved but never dropped, leaving those
    // as they are.
    EXPECT_TRUE(RestoreIndexes());
    EXPECT_EQ(logical(), before);
    EXPECT_TRUE(ClearSavedDatasets());
}

TEST_F(dbKestrabaseTest, CopyMatchingFieldsSkipsExcludedKeysAndImpossibleDates)
{
    TMemTable source, destination;
    for (TMemTable *t : {&source, &destination}) {
        t->FieldDefs().Add("AutoRecID", ftInteger);
        t->FieldDefs().Add("PRODUCT", ftString, 100);
        t->FieldDefs().Add("BRAND", ftString, 50);
        t->FieldDefs().Add("USES", ftString, 100);
        t->FieldDefs().Add("MEASURE", ftString, 10);
        t->FieldDefs().Add("DATEADDED", ftDateTime);
        t->CreateTable();
    }
    destination.FieldDefs().Clear();
    // The row carries one case for each rule: a key, a text to trim, an excluded field, a text of
    // blanks only, a plain value, and the date -3.0, which is 27/12/1899 because day 0 is
    // 30/12/1899.
    source.AppendRecord({7, "  Fungo  ", "OtherBrand", "  ", "L", -3.0});
    // The copy needs a destination that is being edited. The last check repeats the call after
    // Cancel and gets false.
    destination.Append();
    // The excluded name is written with blanks and in another case, and it still has to match
    // BRAND.
    EXPECT_TRUE(Kestrabase_CopyMatchingFields(&source, &destination, " Brand ", true, true));
    EXPECT_TRUE(destination.FieldByName("AutoRecID")->IsNull()) << "never copied";
    EXPECT_EQ(destination.FieldByName("PRODUCT")->AsString(), "Fungo");
    EXPECT_TRUE(destination.FieldByName("BRAND")->IsNull()) << "excluded";
    EXPECT_TRUE(destination.FieldByName("USES")->IsNull()) << "empty after trimming: null";
    EXPECT_EQ(destination.FieldByName("MEASURE")->AsString(), "L");
    EXPECT_TRUE(destination.FieldByName("DATEADDED")->IsNull()) << "before 30/12/1899";
    // Posting is left to the caller, who can still change or cancel the record.
    EXPECT_EQ(destination.State(), dsInsert) << "neither posted nor cancelled";
    destination.Cancel();
    EXPECT_FALSE(Kestrabase_CopyMatchingFields(&source, &destination, QString(), false, false))
        << "the destination is not being edited";
}

} // namespace

namespace {

// A file of the earlier layout held the registered products as a table: the schema's view takes its place.
TEST_F(dbKestrabaseTest, AnEarlierFilesRegisteredProductsTableGivesWayToTheView)
{
    FDb->Execute("DROP VIEW Kestrabase_RegisteredProducts");
    // The table has a numeric CompanyCode, unlike the view, which the query at the end compares
    // with the text Merado.
    FDb->Execute("CREATE TABLE Kestrabase_RegisteredProducts (CompanyCode LONG, PRODUCT TEXT(100))");
    FDb->Execute("INSERT INTO Kestrabase_RegisteredProducts (CompanyCode, PRODUCT) VALUES (2, 'Stale')");
    FDb->Execute("DELETE FROM ZDDFInfo");
    // Day 1 puts the file's version far back, so that the schema run below meets it as an old
    // file.
    FDb->Execute("INSERT INTO ZDDFInfo (VersionDate) VALUES (1)");
    // The schema run works on the file itself, so the test's connection is closed before it and
    // opened again afterwards.
    FDb->Close();
    SchemaFixture::CreateDatabase(QStringLiteral("Kestrabase"), File());
    FDb->Open();
    // These products come from the fixture's own tables through the view. Had the old table
    // survived, its only row would have been Stale.
    EXPECT_EQ(Select("SELECT DISTINCT PRODUCT FROM Kestrabase_RegisteredProducts WHERE CompanyCode = 'Merado' "
                     "ORDER BY PRODUCT",
                     {"PRODUCT"}),
              QStringList({"Mildew Stop", "Vinekill 200"}));
}

} // namespace
