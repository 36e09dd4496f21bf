// The livestock diary's commands that open the reports, the activity filter, the stock numbers rebuild, mob notes
// and Repeat / Copy.

#include "vek/livestock/forms/LSDiaryForm.h"

#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/livestock/LADiary.h"
#include "vek/livestock/LSDiaryLines.h"
#include "vek/livestock/LSEditRecs.h"
#include "vek/livestock/LSJobCopy.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSPickLists.h"
#include "vek/livestock/LSReportHooks.h"
#include "vek/livestock/LSSettings.h"
#include "vek/livestock/forms/LADFilterForm.h"
#include "vek/livestock/forms/LSMobNotesForm.h"
#include "vek/livestock/forms/LSPickDate.h"
#include "vek/livestock/forms/LSRebuildStockForm.h"
#include "vek/livestock/forms/LSTrailFeedForm.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>

// Gives handlers to actions that BuildMenus has already created; it runs as that method's last
// step because Item looks the actions up by name.
void TLS_DiaryForm::ConnectDiaryCommands()
{
    // Connects one named action to a member function through RunGuarded, so an exception in the
    // command ends in the error trap under Routine. The action is returned so that the caller can
    // set its state.
    const auto on = [this](const char *Name, const char *Routine, void (TLS_DiaryForm::*Command)()) {
        QAction *a = Item(QLatin1String(Name));
        const QString routine = QLatin1String(Routine);
        connect(a, &QAction::triggered, this,
                [this, routine, Command] { RunGuarded(routine, [this, Command] { (this->*Command)(); }); });
        return a;
    };
    on("MobNotes1", "TLS_DiaryForm.MobNotesClick()", &TLS_DiaryForm::MobNotesClick);
    on("CopyJob1", "CopyJob1Click()", &TLS_DiaryForm::CopyJobClick);
    on("RebuildStockNumbers1", "TLS_DiaryForm.RebuildStockNumbersClick()", &TLS_DiaryForm::RebuildStockNumbersClick);
    on("FilterActivities1", "TLS_DiaryForm.FilterActivitiesClick()", &TLS_DiaryForm::FilterActivitiesClick);
    // "Todays Events..." needs the report engine's diary report; "Trail Feeding Times for  Mobs..." is the last.
    on("Report1", "TLS_DiaryForm.TodaysEventsClick()", &TLS_DiaryForm::TodaysEventsClick)
        ->setEnabled(bool(Registry::Entry<LSReportHooks::THooks>().ShowLADiaryByDateReport));
    // BuildMenus leaves the report actions disabled, so giving one a handler is not enough: it has
    // to be enabled as well.
    QAction *feeding = Item(QStringLiteral("Report11"));
    feeding->setEnabled(true);
    connect(feeding, &QAction::triggered, this, [this] {
        RunGuarded(QStringLiteral("TLS_DiaryForm.TrailFeedingClick()"), [] { LSTrailFeed::ShowTrailFeedingTimes(); });
    });
    // The listings of the livestock browse module in the data browser, titled with their items.
    const struct {
        const char *Item, *Query;
    } listings[] = {
        {"Report2", "Mob_Paddock_List"},    {"Report3", "Mob_Paddock_List_with_Attributes"},
        {"Report4", "Paddock_Mob_List"},    {"Report6", "CategoryNumbers"},
        {"Report7", "JustCategories"},      {"Report9", "ChemWithhold"},
        {"Report10", "CurrentVetWithhold"},
    };
    for (const auto &l : listings) {
        QAction *a = Item(QLatin1String(l.Item));
        a->setEnabled(true);
        // Copied into a QString for the handler, which runs long after the listings array has
        // gone.
        const QString query = QLatin1String(l.Query);
        connect(a, &QAction::triggered, this, [this, a, query] {
            RunGuarded(QStringLiteral("TLS_DiaryForm.ReportsClick()"),
                       [a, query] { LSDialogs::BrowseLSQuery(query, a->text()); });
        });
    }
    QAction *losses = Item(QStringLiteral("Report8"));
    losses->setVisible(LSSettings::IsQuvoClient());
    // The losses balances of every mob, generated at once by the livestock numbers reports.
    connect(losses, &QAction::triggered, this, [this] {
        RunGuarded(QStringLiteral("TLS_DiaryForm.MobLossesReportClick()"), [] {
            if (const ScafoldCommands::TScreen screen =
                    ScafoldCommands::FindScreen(ScafoldCommands::Screen<"ShowLivestockNumbersReports">()))
                screen({9});
        });
    });
    // Both states are worked out again at each opening, so a report hook or screen registered
    // after the form was built is picked up.
    connect(ReportsMenu, &QMenu::aboutToShow, this, [this] {
        Item(QStringLiteral("Report1"))
            ->setEnabled(bool(Registry::Entry<LSReportHooks::THooks>().ShowLADiaryByDateReport));
        Item(QStringLiteral("Report8"))
            ->setEnabled(ScafoldCommands::ScreenAvailable(ScafoldCommands::Screen<"ShowLivestockNumbersReports">()));
    });
}

