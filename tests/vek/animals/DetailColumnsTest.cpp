// The animal detail columns: internal, withdrawn and country columns, the captions and visibility of the settings,
// fixed columns written back, both list shapes, and the way back from a caption to its column.

#include "lib/ovdata/ConfigFiler.h"
#include "platform/rtl/Classes.h"
#include "tests/vek/support/UseCountry.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/animals/DetailColumns.h"

#include <gtest/gtest.h>

using namespace DetailColumns;

namespace {

// Keeps the settings in the tables of the test database and saves three column rows before each
// test: a shown column with its own caption, a hidden one, and a fixed one that the settings try
// to hide.
class DetailColumnLists : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        // The flag lets this user write global settings; the second test switches to a user
        // without it.
        ConfigFiler::SetConfigUserName(QStringLiteral("tester"), true);
        for (int location : {1, 3, 4})
            ConfigFiler::SetConfigDatabase(location, QStringLiteral("VekLocal"));
        // The ~ in a saved caption is a line break for a grid title; the lists show a space there,
        // hence "Ear Tattoo" below.
        Set("Tattoo", "Ear~Tattoo", "True");
        Set("NickName", "Nick", "False");
        Set("VisualID", "VID", "False"); // a fixed column cannot be hidden
    }
    void TearDown() override
    {
        // Undoes the UseCountry of a test, so that the chosen country does not reach the next one.
        // The settings are closed before the base fixture takes its database down.
        Country::FreeCountryObject();
        ConfigFiler::FinaliseConfigFiler();
        TVekDataFixture::TearDown();
    }
    // The first stored value is the caption, the second the visibility as text. The other three
    // are not used here.
    static void Set(const char *Name, const char *Caption, const char *Visible)
    {
        ConfigFiler::SetConfigStringMultiple(4, QStringLiteral("LT_") + QLatin1String(Name), QLatin1String(Caption),
                                             QLatin1String(Visible), QString(), QString(), QString());
    }
    static QString Stored(const char *Name)
    {
        QString v2, v3, v4, v5;
        const QString v1 = ConfigFiler::GetConfigStringMultiple(4, QStringLiteral("LT_") + QLatin1String(Name),
                                                                QStringLiteral("<none>"), v2, v3, v4, v5);
        return v1 + QLatin1Char('|') + v2;
    }
    // The list stores a plain number in its object pointer, so it is cast back and must not be
    // followed as an address. The signed type keeps -1 intact.
    static int Number(const TStringList &List, int Index)
    {
        return int(reinterpret_cast<qintptr>(List.Objects(Index)));
    }
};

