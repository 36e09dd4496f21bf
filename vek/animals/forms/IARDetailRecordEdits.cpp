// The detail pages' record editors: "&Add..." and "Edit ..." on the weights, trait and breeding values pages (and
// a double-click on their grids) open the editors' screens, which the traits screens connect.

#include "vek/animals/RecordArgs.h"
#include "vek/animals/forms/IARDetailPages.h"
#include "vek/animals/forms/IARMainForm.h"
#include "vek/animals/forms/RegisterFormUtils.h"
#include "vek/base/Screens.h"

#include <QAction>
#include <QMenu>

using ScafoldCommands::OpenScreenFor;
using ScafoldCommands::Screen;

// Opens the add and edit screens for weights, traits and breeding values, and the setup and breed
// composition screens, then refreshes what the register shows. AddEditorItems ties a page's menu
// items and its grid's double-click to AddRecord and EditRecord, which check the current animal
// and the transferred-out view, open a named screen and call AfterSave when it returns true. The
// items sit in arrays indexed by EditorIndex, which gives a page without its own case index 3, the
// breeding values slot, so a new editor page needs a case here.
int TIARDetailPages::EditorIndex(int Page)
{
    switch (Page) {
    case pgWeights:
        return 0;
    case pgTraitsSingle:
        return 1;
    case pgTraitsMultiple:
        return 2;
    default:
        return 3;
    }
}

// Each insert goes directly above Before, so the items appear in the order of the calls. The
// handlers capture Page by value because they run long after this call has returned.
void TIARDetailPages::AddEditorItems(int Page, QMenu *Menu, QAction *Before, TRecordGrid *Grid)
{
    static const char *editCaptions[] = {"Edit Weight...", "Edit Trait...", "Edit Trait...", "Edit Breed Value..."};
    const int i = EditorIndex(Page);
    QAction *add = new QAction(QStringLiteral("&Add..."), Menu);
    add->setObjectName(QStringLiteral("miAddRecord%1").arg(i));
    QAction *edit = new QAction(QLatin1String(editCaptions[i]), Menu);
    edit->setObjectName(QStringLiteral("miEditRecord%1").arg(i));
    Menu->insertAction(Before, add);
    Menu->insertAction(Before, edit);
    connect(add, &QAction::triggered, this,
            [this, Page] { RegisterFormUtils::Guarded("TfmIARMain.AddRecord()", [&] { AddRecord(Page); }); });
    connect(edit, &QAction::triggered, this,
            [this, Page] { RegisterFormUtils::Guarded("TfmIARMain.EditRecord()", [&] { EditRecord(Page); }); });
    Grid->OnDoubleClick = [this, Page] { RegisterFormUtils::Guarded("TfmIARMain.EditRecord()", [&] { EditRecord(Page); }); };
    miAddRecord[i] = add;
    miEditRecord[i] = edit;
    // The breeding values page has no setup list, so it gets neither the list item nor the
    // separator.
    if (Page == pgBreedValues)
        return;
    QAction *list = new QAction(Page == pgWeights ? QStringLiteral("Weights List...") : QStringLiteral("Traits List..."), Menu);
    list->setObjectName(QStringLiteral("miSetupList%1").arg(i));
    Menu->insertAction(Before, list);
    Menu->insertSeparator(Before);
    const int setupPage = Page == pgWeights ? 2 : 0;
    connect(list, &QAction::triggered, this, [this, setupPage] {
        RegisterFormUtils::Guarded("TfmIARMain.ShowTraitsSetup()", [&] { ShowTraitsSetup(setupPage); });
    });
    // miTraitsList has two slots while i is 1 for single and 2 for multiple traits, so i - 1 gives
    // 0 and 1.
    if (Page == pgWeights)
        miWeightsList = list;
    else
        miTraitsList[i - 1] = list;
}

