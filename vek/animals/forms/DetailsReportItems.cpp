/*
 * Puts three entries on the register's report menu and turns each choice into a set of report
 * flags for the animal on the current record. A choice first becomes a list of ticks, OptionsFor
 * maps the ticks by position to flags, and Run opens the report screen with the animal's ID and
 * those flags. The flag table, settings, captions and page list share one order, so a new section
 * must go at the same index in each. The page list stops one short, as pregnancy tests have no
 * page there.
 */
#include "vek/animals/forms/DetailsReportItems.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "platform/rtl/Classes.h"
#include "vek/animals/forms/IARDetailPages.h"
#include "vek/animals/forms/IARMainForm.h"
#include "vek/animals/forms/PickListForm.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Screens.h"

#include <QAction>
#include <QScopeGuard>
#include <QTabWidget>

namespace DetailsReportItems {

namespace {

// The flags in the order of the settings.
bool TSARepPara::*const kFlags[] = {
    &TSARepPara::ShowParents,    &TSARepPara::ShowWeights,    &TSARepPara::ShowSingleTraits,
    &TSARepPara::ShowMultipleTraits, &TSARepPara::ShowMatings, &TSARepPara::ShowProgeny,
    &TSARepPara::ShowMovements,  &TSARepPara::ShowSuppFeed,   &TSARepPara::ShowVetTasks,
    &TSARepPara::ShowBreedValues, &TSARepPara::ShowBreedIndexes, &TSARepPara::ShowPregTests};

// False both for a hidden tab and when no tab has the caption. The first tab with a matching
// caption decides.
bool PageShown(TfmIARMain *W, const QString &Caption)
{
    QTabWidget *tabs = W->Pages->Pages;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == Caption)
            return tabs->isTabVisible(i);
    return false;
}

// Options is a copy, so the flags cleared here leave the caller's ticks as they were.
void Run(TfmIARMain *W, TSARepPara Options)
{
    // Without a current record there is no AnimalID to read below.
    if (!W->Query()->Active() || W->Query()->IsEmpty())
        return;
    // The breeding sections only where their pages are.
    Options.ShowBreedValues = Options.ShowBreedValues && PageShown(W, QStringLiteral("Breeding Values"));
    Options.ShowBreedIndexes = Options.ShowBreedIndexes && PageShown(W, QStringLiteral("Breeding Indexes"));
    ScafoldCommands::OpenScreenFor(QStringLiteral("Individual Animal Report"),
                                   ScafoldCommands::Screen<"ShowAnimalDetailsReport">(),
                                   {W->Query()->FieldByName(QStringLiteral("AnimalID"))->AsInteger(), QVariant::fromValue(Options)},
                                   QStringLiteral("TfmIARMain.DetailsReport()"));
}

} // namespace

const QStringList &SectionSettings()
{
    static const QStringList settings{"SA_PrnParentRep",    "SA_PrnWeightRep",     "SA_PrnTraitsSRep",
                                      "SA_PrnTraitsMRep",   "SA_PrnMatingsRep",    "SA_PrnProgenyRep",
                                      "SA_PrnMovementsRep", "SA_PrnSuppFeedRep",   "SA_PrnVetManuTaskRep",
                                      "SA_PrnBreedValueRep", "SA_PrnBreedIndexRep", "SA_PrnPregTestRep"};
    return settings;
}

const QStringList &SectionCaptions()
{
    static const QStringList captions{"Parent Details",         "Weights",        "Traits (Single)",
                                      "Traits (Multiple)",      "Matings",        "Progeny",
                                      "Movements",              "Supplementary Feedings", "Veterinary & Manual Task",
                                      "Breeding Values",        "Breeding Indexes", "Pregnancy Tests"};
    return captions;
}

TSARepPara OptionsFor(const QList<bool> &Ticks)
{
    TSARepPara o;
    // Goes by the flag table's length, not the list's: value(i) gives false past the end, so a
    // short list leaves the later sections off. Ticks of {false, true} set ShowWeights alone.
    for (int i = 0; i < int(std::size(kFlags)); ++i)
        o.*kFlags[i] = Ticks.value(i);
    return o;
}

TSARepPara OptionsForPage(const QString &PageCaption)
{
    // These must equal the tab texts exactly, including the doubled ampersand that a tab shows as
    // a single one.
    static const QStringList pages{"Other Details",     "Weights",  "Traits (Single)",
                                   "Traits (Multiple)", "Matings",  "Progeny",
                                   "Movements",         "Supplementary Feedings", "Veterinary && Manual Tasks",
                                   "Breeding Values",   "Breeding Indexes"};
    QList<bool> ticks;
    // "Weights" gives false, true, then false for the rest; an unlisted caption gives no true at
    // all.
    for (const QString &p : pages)
        ticks << (p == PageCaption);
    return OptionsFor(ticks);
}

void AddTo(TfmIARMain *W)
{
    W->AddReportItem(QStringLiteral("miDetailsReport"), QStringLiteral("Details for Selected Animal..."), true, [W] {
        QTabWidget *tabs = W->Pages->Pages;
        Run(W, OptionsForPage(tabs->tabText(tabs->currentIndex())));
    });
    // The 12 must keep up with the flag table, or sections added at its end would stay off here.
    W->AddReportItem(QStringLiteral("miAllInformation"), QStringLiteral("All Information/History for Selected Animal"),
                     true, [W] { Run(W, OptionsFor(QList<bool>(12, true))); });
    W->AddReportItem(QStringLiteral("miSelectInformation"),
                     QStringLiteral("Select Information/History for Selected Animal..."), true, [W] {
                         // Run checks this too, but only after the user would have ticked the list
                         // for nothing.
                         if (!W->Query()->Active() || W->Query()->IsEmpty())
                             return;
                         TStringList list;
                         // The tick travels in the object pointer: 1 for ticked, null for not. It
                         // is only compared with null and must not be dereferenced or freed.
                         for (int i = 0; i < SectionSettings().size(); ++i)
                             list.AddObject(SectionCaptions()[i],
                                            reinterpret_cast<void *>(quintptr(
                                                ConfigFiler::GetConfigBoolean(1, SectionSettings()[i], false) ? 1 : 0)));
                         // Cancelling leaves before the saved settings are touched.
                         if (!PickListForm::ShowCheckList(W->windowTitle(), QStringLiteral("Reports"),
                                                          QStringLiteral("Select the reports that you wish to print"), 2,
                                                          false, list, QStringLiteral("Print")))
                             return;
                         QList<bool> ticks;
                         for (int i = 0; i < list.Count(); ++i) {
                             ticks << (list.Objects(i) != nullptr);
                             // Saves the ticks as the user left them, before Run drops breeding
                             // sections whose pages are hidden, so those choices survive for next
                             // time.
                             ConfigFiler::SetConfigBoolean(1, SectionSettings()[i], ticks.last());
                         }
                         Run(W, OptionsFor(ticks));
                     });
}

} // namespace DetailsReportItems
