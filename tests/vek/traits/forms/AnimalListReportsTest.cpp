// The animal list and the animal events report on their prepared pages: the list from the register's Reports menu
// through the program's wiring for several show items (title, count, every column of a row, hostile names as typed),
// and the events report from its options window (status boxes, both ends of the date range, groups and counts, the
// no-records message, nothing at all without a ticked box).

#include "tests/support/HostileNames.h"
#include "tests/vek/traits/forms/RecordedReportFixture.h"
#include "tests/vek/shell/ReportRecorder.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "lib/ovcont/DatePanel.h"
#include "lib/ovdata/ovData.h"
#include "platform/report/QRPreview.h"
#include "vek/StartupServices.h"
#include "vek/animals/AnimalRegister.h"
#include "vek/shell/ScafoldForm.h"
#include "vek/traits/forms/AnimalListReports.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace AnimalFixture;

// Drives both reports the way a user does, through the register's menu or the options window, and
// reads the result from the recorder, which counts the prints and keeps the title, texts and rows
// of the last one. The count is set to 0 before a print, so that a count of 1 means this action
// printed exactly once.
class AnimalListReports_ : public TRecordedReportFixture {
protected:
    TfmIARMain *Open(TScafoldForm &Main)
    {
        Main.RunMenuCommand(QStringLiteral("SARecord"));
        return IARMainForm::Instance();
    }
    // Looks an item up by its object name; the result is null if the menu has no such child.
    static QAction *ReportItem(TfmIARMain *W, const char *Name)
    {
        return W->pmReports->findChild<QAction *>(QLatin1String(Name));
    }
    // The status date of an animal.
    void StatusOn(int AnimalID, TDateTime Day)
    {
        // Changes the date only. The status itself stays as the fixture set it, so the kind of
        // event an animal stands for is decided there.
        Exec(QStringLiteral("UPDATE SA_AllAnimals SET StatusDate = %1 WHERE AnimalID = %2")
                 .arg(dbUtil::DateToSQL(Day))
                 .arg(AnimalID));
    }
};