TEST_F(DetailColumnLists, TheListsFollowTheSettingsAndLinkCaptionsToColumns)
{
    TStringList names, captions, types;
    // A single call both fills the lists and writes settings back, so the Stored checks below have
    // to come after it.
    GetAnimalDetailFields(names, true, false, &types, false, captions);
    const QStringList shown = [&] {
        QStringList s;
        for (int i = 0; i < names.Count(); ++i)
            s << names[i];
        return s;
    }();
    EXPECT_TRUE(shown.contains(QStringLiteral("Ear Tattoo")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Visual ID")));
    // Covers the hidden column under its name and its caption, then internal, withdrawn and
    // country columns. Ignoring case keeps a differently spelt name from slipping through.
    for (const char *gone : {"NickName", "Nick", "YearBorn", "ClientID", "AnimalID", "VIDTag", "SILFateCode",
                             "BirthSILFlockID", "BreedplanFateCode", "CurrentPerformanceGroup"})
        EXPECT_FALSE(shown.contains(QLatin1String(gone), Qt::CaseInsensitive)) << gone;
    // Nothing was saved for this column: the call itself wrote the row that marks it as not
    // visible.
    EXPECT_EQ(Stored("YearBorn"), QStringLiteral("YearBorn|False"));
    EXPECT_EQ(Stored("SILFateCode"), QStringLiteral("SILFateCode|False"));
    // The saved "VID" and "False" were both replaced, since a fixed column keeps its built-in
    // caption and stays visible.
    EXPECT_EQ(Stored("VisualID"), QStringLiteral("Visual ID|True"));
    // An internal column is passed over without a row being written.
    EXPECT_EQ(Stored("ClientID"), QStringLiteral("<none>|"));
    // Every offered column in reverse order, the hidden one with -1, a shown one with its caption's number.
    const int nick = captions.IndexOf(QStringLiteral("NickName"));
    ASSERT_GE(nick, 0);
    EXPECT_EQ(Number(captions, nick), -1);
    // NickName is the one offered column that is hidden, so captions holds one entry more than
    // names.
    EXPECT_EQ(captions.Count(), names.Count() + 1);
    const int tattoo = names.IndexOf(QStringLiteral("Ear Tattoo"));
    // The shared number is the link between the two lists: it leads from the shown caption "Ear
    // Tattoo" to the column Tattoo.
    EXPECT_EQ(Number(captions, captions.IndexOf(QStringLiteral("Tattoo"))), Number(names, tattoo));
    // The types: a caption that is no field's name has none.
    ASSERT_EQ(types.Count(), names.Count());
    EXPECT_EQ(*types.ObjectAs<QString>(types.IndexOf(QStringLiteral("Visual ID"))), QString());
    EXPECT_EQ(*types.ObjectAs<QString>(types.IndexOf(QStringLiteral("OtherID"))), QStringLiteral("Text (20)"));
    EXPECT_EQ(*types.ObjectAs<QString>(types.IndexOf(QStringLiteral("BirthDate"))), QStringLiteral("Date/Time"));

    // Follows each way back from a caption: the lists, a saved caption in other letter case, and,
    // when nothing matches, the text itself returned unchanged, an empty one included.
    for (const auto &[caption, column] :
         std::initializer_list<std::pair<const char *, const char *>>{{"Ear Tattoo", "Tattoo"},
                                                                      {"Primary Breed", "BREEDID"},
                                                                      {"Visual ID", "Visual ID"},
                                                                      {"ear~tattoo", "Tattoo"}, // through the settings
                                                                      {"Nothing", "Nothing"},
                                                                      {"", ""}})
        EXPECT_EQ(ColumnNameForCaption(QLatin1String(caption), names, captions), QLatin1String(column)) << caption;

    // Captions only: every column name sorted, the captions in the same order with the columns' positions.
    TStringList all, labels;
    // In this shape the first list holds column names and the last one captions, the other way
    // round from the call above. No types are asked for, so null is passed.
    GetAnimalDetailFields(all, true, true, nullptr, false, labels);
    ASSERT_EQ(all.Count(), labels.Count());
    const int t = all.IndexOf(QStringLiteral("Tattoo"));
    ASSERT_GE(t, 0);
    EXPECT_EQ(labels[t], QStringLiteral("Ear Tattoo"));
    EXPECT_EQ(Number(labels, t), t);
    // A hidden column is listed here too, with its saved caption.
    EXPECT_EQ(labels[all.IndexOf(QStringLiteral("NickName"))], QStringLiteral("Nick"));
    // Equal neighbours are allowed; the check is only that no name sorts before the one ahead of
    // it.
    for (int i = 1; i < all.Count(); ++i)
        EXPECT_LE(QString::compare(all[i - 1], all[i], Qt::CaseInsensitive), 0);
}

// Calls the function twice on the same lists: first as a user with global rights but without
// applying the settings, then as a user without those rights.
TEST_F(DetailColumnLists, CountryOneOffersItsColumnsAndOthersWriteNothingGlobal)
{
    UseCountry(1);
    TStringList names, captions;
    GetAnimalDetailFields(names, false, false, nullptr, false, captions);
    EXPECT_GE(names.IndexOf(QStringLiteral("SILFateCode")), 0);
    EXPECT_GE(names.IndexOf(QStringLiteral("BirthSILFlockID")), 0);
    // The same row reads False in the test above, where the country is not 1.
    EXPECT_EQ(Stored("SILFateCode"), QStringLiteral("SILFateCode|True"));
    EXPECT_EQ(captions.Count(), 0); // settings not applied

    // A user who may not write global settings still gets the captions; nothing is written back.
    ConfigFiler::SetConfigUserName(QStringLiteral("clerk"), false);
    GetAnimalDetailFields(names, true, false, nullptr, true, captions);
    // The row still holds what SetUp saved, so neither call wrote the fixed column back.
    EXPECT_EQ(Stored("VisualID"), QStringLiteral("VID|False"));
    // The fixed column is shown under its built-in caption although its saved row says "VID" and
    // "False".
    EXPECT_GE(names.IndexOf(QStringLiteral("Visual ID")), 0);
    EXPECT_EQ(Stored("WeanDate"), QStringLiteral("WeanDate|False")); // from the first call
}

} // namespace

// These functions get all they need as arguments, so the test runs without the fixture, its
// database or its settings.
TEST(DetailColumnCaptions, BuiltInCaptionsAndTheirColumns)
{
    // The last argument chooses between a space and ~ at the line break; the column name is
    // matched in capitals too.
    EXPECT_EQ(GetDefaultColumnCaption(QStringLiteral("VIDTAG"), QString(), true), QStringLiteral("VID Prefix"));
    EXPECT_EQ(GetDefaultColumnCaption(QStringLiteral("VIDTAG"), QString(), false), QStringLiteral("VID~Prefix"));
    // Weight has no built-in caption: a caption passed in is used, and without one the column name
    // serves.
    EXPECT_EQ(GetDefaultColumnCaption(QStringLiteral("Weight"), QStringLiteral("Live~Weight"), true),
              QStringLiteral("Live Weight"));
    EXPECT_EQ(GetDefaultColumnCaption(QStringLiteral("Weight"), QString(), true), QStringLiteral("Weight"));
    // Without a special case the blanks are dropped and the letter case stays as given;
    // Primary~Breed is such a special case.
    EXPECT_EQ(CaptionToColumnName(QStringLiteral("visual id")), QStringLiteral("visualid"));
    EXPECT_EQ(CaptionToColumnName(QStringLiteral("Primary~Breed")), QStringLiteral("BreedName"));
    EXPECT_EQ(CaptionToColumnName(QStringLiteral("Weight")), QStringLiteral("Weight"));
    EXPECT_TRUE(IsFixedAnimalColumn(QStringLiteral("SIREVID")));
    EXPECT_FALSE(IsFixedAnimalColumn(QStringLiteral("VIDTag"))); // only in the enterprise editions
    TStringList fixed;
    GetFixedColumnCaptions(fixed);
    // Thirteen captions, so index 12 is the last one.
    EXPECT_EQ(fixed.Count(), 13);
    EXPECT_EQ(fixed[12], QStringLiteral("Set"));
}
