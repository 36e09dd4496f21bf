// The page events an entry page receives while hosted in the activity wizard, in the host's order: a logging page
// after the spray page, visited, left backwards, visited again and finished. Each event runs the base's behaviour
// (the page's own handler is wrapped, not replaced), so the order is what every entry page sees.
#include "tests/vek/entry/SprayJobFixture.h"

#include "vek/entry/panels/MultiPanel.h"

namespace {

QStringList &Log()
{
    static QStringList log;
    return log;
}

// Logs each page event of a wizard panel, then runs what the page had for it.
void LogPanelEvents(TovWizardPanel *Panel, const QString &Page)
{
    const auto wrap = [Page](TWizardNotifyEvent &Event, const char *Name) {
        Event = [Page, Name, previous = Event](QObject *Sender) {
            Log() << Page + u'.' + QLatin1String(Name);
            if (previous)
                previous(Sender);
        };
    };
    wrap(Panel->OnNew, "New");
    wrap(Panel->OnEntry, "Entry");
    wrap(Panel->OnExit, "Exit");
    wrap(Panel->OnActivate, "Activate");
    wrap(Panel->OnBeforePost, "BeforePost");
    wrap(Panel->OnPost, "Post");
    wrap(Panel->OnAfterPost, "AfterPost");
    wrap(Panel->OnCancel, "Cancel");
    Panel->OnCanFinish = [Page, previous = Panel->OnCanFinish](QObject *Sender, bool &CanFinish) {
        Log() << Page + QStringLiteral(".CanFinish");
        if (previous)
            previous(Sender, CanFinish);
    };
}

// A page of the sundries activity that only logs what it is asked to do.
class TLoggingPage : public TMultiPanelForm {
public:
    TLoggingPage() : TMultiPanelForm(16, QStringLiteral("SundRecsWork")) { LogPanelEvents(ovWizardPanel1, "log"); }

protected:
    void PanelNew() override
    {
        TMultiPanelForm::PanelNew();
        Log() << QStringLiteral("log.PanelNew");
    }
    void SaveRecords() override { Log() << QStringLiteral("log.SaveRecords"); }
};

class PageEvents : public TSprayJobFixture {
protected:
    void SetUp() override
    {
        TSprayJobFixture::SetUp();
        Log().clear();
        PadWizard::RegisterPageFactory(16, [] { return new TLoggingPage; });
    }
};

} // namespace

// Moving onto a page: the page left gets Exit, the page shown New (only the first time in a job), Entry,
// CanFinish, Activate. Finish: the current page's Exit, then every page's BeforePost, Post and AfterPost in page
// order; the single-pass wizard then closes through every page's Cancel.
TEST_F(PageEvents, AnEntryPageGetsItsEventsInTheHostsOrder)
{
    const auto spray = [] {
        auto *page = Page<TChemPanelForm>();
        ASSERT_TRUE(page);
        LogPanelEvents(page->ovWizardPanel1, "spray");
        // Without machinery there is no sprayer to choose: typing starts in the water rate.
        EXPECT_EQ(ovWizard::WizardForm->focusWidget(), page->edWaterHa);
    };
    const auto mark = [](const char *What) { return [What] { Log() << QLatin1String(What); }; };
    ASSERT_TRUE(Run({Choose(true), Next(), PickAreas(true), Next(), spray, EnterSpray(), mark("-- next"), Next(),
                     mark("-- back"), Back(), mark("-- next"), Next(), mark("-- finish"), Finish()}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_EQ(Log(),
              (QStringList{"-- next",         "spray.Exit",     "log.New",   "log.PanelNew",    "log.Entry",
                           "log.CanFinish",   "log.Activate",   "-- back",   "log.Exit",        "spray.Entry",
                           "spray.CanFinish", "spray.Activate", "-- next",   "spray.Exit",      "log.Entry",
                           "log.CanFinish",   "log.Activate",   "-- finish", "log.Exit",        "spray.BeforePost",
                           "log.BeforePost",  "spray.Post",     "log.Post",  "log.SaveRecords", "spray.AfterPost",
                           "log.AfterPost",   "spray.Cancel",   "log.Cancel"}));
}