// The register is the yardstick: the count, the animals and the words in the title are taken from
// its window for each show item and then looked for in the print, so the report has to follow what
// the window shows.
TEST_F(AnimalListReports_, TheAnimalListPrintsTheRegistersAnimalsForEachShowItem)
{
    // The unknown animal has no sex code at all: the list leaves it empty.
    Exec(QStringLiteral("UPDATE SA_AllAnimals SET Sex = '' WHERE AnimalID = %1").arg(Unknown));
    TScafoldForm main(nullptr, false);
    TfmIARMain *w = Open(main);
    // The title ends in the current day, so this holds only while the program's clock stands at 1
    // August 2024.
    const QString today = SysUtils::DateToStr(SysUtils::EncodeDate(2024, 8, 1));
    for (const int tag : {int(AnimalRegister::stAssignedOrOffFarm), int(AnimalRegister::stFemales), int(AnimalRegister::stMales),
                          int(AnimalRegister::stCurrent), int(AnimalRegister::stNonCurrent)}) {
        SCOPED_TRACE(tag);
        w->ShowItem(tag)->trigger();
        const int shown = w->GetShownAnimalCount();
        // The menu text contains "&" as the mark of its shortcut letter, which the printed title
        // must not have.
        const QString description = w->ShowItem(tag)->text().remove(QLatin1Char('&'));
        Recorder->Calls = 0;
        QAction *item = ReportItem(w, "miAnimalList");
        ASSERT_NE(item, nullptr);
        // The menu is never opened here, so its signal is sent by hand before the item's state is
        // looked at. The item must be enabled exactly when there are animals to print.
        w->pmReports->aboutToShow();
        ASSERT_EQ(item->isEnabled(), shown > 0);
        if (shown == 0)
            continue;
        item->trigger();
        ASSERT_EQ(Recorder->Calls, 1);
        EXPECT_EQ(Recorder->Title,
                  QStringLiteral("Individual Animal Report - Animal List (%1 as at %2)").arg(description, today));
        EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Number of Animals: %1").arg(shown)));
        EXPECT_EQ(int(Recorder->Rows.size()), shown);
        // The same animals as the register's grid.
        QStringList grid;
        for (w->Query()->First(); !w->Query()->Eof(); w->Query()->Next())
            grid << w->Query()->FieldByName(QStringLiteral("VisualID"))->AsString();
        QStringList printed = Recorder->Column(QStringLiteral("txtVisualID"));
        // Both lists are sorted, so the order does not matter, but a missing, extra or doubled
        // animal still makes them differ.
        grid.sort();
        printed.sort();
        EXPECT_EQ(printed, grid);
    }

    // One row column by column: the daughter (a hostile nickname, printed as typed).
    w->ShowItem(AnimalRegister::stAssignedOrOffFarm)->trigger();
    ReportItem(w, "miAnimalList")->trigger();
    // Finds a printed row by the animal's visual ID; an empty map comes back if that animal was
    // not printed.
    const auto row = [&](int AnimalID) {
        for (const auto &r : Recorder->Rows)
            if (r.value(QStringLiteral("txtVisualID")) == VisualIDOf(AnimalID))
                return r;
        return QMap<QString, QString>();
    };
    // The expected values are read from the database at this point, so the test follows the
    // fixture's data and checks only how the report presents them.
    TovQuery q;
    q.SetDatabaseName(dbUtil::CurrentDataAlias);
    q.SetSQL(QStringLiteral("SELECT * FROM SA_AllAnimalsDetails WHERE AnimalID = %1").arg(Daughter));
    q.Open();
    const QMap<QString, QString> daughter = row(Daughter);
    EXPECT_EQ(daughter.value(QStringLiteral("txtNickName")), q.FieldByName(QStringLiteral("NickName"))->AsString());
    // Makes sure that the nickname compared above really is one of the awkward ones.
    EXPECT_TRUE(TestSupport::HostileNames().contains(daughter.value(QStringLiteral("txtNickName"))));
    EXPECT_EQ(daughter.value(QStringLiteral("txtBirthDate")), SysUtils::DateToStr(q.FieldByName(QStringLiteral("BirthDate"))->AsDateTime()));
    // The age is printed with one decimal, rounded.
    EXPECT_EQ(daughter.value(QStringLiteral("AgeStr")),
              QString::asprintf("%.1f", q.FieldByName(QStringLiteral("Age"))->AsFloat()));
    EXPECT_EQ(daughter.value(QStringLiteral("SexLong")), QStringLiteral("Female"));
    EXPECT_EQ(daughter.value(QStringLiteral("txtMobCode")), q.FieldByName(QStringLiteral("MobCode"))->AsString());
    EXPECT_EQ(daughter.value(QStringLiteral("txtPdk")), q.FieldByName(QStringLiteral("Pdk"))->AsString());
    EXPECT_EQ(daughter.value(QStringLiteral("StatusLong")), QStringLiteral("Current"));
    // A missing sex code prints as nothing here, whereas the events report writes "Unknown" for
    // it.
    EXPECT_EQ(row(Unknown).value(QStringLiteral("SexLong")), QString());
    for (const QString &status : Recorder->Column(QStringLiteral("StatusLong")))
        EXPECT_FALSE(status.isEmpty());
}

