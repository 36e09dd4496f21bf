// Saved column formats: columns written and read back (plain and merged), the layout checks, and New, Copy and
// Delete of formats with names bound and a failing delete undone.

#include "tests/support/HostileNames.h"
#include "tests/vek/animalio/AnimalIOFixture.h"
#include "tests/vek/support/RawSQL.h"
#include "vek/animalio/CSVFormats.h"

using namespace CSVFormats;

namespace {

// Start and End default to a null QVariant, which the checks take as a missing position and not as
// 0. TypeID, FieldPosition and the other members keep their defaults.
TLayoutRow Row(const char *Title, const char *Type, const char *Field, QVariant Start = {}, QVariant End = {})
{
    TLayoutRow r;
    r.Title = QLatin1String(Title);
    r.Type = QLatin1String(Type);
    r.Field = QLatin1String(Field);
    r.StartingPosition = Start;
    r.EndingPosition = End;
    return r;
}

// Flattens each row to title|type|field|start|end|type id|field position so that whole layouts
// compare as string lists. A null variant prints as "-", which keeps "no position" apart from a
// stored 0.
QStringList Texts(const TLayout &Layout)
{
    QStringList rows;
    for (const TLayoutRow &r : Layout)
        rows << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                    .arg(r.Title, r.Type, r.Field, r.StartingPosition.isNull() ? "-" : r.StartingPosition.toString(),
                         r.EndingPosition.isNull() ? "-" : r.EndingPosition.toString(),
                         r.TypeID.isNull() ? "-" : r.TypeID.toString())
                    .arg(r.FieldPosition);
    return rows;
}

} // namespace

TEST_F(TAnimalIOFixture, FormatColumnsAreWrittenAndReadBackPlainAndMerged)
{
    // The returned id ties the columns added below to this format, and the query filters on it.
    const int id = CreateFormat({0, 0, {}}, QStringLiteral("Scales"));
    struct TCase {
        const char *Type, *Field, *Title;
        int Start, End;
        const char *Stored; // TypeID, Title, Start, End, TableFieldName
    };
    // A blank title falls back to the field name, so the first case stores "Visual ID" twice.
    // Positions 0 and -1 are stored as NULL, "7" is taken as the type number itself, and "trait"
    // in small letters finds no type, so its TypeID is NULL. A column without a field is not
    // stored at all.
    const TCase cases[] = {
        {"Animal", "Visual ID", "", 1, 8, "1|Visual ID|1|8|VisualID"},
        {"Trait", "Score", "SC", 0, -1, "2|SC|-|-|VisualID"},
        {"trait", "Colour", "Col", 9, 12, "-|Col|9|12|VisualID"}, // exact texts only
        {"7", "EMA", "EMA", 13, 15, "7|EMA|13|15|VisualID"},
        {"Animal", "", "skipped", 1, 1, ""},
    };
    // Raised before each call, so the stored columns get FieldOrder 1 to 4. The skipped case comes
    // last and uses up 5, which leaves no gap in the numbers read back.
    int order = 0;
    for (const TCase &c : cases)
        AddFormatColumn(id, QLatin1String(c.Type), QLatin1String(c.Field), 0, QLatin1String(c.Title), 0, QString(),
                        ++order, QStringLiteral("VisualID"), c.Start, c.End);
    QStringList expected;
    for (const TCase &c : cases)
        if (*c.Stored)
            expected << QLatin1String(c.Stored);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT TypeID, Title, StartingPosition, EndingPosition, TableFieldName FROM "
                                       "SA_CSVColumns WHERE FormatID = %1 ORDER BY FieldOrder").arg(id)),
              expected);
    // The row "old" has to vanish: a plain load replaces the layout and does not append to it.
    TLayout layout{Row("old", "x", "y")};
    LoadFormatColumns(id, layout, false);
    // Type names are worked out from TypeID on the way back: 7 reads as "Breed Value", and the
    // column with a NULL TypeID comes back with an empty type but keeps its field "Colour".
    EXPECT_EQ(Texts(layout), (QStringList{"Visual ID|Animal|Visual ID|1|8|1|1", "SC|Trait|Score|-|-|2|2",
                                          "Col||Colour|9|12|-|3", "EMA|Breed Value|EMA|13|15|7|4"}));
    // Merged into another file's headings: only names that match (ignoring case) take the columns.
    TLayout merged{Row("sc", "", ""), Row("Weight", "Weight", "Weaning")};
    LoadFormatColumns(id, merged, true);
    // "sc" takes over the stored spelling "SC" along with the column's type and order 2. Weight
    // has no partner in the format and keeps its own assignment with field position 0, and the
    // format's other columns are not appended.
    EXPECT_EQ(Texts(merged), (QStringList{"SC|Trait|Score|-|-|2|2", "Weight|Weight|Weaning|-|-|-|0"}));
}

