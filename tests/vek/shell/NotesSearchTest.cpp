// Searching and printing notes: the sources offered by feature, the phrase search with its marks, the notes
// printed for chosen records, the diary's own two entries, and every notes query on a schema-made database.
#include "tests/support/HostileNames.h"
#include "tests/vek/shell/ReportRecorder.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/db/dbUtil.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/shell/NotesDataModule.h"
#include "vek/shell/NotesSearch.h"
#include "vek/shell/ScafoldCommands.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>

#include <memory>

namespace {

using NotesSearch::TNotesFeatures;

// Runs the notes dialogs and searches against a schema-made database and catches the reports in a
// recorder in place of the preview. A test inserts notes, starts a search or print, then reads the
// title, texts and columns of the latest report from the recorder. The base class must be set up
// first, since the farm and paddock rows go into its database. The preview handler and modal
// runner are shared by the whole program and are taken out again after each test.
class NotesSearchTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // From here a generated report goes to the recorder and no preview window waits for a
        // user.
        QRPreview::RegisterPreviewHandler(Recorder);
        // One farm with two paddocks, 11 North and 12 South. The season notes refer to them by ID,
        // and the report shows their names under "found in".
        Exec(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 1, 'Home')"));
        Exec(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk) VALUES (1, 1, 11, 'North')"));
        Exec(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk) VALUES (1, 1, 12, 'South')"));
    }
    void TearDown() override
    {
        QRPreview::RegisterPreviewHandler(nullptr);
        // A runner set by a test may hold references to that test's local variables, which are
        // gone by now, so it must not stay registered.
        KeyForms::SetModalRunner(nullptr);
        TVekDataFixture::TearDown();
    }
    // Notes goes between single quotes as it stands, so it must not contain one itself. Texts that
    // may hold quotes are inserted through dbUtil::QuoteSQLString.
    void SeasonNote(int PdkID, const QString &Year, const QString &Notes)
    {
        Exec(QStringLiteral("INSERT INTO FPYStats (ClientID, FarmID, PdkID, [Year], Notes) VALUES (1, 1, %1, '%2', "
                            "'%3')")
                 .arg(PdkID)
                 .arg(Year, Notes));
    }
    // Takes year, month, day, but an Access date literal puts the month first: Jotting(2024, 3, 9,
    // ...) writes #3/9/2024#, the 9th of March. The text must not hold a single quote.
    void Jotting(int Year, int Month, int Day, const QString &Text)
    {
        Exec(QStringLiteral("INSERT INTO Jottings (ClientID, TheDate, Jotting) VALUES (1, #%1/%2/%3#, '%4')")
                 .arg(Month)
                 .arg(Day)
                 .arg(Year)
                 .arg(Text));
    }
    // Keeps the order of the sources, so callers can check positions as well as presence.
    static QStringList Captions(const QList<NotesSearch::TNotesSource> &Sources)
    {
        QStringList captions;
        for (const auto &s : Sources)
            captions << s.Caption;
        return captions;
    }
    // Runs the search dialog on the first source with Text typed.
    void Search(const QString &Text, int Source = 0)
    {
        // With no features on, just the three basic sources are offered, and row 0 is the season
        // notes that SeasonNote fills.
        TSearchNotesForm form(NotesSearch::SearchSources(TNotesFeatures{}, QStringLiteral("Paddock")));
        form.Sources()->setCurrentRow(Source);
        form.KeyWords()->setText(Text);
        form.btnSearch()->click();
        // grab() paints the dialog without showing it. The picture goes to VEK_SHOT_DIR when that
        // is set, otherwise to the test's own directory.
        form.grab().save(qEnvironmentVariable("VEK_SHOT_DIR", Dir()) + QStringLiteral("/searchnotes.png"));
    }
    // Created with the fixture object, of which each test gets its own, so the call count starts
    // at zero every time.
    std::shared_ptr<TReportRecorder> Recorder = std::make_shared<TReportRecorder>();
};

} // namespace