// An ID of 0 or less counts as no current animal and ends the call without a message. Traits also
// pass the word Single or Multiple, so one screen serves both trait pages.
void TIARDetailPages::AddRecord(int Page)
{
    const int id = CurrentAnimalID();
    if (id <= 0)
        return;
    // Weighings and breeding values need only an animal; traits also not the transferred-out view.
    if ((Page == pgTraitsSingle || Page == pgTraitsMultiple) && FOwner->TransferredOutView())
        return;
    const QString vid = CurrentField("VisualID");
    QVariant saved;
    switch (Page) {
    case pgWeights:
        saved = OpenScreenFor(QStringLiteral("Add Weight Record"), Screen<"AddWeightRecord">(), {id, vid},
                              QStringLiteral("TfmIARMain.AddWeight()"));
        break;
    case pgTraitsSingle:
    case pgTraitsMultiple:
        saved = OpenScreenFor(QStringLiteral("Add Trait Record"), Screen<"AddTraitRecord">(),
                              {id, vid, Page == pgTraitsSingle ? QStringLiteral("Single") : QStringLiteral("Multiple")},
                              QStringLiteral("TfmIARMain.AddTrait()"));
        break;
    default:
        saved = OpenScreenFor(QStringLiteral("Add Breed Value Record"), Screen<"AddBreedValueRecord">(), {id, vid},
                              QStringLiteral("TfmIARMain.AddBreedValue()"));
        break;
    }
    // An empty QVariant converts to false, so a screen that returns nothing leaves the page as it
    // is.
    if (saved.toBool())
        AfterSave(Page);
}

// The screen gets a copy of the row's record, so changes to that copy do not show in the grid; the
// refresh after a save brings them in.
void TIARDetailPages::EditRecord(int Page)
{
    const int id = CurrentAnimalID();
    if (id <= 0 || FOwner->TransferredOutView())
        return;
    const QString vid = CurrentField("VisualID");
    QVariant saved;
    if (Page == pgWeights) {
        const auto *w = static_cast<const TWeightObj *>(grdWeights->CurrentObject());
        // The null test must come first because ClientID is read through the pointer.
        if (!w || RefuseTransferredIn(w->ClientID))
            return;
        saved = OpenScreenFor(QStringLiteral("Edit Weight Record"), Screen<"EditWeightRecord">(),
                              {id, vid, QVariant::fromValue(*w)}, QStringLiteral("TfmIARMain.EditWeight()"));
    } else if (Page == pgTraitsSingle || Page == pgTraitsMultiple) {
        const auto *r = static_cast<const TTraitRecObj *>((Page == pgTraitsSingle ? grdTraitsS : grdTraitsM)->CurrentObject());
        if (!r || RefuseTransferredIn(r->ClientID))
            return;
        saved = OpenScreenFor(QStringLiteral("Edit Trait Record"), Screen<"EditTraitRecord">(),
                              {id, vid, Page == pgTraitsSingle ? QStringLiteral("Single") : QStringLiteral("Multiple"),
                               QVariant::fromValue(*r)},
                              QStringLiteral("TfmIARMain.EditTrait()"));
    } else {
        // CurrentObject returns a void pointer, so the type in the cast must be the one the page's
        // rows hold; breeding values are kept as TTraitRecObj too.
        const auto *r = static_cast<const TTraitRecObj *>(grdBreedValues->CurrentObject());
        if (!r)
            return;
        saved = OpenScreenFor(QStringLiteral("Edit Breed Value Record"), Screen<"EditBreedValueRecord">(),
                              {id, vid, QVariant::fromValue(*r)}, QStringLiteral("TfmIARMain.EditBreedValue()"));
    }
    if (saved.toBool())
        AfterSave(Page);
}

// The trait filter is refilled before PageChanged, so the page reloads with the filter already up
// to date.
void TIARDetailPages::AfterSave(int Page)
{
    if (Page == pgTraitsSingle)
        FOwner->RefreshCurrentAnimal();
    if (Page == pgTraitsSingle || Page == pgTraitsMultiple)
        FillTraitFilter();
    PageChanged();
}

// The screen's result is ignored: the kept weight kinds are dropped after every visit, and the
// next use reads them again.
void TIARDetailPages::ShowTraitsSetup(int SetupPage)
{
    OpenScreenFor(QStringLiteral("Traits, Tasks and Weights"), Screen<"ShowSATraitsSetup">(), {SetupPage},
                  QStringLiteral("TfmIARMain.ShowTraitsSetup()"));
    ForgetSetupLists();
    if (SetupPage == 0)
        FillTraitFilter();
}

// PageChanged reloads whichever page is active, and only after the screen returns true.
void TIARDetailPages::EditBreedComposition()
{
    const int id = CurrentAnimalID();
    if (id <= 0 || FOwner->TransferredOutView())
        return;
    if (OpenScreenFor(QStringLiteral("Edit Breed Composition"), Screen<"EditBreedComposition">(), {id},
                      QStringLiteral("TfmIARMain.EditBreedComposition()"))
            .toBool())
        PageChanged();
}