TEST(CSVFormatChecks, LayoutChecksStopAtTheFirstFailingRowWithItsMessage)
{
    // The checks are not handed this shell, yet their messages arrive in its list, so it must
    // exist before the first check runs.
    TScriptedShell shell;
    struct TCase {
        const char *Check;
        // A std::function holds both kinds of check: the plain one-argument functions, and the two
        // validators wrapped in lambdas that fix their second argument, which is true for an
        // export.
        std::function<bool(const TLayout &)> Run;
        TLayout Layout;
        const char *Message; // empty: passes
    };
    const TLayout empty;
    // Equal starts separate two rules. 1 followed by 1 still counts as ascending, while the end 3
    // is not less than the next start 1 and so overlaps.
    const TLayout sameStart{Row("A", "Animal", "Sex", 1, 3), Row("B", "Animal", "Tattoo", 1, 4)};
    // ValidateFixedWidthRows passes over a wholly blank row, but CheckStartsPresent called
    // directly refuses it.
    const TLayout blankRow{Row("", "", "")};
    // Some layouts break several rules, and the message shows which one is reported. In "fixed
    // descending", 5-6 before 1-4 also overlaps and has falling ends, yet the complaint is about
    // the starts. An export accepts the nameless column that an import refuses.
    const QList<TCase> cases = {
        {"delimited empty", [](const TLayout &l) { return ValidateDelimitedRows(l, false); }, empty,
         "You must completely define at least one format row."},
        {"delimited half", [](const TLayout &l) { return ValidateDelimitedRows(l, false); }, {Row("A", "Animal", "")},
         "\"Field\" cannot be empty if \"Type\" has a value"},
        {"delimited no name", [](const TLayout &l) { return ValidateDelimitedRows(l, false); }, {Row("", "Animal", "Sex")},
         "\"Name\" column cannot be empty."},
        {"delimited export", [](const TLayout &l) { return ValidateDelimitedRows(l, true); }, {Row("", "Animal", "Sex")}, ""},
        {"fixed empty", [](const TLayout &l) { return ValidateFixedWidthRows(l, false); }, empty,
         "You must completely define at least one format row."},
        {"fixed blank row", [](const TLayout &l) { return ValidateFixedWidthRows(l, false); },
         {Row("", "", ""), Row("A", "Animal", "Sex", 1, 2)}, ""},
        {"fixed no start", [](const TLayout &l) { return ValidateFixedWidthRows(l, false); }, {Row("A", "Animal", "Sex", {}, 2)},
         "Start position values cannot be empty."},
        {"fixed no end", [](const TLayout &l) { return ValidateFixedWidthRows(l, false); }, {Row("A", "Animal", "Sex", 1)},
         "End position values cannot be empty."},
        {"fixed descending", [](const TLayout &l) { return ValidateFixedWidthRows(l, false); },
         {Row("A", "Animal", "Sex", 5, 6), Row("B", "Animal", "Tattoo", 1, 4)}, "Start position values must be in ascending order."},
        {"starts present", CheckStartsPresent, blankRow, "Start position values cannot be empty."},
        {"ends present", CheckEndsPresent, {Row("A", "", "", 1)}, "End position values cannot be empty."},
        {"end before start", CheckEndsNotBeforeStarts, {Row("A", "", "", 4, 3)},
         "End position values must be greater than or equal to Start position values."},
        {"same starts ascend", CheckStartsAscending, sameStart, ""},
        {"same starts overlap", CheckEndsBeforeNextStarts, sameStart, "End position values must be less than the next Starting values."},
        {"ends descending", CheckEndsAscending, {Row("A", "", "", 1, 5), Row("B", "", "", 6, 4)},
         "End position values must be in ascending order."},
        {"not positive", CheckPositionsPositive, {Row("A", "", "", 0, 4)}, "Start and End position values must be greater than zero."},
        {"empty passes", CheckPositionsPositive, empty, ""},
    };
    for (const TCase &c : cases) {
        // Messages pile up in the one shell, so without this the count below would include those
        // of earlier cases.
        shell.Messages.clear();
        EXPECT_EQ(c.Run(c.Layout), !*c.Message) << c.Check;
        EXPECT_EQ(shell.Messages.size(), *c.Message ? 1 : 0) << c.Check;
        // EXPECT does not stop the test, so the list may still be empty here and must be checked
        // before its first entry is read.
        if (*c.Message && !shell.Messages.isEmpty()) {
            EXPECT_EQ(shell.Messages[0].Text, QLatin1String(c.Message)) << c.Check;
            EXPECT_EQ(shell.Messages[0].Heading, QStringLiteral("Problem"));
        }
    }
    // With no rows there is nothing to compare, so these checks pass; refusing an empty layout is
    // the task of the two validators.
    for (const auto check : {CheckStartsPresent, CheckEndsPresent, CheckEndsNotBeforeStarts, CheckEndsBeforeNextStarts,
                             CheckStartsAscending, CheckEndsAscending})
        EXPECT_TRUE(check(empty));
}