TEST_F(NotesSearchTest, SourcesFollowTheFeaturesInUse)
{
    // Turns on each feature named here and leaves CropDiaryEdition as it is, because that one
    // takes a source away.
    TNotesFeatures all;
    all.ConsumablesOrLivestock = all.Crops = all.LeafTests = all.SoilTests = all.SapTests = all.WaterTests =
        all.WaterSources = all.Machinery = all.Projects = all.Livestock = all.GPDiary = true;
    TNotesFeatures noDiary = all;
    noDiary.GPDiary = false;
    // These three need no feature and head the list. "Block" is the paddock word passed in, which
    // the captions carry in place of a fixed word.
    const QStringList always = {QStringLiteral("Block Season Notes"), QStringLiteral("Block Statistics Notes"),
                                QStringLiteral("Block Activities Diary \"Job Notes\"")};

    const QStringList search = Captions(NotesSearch::SearchSources(all, QStringLiteral("Block")));
    EXPECT_EQ(search.size(), 18);
    EXPECT_EQ(search.mid(0, 3), always);
    EXPECT_EQ(search.last(), QStringLiteral("General Purpose Diary Notes"));
    const QStringList withoutDiary = Captions(NotesSearch::SearchSources(noDiary, QStringLiteral("Block")));
    // The general diary is the last entry when in use, so without it the livestock diary moves to
    // the end.
    EXPECT_EQ(withoutDiary.last(), QStringLiteral("Livestock Activities Diary \"Job Notes\""));
    EXPECT_FALSE(withoutDiary.contains(QStringLiteral("General Purpose Diary Notes")));
    EXPECT_EQ(Captions(NotesSearch::SearchSources(TNotesFeatures{}, QStringLiteral("Block"))), always);

    // Printing: staff notes always; the paddock sources with crops; the diary not in the crop-diary edition.
    EXPECT_EQ(Captions(NotesSearch::PrintSources(TNotesFeatures{}, QStringLiteral("Block"))),
              QStringList{QStringLiteral("Lists - Staff and Labour List Notes")});
    const QStringList print = Captions(NotesSearch::PrintSources(all, QStringLiteral("Block")));
    EXPECT_EQ(print.size(), 21);
    EXPECT_TRUE(print.contains(QStringLiteral("Diary - Block Activities Job Notes")));
    EXPECT_EQ(print.last(), QStringLiteral("General Purpose Diary - Notes"));
    // GPDiary is still on in this copy, so the edition alone removes the diary from the print
    // list.
    TNotesFeatures cropDiary = all;
    cropDiary.CropDiaryEdition = true;
    EXPECT_FALSE(Captions(NotesSearch::PrintSources(cropDiary, QStringLiteral("Block")))
                     .contains(QStringLiteral("General Purpose Diary - Notes")));
}