// Two ways of filling the register that need input first: the animals of a tag file, which belong
// to one user, and a search with no conditions.
TEST_F(AnimalListReports_, TheTagFileItemAndAnEmptySearchPrintTheirAnimals)
{
    TScafoldForm main(nullptr, false);
    TfmIARMain *w = Open(main);
    // The tag file's animals of this user (another user's row is not theirs); an empty search is every animal.
    for (const auto &[user, animal] : {std::pair{AppContext::UserID(), Sire}, {AppContext::UserID(), Daughter}, {99, Dam}})
        Exec(QStringLiteral("INSERT INTO SA_AllAnimalsCSVFilter (ClientID, UserID, AnimalID, VIDorEID) VALUES (1, %1, %2, "
                            "'%3')")
                 .arg(user)
                 .arg(animal)
                 .arg(VisualIDOf(animal)));
    // Counted from the database, because a search without conditions must leave no animal out.
    const int all = QueryRows(QStringLiteral("SELECT COUNT(*) FROM SA_AllAnimalsDetails")).at(0).toInt();
    const struct {
        int Tag;
        int Count;
        QStringList Animals; // empty: not compared one by one
    } cases[] = {
        {AnimalRegister::stFromCSV, 2, {VisualIDOf(Sire), VisualIDOf(Daughter)}},
        {AnimalRegister::stFilter, all, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Tag);
        w->ShowAnimals(w->ShowItem(c.Tag), true);
        ASSERT_EQ(w->GetShownAnimalCount(), c.Count);
        Recorder->Calls = 0;
        w->pmReports->aboutToShow();
        ReportItem(w, "miAnimalList")->trigger();
        ASSERT_EQ(Recorder->Calls, 1);
        EXPECT_TRUE(Recorder->Title.startsWith(QStringLiteral("Individual Animal Report - Animal List (")));
        EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Number of Animals: %1").arg(c.Count)));
        EXPECT_EQ(int(Recorder->Rows.size()), c.Count);
        // For the search the number of animals is enough; the tag file's two are compared by
        // visual ID, in any order.
        if (!c.Animals.isEmpty()) {
            QStringList printed = Recorder->Column(QStringLiteral("txtVisualID"));
            printed.sort();
            QStringList expected = c.Animals;
            expected.sort();
            EXPECT_EQ(printed, expected);
        }
    }
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

// The window's boxes give the status codes, its date panel gives the range, and the report prints
// a group for each kind found. Dates are set on both limits, between them and one day past the
// end, so a limit that is wrongly left out shows up as a missing animal.
TEST_F(AnimalListReports_, TheEventsReportListsTheTickedKindsBetweenBothDates)
{
    const TDateTime from = SysUtils::EncodeDate(2024, 3, 1), to = SysUtils::EncodeDate(2024, 3, 31);
    // On the first day, on the last day, inside, and a day after the range.
    StatusOn(Neuter, from);      // dead
    StatusOn(Unknown, to);       // rations
    StatusOn(Sold, from + 10);   // sold live
    // 1 April, one day too late: this animal must stay out even when every box is ticked.
    StatusOn(Grandson, to + 1);  // lost, outside
    StatusOn(Dam, from + 5);     // agisted away
    Exec(QStringLiteral("UPDATE SA_AllAnimals SET Sex = '' WHERE AnimalID = %1").arg(Unknown));

    auto form = T_ReportSelector::Create<TTREP_AnimalActivities>();
    form->SelectorKind = 4;
    form->FormShow();
    // isHidden() tells whether the button itself was hidden. isVisible() would be false in any
    // case while its window is not on screen.
    EXPECT_TRUE(form->btnSelectFarm->isHidden());
    EXPECT_FALSE(form->btnSelectFarm->isEnabled());
    ASSERT_EQ(form->Activities.size(), 7);
    form->DatePanel1->SetFromDate(from);
    form->DatePanel1->SetToDate(to);
    // Ticked holds status codes from 1 to 7. The boxes are counted from 0, so code 3 is
    // Activities[2].
    struct TCase {
        QList<int> Ticked;
        QStringList VisualIDs, Groups;
    };
    // The order of the visual IDs is part of the check. The groups come sorted by name, Agisted
    // Away, Dead, Killed (Rations), Sold (Live), so Dam comes first and the sold animal last. The
    // single box shows that the other kinds are left out.
    const QList<TCase> cases = {
        {{3}, {VisualIDOf(Neuter)}, {QStringLiteral("Dead")}},
        {{1, 2, 3, 4, 5, 6, 7},
         {VisualIDOf(Dam), VisualIDOf(Neuter), VisualIDOf(Unknown), VisualIDOf(Sold)},
         {QStringLiteral("Agisted Away"), QStringLiteral("Dead"), QStringLiteral("Killed (Rations)"),
          QStringLiteral("Sold (Live)")}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Ticked.size());
        // The same window serves every case, so the ticks of the one before are cleared first.
        form->btnSelectNoActivities->click();
        for (int s : c.Ticked)
            form->Activities[s - 1]->setChecked(true);
        Recorder->Calls = 0;
        form->btDoIt->click();
        // If nothing was printed, the messages shown instead are added to the failure text.
        ASSERT_EQ(Recorder->Calls, 1) << Shell.TakeMessageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(form->Statuses, c.Ticked);
        EXPECT_EQ(Recorder->Title, QStringLiteral("Individual Animal Events by Visual ID for %1 to %2")
                                       .arg(SysUtils::DateToStr(from), SysUtils::DateToStr(to)));
        EXPECT_EQ(Recorder->Column(QStringLiteral("txtVisualID")), c.VisualIDs);
        for (const QString &g : c.Groups)
            EXPECT_TRUE(Recorder->Texts.contains(g)) << g.toStdString();
        // Each heading must appear once per group, so a kind without animals gets none. These
        // counts match whole texts: "Count :" with a space belongs to a group, "Count:" without it
        // to the total, which is 4 in the second case.
        EXPECT_EQ(Recorder->Texts.count(QStringLiteral("Event Type : ")), c.Groups.size());
        EXPECT_EQ(Recorder->Texts.count(QStringLiteral("Count :")), c.Groups.size());
        EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Count:")));
        EXPECT_TRUE(Recorder->Texts.contains(QString::number(c.VisualIDs.size())));
    }
    // The unknown animal has no sex: "Unknown"; the dead neuter's word.
    const QStringList sexes = Recorder->Column(QStringLiteral("SexText"));
    // The recorder still holds the second case, where Neuter is the second row and Unknown the
    // third. value() gives an empty text for a missing row, so a short list fails the check rather
    // than the program.
    EXPECT_EQ(sexes.value(1), QStringLiteral("Neuter"));
    EXPECT_EQ(sexes.value(2), QStringLiteral("Unknown"));
    SaveShot(form.get(), QStringLiteral("animal-activities-options.png"));

    // Nothing ticked: no report and no message.
    form->btnSelectNoActivities->click();
    Recorder->Calls = 0;
    form->btDoIt->click();
    EXPECT_EQ(Recorder->Calls, 0);
    EXPECT_TRUE(Shell.TakeMessageTexts().isEmpty());

    // Ticked, but no animal in the range: the note.
    form->Activities[4]->setChecked(true);
    // The box at index 4 is status code 5. None of the animals dated inside the range has that
    // status, so the report finds no rows and shows its message without printing.
    form->btDoIt->click();
    EXPECT_EQ(Recorder->Calls, 0);
    EXPECT_EQ(Shell.TakeMessageTexts(), QStringList{AnimalListReports::NoRecordsText});
}

// Checks only the way from the menu to the window; what the window prints is tested above.
TEST_F(AnimalListReports_, TheRegistersActivitiesItemOpensTheOptionsWindow)
{
    TScafoldForm main(nullptr, false);
    TfmIARMain *w = Open(main);
    QString caption;
    // Stands in for the user and must be set before the item is triggered. It notes the title of
    // the dialog and returns 0, which is the rejected result in Qt, so the options are left
    // without a print.
    KeyForms::SetModalRunner([&](QDialog *D) {
        caption = D->windowTitle();
        return 0;
    });
    QAction *item = ReportItem(w, "miActivitiesList");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Activities List..."));
    item->trigger();
    EXPECT_EQ(caption, QStringLiteral("Individual Animal Activities Reports"));
    EXPECT_TRUE(w->btnReports->isVisible() || !w->btnReports->isHidden());
}

} // namespace