void TLS_DiaryForm::TodaysEventsClick()
{
    TDateTime date = 0;
    if (!GetSelectedDate(date)) {
        VekMessage::ShowMessageBox(QStringLiteral("Livestock Activities Diary"), QStringLiteral("Please Note"),
                                   QStringLiteral("Please select a Date before proceeding."), VekMessage::mkNote,
                                   VekMessage::taCenter);
        return;
    }
    const auto &show = Registry::Entry<LSReportHooks::THooks>().ShowLADiaryByDateReport;
    if (!show)
        return;
    // The table has to be filled before the report is shown; HiddenKinds and MobFilter go along,
    // so the report follows those two diary filters.
    LSDiaryLines::FillDiaryReportTable(true, QStringLiteral("TheDate='") + SysUtils::DateToStr(date) + u'\'',
                                       HiddenKinds, date, true, true, true, MobFilter);
    show(SysUtils::DateToStr(date), true, true);
    repaint();
    ShowRecordsOfSelectedDate();
}

void TLS_DiaryForm::FilterActivitiesClick()
{
    // HiddenKinds is edited in place, and the diary is reloaded if the dialog returns true.
    if (LADFilter::SelectDiaryActivities(HiddenKinds))
        FiltersChanged();
}

void TLS_DiaryForm::RebuildStockNumbersClick()
{
    TDateTime date = 0;
    // The day is noted before the rebuild so that the diary can return to it; with a month or
    // nothing selected, today is used.
    if (!GetSelectedDate(date))
        date = LSJobServices::GetTodaysDate();
    if (LSRebuildStock::ShowRebuildStockNumbers(0, 0))
        ShowDate(true, date);
}

void TLS_DiaryForm::MobNotesClick()
{
    repaint();
    LSMobNotesForm::ShowMobNotes(!LSEditRecs::LSLivestockWrite());
    repaint();
}

void TLS_DiaryForm::CopyJobClick()
{
    // Also moves the dataset to the selected record, which the read of JobNo below depends on.
    TDataSet *ds = GetSelectedRecordDataset();
    TField *jobField = ds ? ds->FindField(QStringLiteral("JobNo")) : nullptr;
    TDateTime start = 0;
    if (!jobField || !GetSelectedDate(start))
        return;
    // Read at once, while the dataset still stands on the selected record; the dialogs and the
    // copy work from the number.
    const int job = jobField->AsInteger();
    TDateTime end = start;
    // Asks again until the job's mobs are available for the chosen range; start and end carry over
    // into the next round, and cancelling leaves without a copy.
    for (;;) {
        if (!LSPickDate::PickADateRange(start, end))
            return;
        repaint();
        if (LSPickLists::AreJobMobsAvailable(job, true, start, end))
            break;
    }
    {
        Global::BeginBusyCursor();
        const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
        try {
            LSJobCopy::CopyLivestockJob(job, start, end);
        } catch (...) {
            // Nothing of the copy remains: the diary stays as it was.
            Global::ResetBusyCursor();
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("CopyJob1Click()"));
            return;
        }
    }
    // TDateTime counts in days, so adding 1 gives the next day and both ends are included: a range
    // from the 10th to the 12th rebuilds three diary days. This comes before ShowDate, which reads
    // the rebuilt diary.
    for (TDateTime day = start; day <= end; day += 1)
        LADiary::RebuildLADiary(day, true, false, false);
    ShowDate(true, end);
}