// The typed text replaces what was found, case included: searching RAINFALL for "rain" gives
// "*rain*FALL", with the rest of the word untouched. An empty text marks nothing.
TEST_F(NotesSearchTest, MarkingPutsTheTypedTextBetweenAsterisksWhateverItsCase)
{
    struct {
        const char *notes, *text, *marked;
    } cases[] = {
        {"Heavy rain then RAINFALL", "rain", "Heavy *rain* then *rain*FALL"},
        {"Rain", "RAIN", "*RAIN*"},
        {"no match here", "rain", "no match here"},
        {"anything", "", "anything"},
        {"a.b a.b", "a.b", "*a.b* *a.b*"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NotesSearch::MarkFoundText(QLatin1String(c.notes), QLatin1String(c.text)), QLatin1String(c.marked))
            << c.notes;
}

TEST_F(NotesSearchTest, SearchFindsThePhraseAnywhereInAnyCaseAndMarksIt)
{
    // Three of the four notes hold "rain" in different cases and positions. The dry one must stay
    // out, and "rain heavy" is there for the phrase search further down.
    SeasonNote(11, QStringLiteral("2024"), QStringLiteral("Heavy rain in March"));
    SeasonNote(12, QStringLiteral("2024"), QStringLiteral("RAINFALL 20mm"));
    SeasonNote(11, QStringLiteral("2025"), QStringLiteral("rain heavy"));
    SeasonNote(12, QStringLiteral("2025"), QStringLiteral("Dry all year"));

    Search(QStringLiteral("rain"));
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title,
              QStringLiteral("Searched Words Report : Paddock Season Notes - Key Words : \"rain\""));
    QStringList notes = Recorder->Column(QStringLiteral("memNotes"));
    // Sorting removes any dependence on the order the query returns. Sorted by character code, the
    // asterisk comes before "H" and the space in "*rain* heavy" before the "F" in "*rain*FALL".
    notes.sort();
    EXPECT_EQ(notes, (QStringList{QStringLiteral("*rain* heavy"), QStringLiteral("*rain*FALL 20mm"),
                                  QStringLiteral("Heavy *rain* in March")}));
    EXPECT_TRUE(Recorder->Column(QStringLiteral("txtFoundIn")).contains(QStringLiteral("Home : North  Season : 2024")));
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Key Words Found in ...")));

    // Two words are one phrase: only the note with them next to each other, in that order.
    Search(QStringLiteral("heavy rain"));
    EXPECT_EQ(Recorder->Column(QStringLiteral("memNotes")), QStringList{QStringLiteral("*heavy rain* in March")});

    // An empty text lists every note, nothing marked; the untouched prompt is searched for as it stands.
    Search(QString());
    // All four notes inserted so far, the dry one included.
    EXPECT_EQ(Recorder->Rows.size(), 4u);
    EXPECT_FALSE(Recorder->Column(QStringLiteral("memNotes")).join(QString()).contains(QLatin1Char('*')));
    SeasonNote(12, QStringLiteral("2026"), QStringLiteral("see << Enter key words here >> typed"));
    // Built by hand because Search() would overwrite the prompt, and the prompt left in the edit
    // is what this case needs.
    TSearchNotesForm form(NotesSearch::SearchSources(TNotesFeatures{}, QStringLiteral("Paddock")));
    form.btnSearch()->click();
    EXPECT_EQ(Recorder->Column(QStringLiteral("memNotes")),
              QStringList{QStringLiteral("see *<< Enter key words here >>* typed")});
}

// The notes come in pairs: one holds the typed characters, the other would match if they acted as
// wildcards. In Access LIKE, "#1" would also find "Bin 21" and "[a-c]" would also find "Rows b".
TEST_F(NotesSearchTest, WildcardCharactersTypedAreSearchedForAsThemselves)
{
    SeasonNote(11, QStringLiteral("2024"), QStringLiteral("Bin #1 full"));
    SeasonNote(12, QStringLiteral("2024"), QStringLiteral("Bin 21 full"));
    SeasonNote(11, QStringLiteral("2025"), QStringLiteral("Rows [a-c] sprayed? yes*"));
    SeasonNote(12, QStringLiteral("2025"), QStringLiteral("Rows b sprayed"));
    // In the last case the text found is "s*" at the end of "yes*". Putting it between asterisks
    // gives "ye*s**", where the middle asterisk belongs to the note.
    struct {
        const char *text, *found;
    } cases[] = {
        {"#1", "Bin *#1* full"},
        {"[a-c]", "Rows *[a-c]* sprayed? yes*"},
        {"sprayed?", "Rows [a-c] *sprayed?* yes*"},
        {"s*", "Rows [a-c] sprayed? ye*s**"},
    };
    for (const auto &c : cases) {
        // One exact row is expected for each text, which checks the search and the marking
        // together.
        Search(QLatin1String(c.text));
        EXPECT_EQ(Recorder->Column(QStringLiteral("memNotes")), QStringList{QLatin1String(c.found)}) << c.text;
    }
}