TEST_F(TAnimalIOFixture, FormatsAreCreatedCopiedAndDeletedWithinTheirScope)
{
    const QStringList names = TestSupport::HostileNames();
    // The scope decides which formats see each other. Both scopes get a format named names[0]
    // below, and neither creation gets in the other's way.
    const TFormatScope imports{0, 0, {}}, nlis{2, -1, QStringLiteral("NLIS")};
    const int a = CreateFormat(imports, names[0]);
    CreateFormat(imports, names[5]);
    CreateFormat(nlis, names[0]);
    // The name is looked up without regard to case but strictly within the scope: the same name
    // under a scope starting with 1 is not found.
    EXPECT_TRUE(FormatNameExists(imports, names[0].toUpper()));
    EXPECT_FALSE(FormatNameExists({1, 0, {}}, names[0]));
    EXPECT_EQ(CountSavedFormats(imports), 2);
    EXPECT_EQ(CountSavedFormats(nlis), 1);
    // This one column serves twice: it must turn up in the copy, and it gives the delete trigger
    // further down a row to fire on.
    AddFormatColumn(a, QStringLiteral("Animal"), QStringLiteral("Visual ID"), 0, QString(), 0, QString(), 1,
                    QStringLiteral("VisualID"), 1, 8);
    // Sets two values that CreateFormat was not given, so the copy can have them only by taking
    // them from the source row.
    Exec(QStringLiteral("UPDATE SA_CSVFormats SET EIDSpace = 3, FileName = 'x.csv' WHERE FormatID = %1").arg(a));
    const int copy = CopyFormat(a, names[1]);
    // Apart from the new name the copy carries the source's settings, including the 3 and x.csv
    // set above. The "-" is a NULL ExportKind.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT FormatName, ClientID, YesText, NoText, DateFormat, ColumnHeadings, "
                                       "QuoteStr, CSVType, IsExport, ExportKind, EIDSpace, FileName FROM SA_CSVFormats "
                                       "WHERE FormatID = %1").arg(copy)),
              QStringList{names[1] + "|1|Y|N|DDMMYYYY|1|\"|0|0|-|3|x.csv"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Field, TypeID, StartingPosition, TableFieldName FROM SA_CSVColumns "
                                       "WHERE FormatID = %1").arg(copy)),
              QStringList{"Visual ID|1|1|VisualID"});
    QStringList listed;
    for (const TFormatEntry &e : ListFormats(imports))
        listed << e.Name;
    // The copy has landed in its source's scope. It was made last but is listed first, so the list
    // does not follow the order of creation, and the format of the other scope is absent.
    EXPECT_EQ(listed, (QStringList{names[1], names[0], names[5]}));
    // Copying an id that has no format gives -1 and does not throw.
    EXPECT_EQ(CopyFormat(-1, QStringLiteral("none")), -1);

    // A delete failing at its second table leaves both tables as they were.
    const QStringList before = QueryRows("SELECT FormatID, FormatName FROM SA_CSVFormats ORDER BY FormatID") +
                               QueryRows("SELECT FormatID, Field FROM SA_CSVColumns ORDER BY FormatID");
    // The trigger aborts the delete in SA_CSVColumns, at which point the row in SA_CSVFormats has
    // already been deleted and must be brought back.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER InjectedFault BEFORE DELETE ON SA_CSVColumns BEGIN SELECT "
                                        "RAISE(ABORT, 'injected fault'); END"));
    EXPECT_THROW(DeleteFormat(a), std::exception);
    EXPECT_EQ(QueryRows("SELECT FormatID, FormatName FROM SA_CSVFormats ORDER BY FormatID") +
                  QueryRows("SELECT FormatID, Field FROM SA_CSVColumns ORDER BY FormatID"),
              before);
    // The trigger has to go first, or the real delete below would fail in the same way.
    RawSQL(ClientFile(), QStringLiteral("DROP TRIGGER InjectedFault"));
    DeleteFormat(a);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM SA_CSVColumns WHERE FormatID = %1").arg(a)), QStringLiteral("0"));
    // Three formats stood in this scope, names[0], names[5] and the copy, and deleting the first
    // leaves two.
    EXPECT_EQ(CountSavedFormats(imports), 2);
}