// Whatever is typed is searched for as it stands: quotes of both kinds, SQL keywords, ";", comment marks, LIKE
// wildcards and brackets find the one note that holds them, in the notes and in the diary.
TEST_F(NotesSearchTest, HostileTextsFindExactlyTheirOwnNote)
{
    const QStringList names = TestSupport::HostileNames();
    // Each name gets a season and a diary day of its own: i = 0 gives 2000 and 1 March, i = 5
    // gives 2005 and 6 March. The day has to stay within March, so the list can hold at most 31
    // names.
    for (int i = 0; i < names.size(); ++i) {
        Exec(QStringLiteral("INSERT INTO FPYStats (ClientID, FarmID, PdkID, [Year], Notes) VALUES (1, 1, 11, '%1', %2)")
                 .arg(QString::number(2000 + i), dbUtil::QuoteSQLString(QStringLiteral("About ") + names[i] +
                                                                         QStringLiteral(" today"))));
        Exec(QStringLiteral("INSERT INTO Jottings (ClientID, TheDate, Jotting) VALUES (1, %1, %2)")
                 .arg(dbUtil::DateToSQL(SysUtils::EncodeDate(2024, 3, 1 + i)),
                      dbUtil::QuoteSQLString(names[i] + QStringLiteral(" seen"))));
    }
    // An ordinary note on the other paddock. It would turn up as an extra row if part of a typed
    // text took effect as SQL or as a wildcard.
    SeasonNote(12, QStringLiteral("2024"), QStringLiteral("50 kg of seed, Nuc 42"));
    for (const QString &name : names) {
        // Adds the name to any failure message, since the loop runs the same checks for each one.
        SCOPED_TRACE(name.toStdString());
        Search(name);
        EXPECT_EQ(Recorder->Column(QStringLiteral("memNotes")),
                  QStringList{QStringLiteral("About *") + name + QStringLiteral("* today")});
        NotesSearch::SearchDiaryNotes(name, SysUtils::EncodeDate(2024, 3, 1), SysUtils::EncodeDate(2024, 3, 31));
        // The diary text begins with the name, so the first asterisk comes at the very start of
        // the note.
        EXPECT_EQ(Recorder->Column(QStringLiteral("memNotes")), QStringList{u'*' + name + QStringLiteral("* seen")});
    }
    // A word of the statement's own clauses, typed in any case, finds the diary note and nothing else.
    NotesSearch::SearchDiaryNotes(QStringLiteral("pivot"), SysUtils::EncodeDate(2024, 3, 1),
                                  SysUtils::EncodeDate(2024, 3, 31));
    // One of the inserted names holds this word, and its diary note is the single row found. The
    // mark shows the word as it was typed.
    EXPECT_EQ(Recorder->Column(QStringLiteral("memNotes")), QStringList{QStringLiteral("Centre *pivot* 1 seen")});
    // A statement the database refused could leave an earlier report in the recorder, so the
    // trapped errors are checked as well.
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

TEST_F(NotesSearchTest, DiaryNotesAreSearchedByDateWithTheDateHeadingAndPrintedAsPdf)
{
    // Inserted with the 9th before the 2nd, so the order in the report must come from sorting by
    // date and not from insertion.
    Jotting(2024, 3, 9, QStringLiteral("Rain overnight"));
    // Two hits in one note still give one row, with both of them marked.
    Jotting(2024, 3, 2, QStringLiteral("Rain again, more rain"));
    Jotting(2024, 4, 1, QStringLiteral("Rain in April"));
    Jotting(2024, 3, 5, QStringLiteral("Sunny"));
    // Set before the search, because the recorder writes the PDF while it receives the report.
    Recorder->PdfFile = Dir() + QStringLiteral("/search.pdf");
    NotesSearch::SearchDiaryNotes(QStringLiteral("rain"), SysUtils::EncodeDate(2024, 3, 1),
                                  SysUtils::EncodeDate(2024, 3, 31));
    ASSERT_EQ(Recorder->Calls, 1);
    // Sorted by date; the April note is outside the period.
    EXPECT_EQ(Recorder->Column(QStringLiteral("memNotes")),
              (QStringList{QStringLiteral("*rain* again, more *rain*"), QStringLiteral("*rain* overnight")}));
    // Diary notes are identified by their day, so the column heading is "Date" in place of the one
    // used for the other sources.
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Date")));
    EXPECT_FALSE(Recorder->Texts.contains(QStringLiteral("Key Words Found in ...")));

    ASSERT_TRUE(QFileInfo::exists(Recorder->PdfFile));
    QProcess text;
    // Needs the pdftotext tool on the path. The final "-" sends the text to standard output, where
    // it is read back below.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Recorder->PdfFile, QStringLiteral("-")});
    // Fails if the tool cannot be started or takes longer than 30 seconds, so the checks below do
    // not run on missing output.
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString pdf = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(pdf.contains(QStringLiteral("*rain* again, more *rain*"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("General Purpose Diary Notes - Key Words : \"rain\"")));
    // Page pictures for viewing by eye, made only on request. Their result is not checked.
    if (qEnvironmentVariableIsSet("VEK_SHOT_DIR"))
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                                        Recorder->PdfFile,
                                                        qEnvironmentVariable("VEK_SHOT_DIR") + QStringLiteral("/notes")});
}

TEST_F(NotesSearchTest, DiaryPrintOfAPeriodWithoutNotesShowsTheOptionsNotice)
{
    Jotting(2024, 3, 9, QStringLiteral("Fence repaired"));
    Jotting(2024, 5, 1, QStringLiteral("Outside"));
    // June lies after both notes, so the period is empty and a message takes the place of the
    // report.
    NotesSearch::PrintDiaryNotes(SysUtils::EncodeDate(2024, 6, 1), SysUtils::EncodeDate(2024, 6, 30),
                                 QStringLiteral("General Purpose Diary"));
    EXPECT_EQ(Recorder->Calls, 0);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("General Purpose Diary"));
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("There were no records found using your Report Options.\n\n"
                                                      "Please adjust your Report Options and try again."));

    // The same call for March prints one note; the one from 1 May is outside. The call count of 1
    // also confirms that June printed nothing.
    NotesSearch::PrintDiaryNotes(SysUtils::EncodeDate(2024, 3, 1), SysUtils::EncodeDate(2024, 3, 31),
                                 QStringLiteral("General Purpose Diary"));
    ASSERT_EQ(Recorder->Calls, 1);
    // Just the start of the title is compared, because the formatted dates follow it.
    EXPECT_TRUE(Recorder->Title.startsWith(QStringLiteral("Print Notes Report : General Purpose Diary Notes between ")));
    EXPECT_EQ(Recorder->Column(QStringLiteral("memNotes")), QStringList{QStringLiteral("Fence repaired")});
}

TEST_F(NotesSearchTest, PrintNotesPrintsTheChosenRecordsOrAllOfThem)
{
    Exec(QStringLiteral("INSERT INTO LabrList (LabrID, LabrName, Notes, ClientID) VALUES (1, 'Ann', 'Forklift "
                        "licence', 1)"));
    Exec(QStringLiteral("INSERT INTO LabrList (LabrID, LabrName, Notes, ClientID) VALUES (2, 'Bob', 'First aid', 1)"));
    // Has no note, so this person must not appear among the records offered below.
    Exec(QStringLiteral("INSERT INTO LabrList (LabrID, LabrName, ClientID) VALUES (3, 'Cy', 1)"));
    Jotting(2024, 3, 9, QStringLiteral("Diary note"));
    TNotesFeatures features;
    features.GPDiary = true;
    // With the diary as the one feature in use, two data sets remain: the diary and the staff
    // list.
    TPrintNotes form(NotesSearch::PrintSources(features, QStringLiteral("Paddock")));
    // Sorted captions; the first is chosen and its records listed (only those with notes).
    ASSERT_EQ(form.DataSet()->count(), 2);
    EXPECT_EQ(form.DataSet()->itemText(0), QStringLiteral("General Purpose Diary - Notes"));
    EXPECT_EQ(form.FoundInHeading(), QStringLiteral("Date"));
    // The heading and its width belong together: the diary has "Date" at 65, while the staff list
    // has no heading and a width of 0.
    EXPECT_EQ(form.FoundInWidth(), 65);

    // Changing the data set reloads the record list, so the staff names replace the diary entries.
    form.DataSet()->setCurrentIndex(1);
    EXPECT_EQ(form.FoundInHeading(), QString());
    EXPECT_EQ(form.FoundInWidth(), 0);
    ASSERT_EQ(form.FoundIn()->count(), 2);
    EXPECT_EQ(form.FoundIn()->item(0)->text(), QStringLiteral("Ann"));

    // Nothing is selected yet, which counts as all records: both Ann and Bob are printed.
    form.btnGenerate()->click();
    form.grab().save(qEnvironmentVariable("VEK_SHOT_DIR", Dir()) + QStringLiteral("/printnotes.png"));
    EXPECT_EQ(Recorder->Title, QStringLiteral("Print Notes Report : Lists - Staff and Labour List Notes"));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtFoundIn")), (QStringList{QStringLiteral("Ann"), QStringLiteral("Bob")}));
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Notes From ...")));

    // Once a record is selected, the report is limited to the selection, here Bob's note alone.
    form.FoundIn()->item(1)->setSelected(true);
    form.btnGenerate()->click();
    EXPECT_EQ(Recorder->Column(QStringLiteral("memNotes")), QStringList{QStringLiteral("First aid")});
    EXPECT_TRUE(Shell.Messages.isEmpty());

    // A data set without any record: nothing to choose, the notice instead of a report.
    Exec(QStringLiteral("UPDATE LabrList SET Notes = NULL"));
    // Called directly because the chosen data set stays the same, so the box has no change to
    // signal, and the list must be read again after the update.
    form.DataSetChange();
    // Compared with the count after the click, because the earlier reports in this test have
    // already raised it.
    const int calls = Recorder->Calls;
    form.btnGenerate()->click();
    EXPECT_EQ(Recorder->Calls, calls);
    ASSERT_EQ(Shell.Messages.size(), 1);
    // An empty record list stops before the query, with this message and not the report options
    // one that an empty diary period gives.
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Please select an item before proceeding."));
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Print Notes"));
}

// Each query is opened twice, plain and with a search condition added. Most tables are empty here,
// so the aim is that the SQL is valid against the schema and returns the columns the report needs.
TEST_F(NotesSearchTest, EveryNotesQueryRunsAndCanBeSearched)
{
    for (const QString &name : TNotesDataModule::QueryNames()) {
        SCOPED_TRACE(name.toStdString());
        const QString sql = TNotesDataModule::NotesSQL(name);
        for (const QString &statement :
             {sql, NotesSearch::SearchSQL(sql, name == QLatin1String("GPDJottings") ? QStringLiteral("Jotting")
                                                                                     : QStringLiteral("Notes"),
                                          QStringLiteral("x"))}) {
            TovQuery q;
            q.SetDatabaseName(QStringLiteral("VekLocal"));
            q.SetSQL(statement);
            EXPECT_NO_THROW(q.Open()) << statement.toStdString();
            // The reports take their rows from these two columns, so a query without either of
            // them could not be printed.
            EXPECT_TRUE(q.FindField(QStringLiteral("FoundIn")) && q.FindField(QStringLiteral("Notes")));
        }
    }
    // An unknown name is an error and does not return an empty statement.
    EXPECT_THROW(TNotesDataModule::NotesSQL(QStringLiteral("Nothing")), Exception);
}

TEST_F(NotesSearchTest, MainMenuItemsOpenTheTwoDialogsWithTheUsersPaddockWord)
{
    SettingsStoreFixture::Use();
    // Set before the screens open, because the captions take the paddock word from this setting:
    // "Block Season Notes" and not "Paddock Season Notes".
    ConfigFiler::SetConfigString(1, QStringLiteral("PaddockName"), QStringLiteral("Block"));
    NotesSearch::RegisterNotesCommands();
    QStringList shown;
    // Stands in for running the dialog, which would wait for a user. It notes the class, the title
    // and the first source, then returns at once.
    KeyForms::SetModalRunner([&shown](QDialog *Dialog) {
        QString first;
        // The first source is read from the search dialog alone. For the print dialog the text
        // stays empty, which is why its expected entry ends in a colon.
        if (auto *search = qobject_cast<TSearchNotesForm *>(Dialog))
            first = search->Sources()->item(0)->text();
        shown << QString::fromLatin1(Dialog->metaObject()->className()) + QLatin1Char(':') + Dialog->windowTitle() +
                     QLatin1Char(':') + first;
        return 2;
    });
    ScafoldCommands::OpenScreen(QStringLiteral("ShowSearchNotes"), {QString()});
    ScafoldCommands::OpenScreen(QStringLiteral("ShowPrintNotes"));
    ScafoldCommands::ResetScreens();
    // The settings store is released before the comparison, which needs nothing but the collected
    // texts.
    SettingsStoreFixture::Release();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("TSearchNotesForm:Search Notes:Block Season Notes"),
                                  QStringLiteral("TPrintNotes:Print Notes:")}));
}
