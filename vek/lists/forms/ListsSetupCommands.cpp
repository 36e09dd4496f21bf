/*
 * Holds the list screen's commands and the rules they rest on: notes, browsing, navigation,
 * inventory, back-dating, the chemical database and the actives and nutrients of an item. A
 * command typically checks the page and its rights, settles a pending edit, opens a dialog, and
 * then refreshes what the dialog may have changed. Errors are mostly shown where they occur, so
 * the refreshing steps after them still run. The actives grid has its own path: PostActives must
 * accept or cancel the pending row before another active is added, deleted or looked up. The free
 * functions take the page or dataset as an argument and keep no form state, apart from one shared
 * back-dating handler.
 */
#include "vek/lists/forms/ListsSetupCommands.h"

#include "vek/base/Screens.h"

#include "lib/kestrabase/KestrabaseGlobal.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/MultiOutline.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/rtl/Classes.h"
#include "vek/base/widgets/BrowseView.h"
#include "vek/base/widgets/NumberBoxes.h"
#include "vek/db/widgets/Browse.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/Global.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/lists/forms/ListsSetupPanels.h"
#include "vek/lists/forms/PickItems.h"
#include "vek/lists/forms/PickWHPperCrop.h"
#include "vek/lists/forms/fmChemicals.h"
#include "vek/db/Settings.h"
#include "vek/base/Errors.h"
#include "vek/db/widgets/JobNotesEdit.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTextEdit>

namespace ListsSetup {

// Lets the user pick a product in the chemical database and writes its active ingredients to the
// consumable. True only when ingredients were handed over for writing; each false return comes
// before anything is written.
bool UpdateActives(int ConID, const QString &Name, const QString &ChemType, const QString &CACode)
{
    if (ConID <= 0 || Name.trimmed().isEmpty())
        return false;
    // A dialog that is never shown does the reading and writing, as when adding a chemical.
    TfrmChemicals form(nullptr, true);
    // The search starts from the list's own name, type and code. The consumable's ID is filled in
    // only at the end, once there are ingredients to store.
    TConsumableInfo info;
    info.Name = Name;
    info.ProductName = Name;
    info.ChemType = ChemType;
    info.RegistrationCode = CACode;
    const int result =
        ShowKestrabaseDlg(KestrabaseGlobal::kdmSelectProperties, QStringLiteral("Chemical Database"),
                          fmChemicals::CompanyCodes(), fmChemicals::IndustryTypes(),
                          GetKestrabaseChemicalTypesForConsumableTypes(ChemType), 0, Name, QString(), CACode);
    // Done before the result is looked at, so the provider last in view is remembered even when
    // the user cancels.
    CompanySettings::UpdateKestrabaseCompanyCode();
    // Only results 2 and 3 count as a choice, and even then a product name must have come back.
    if ((result != 2 && result != 3) || Kestrabase_GetLastSelectedProductName().isEmpty())
        return false;
    // From here ProductName is the database's name for the product, while Name stays the name used
    // in the list.
    info.ProductName = Kestrabase_GetLastSelectedProductName();
    form.LoadProductDetails(info);
    // A product without ingredients ends here, so the insert is not called with an empty list.
    if (info.Actives.empty())
        return false;
    info.ConsumableID = ConID;
    form.InsertActiveIngredients(info, true);
    return true;
}

} // namespace ListsSetup

namespace ListsSetup {

// Builds the editor's option bits from the page and the user's rights. Clearing and word wrap are
// set on every page.
int NotesEditorOptions(int Page, const TListsRights &R)
{
    int options = NotesEditor::noClear | NotesEditor::noWordWrap;
    // On the livestock pages the two bits are decided separately: editing needs the livestock
    // right, templates need either right. A user with only the general list right therefore gets
    // both view-only and templates.
    if (Page == pgVeterinary || Page == pgFeed) {
        if (!R.LivestockListsEditable)
            options |= NotesEditor::noViewOnly;
        if (R.CanEditLists || R.LivestockListsEditable)
            options |= NotesEditor::noTemplates;
        return options;
    }
    // On the other pages the bits exclude each other: either view-only, or editable with
    // templates. A view-only cropping setting overrides the right to edit lists.
    if (!R.CanEditLists || R.CroppingViewOnly)
        options |= NotesEditor::noViewOnly;
    else
        options |= NotesEditor::noTemplates;
    return options;
}

// The title of the browse window, such as "Fertilisers Listing". A page without a listing gives an
// empty text, without the word "Listing".
QString BrowseCaption(int Page)
{
    QString word;
    switch (Page) {
    case pgChemicals:
        word = QStringLiteral("Chemicals");
        break;
    case pgFertilisers:
        word = QStringLiteral("Fertilisers");
        break;
    case pgSundries:
        word = QStringLiteral("Sundry Items");
        break;
    case pgVeterinary:
        word = QStringLiteral("Livestock Veterinary Treatment Item");
        break;
    case pgFeed:
        word = QStringLiteral("Livestock Supplementary Feeding Item");
        break;
    default:
        return QString();
    }
    return QStringLiteral("%1 Listing").arg(word);
}

// These names must match the queries in the browse containers: BrowseList looks up the first three
// in Browse and the two livestock ones in LSBrowse.
QString BrowseQueryName(int Page)
{
    switch (Page) {
    case pgChemicals:
        return QStringLiteral("ChemList");
    case pgFertilisers:
        return QStringLiteral("FertList");
    case pgSundries:
        return QStringLiteral("Sundlist");
    case pgVeterinary:
        return QStringLiteral("LS_VetTreatments");
    case pgFeed:
        return QStringLiteral("LS_SuppFeeds");
    default:
        return QString();
    }
}

// The kind number the back-dating handler expects. It does not follow the order of the pages here:
// veterinary is 4 and feed is 3. A page without back-dating gives -1.
int BackdateKind(int Page)
{
    switch (Page) {
    case pgChemicals:
        return 0;
    case pgFertilisers:
        return 1;
    case pgSundries:
        return 2;
    case pgVeterinary:
        return 4;
    case pgFeed:
        return 3;
    default:
        return -1;
    }
}

// The unit an active's amount is stated per, derived from the item's purchase unit; 0 when none
// can be found.
int ActiveDenominatorUnit(int PurchaseUnitID, bool Metric)
{
    // The unit is looked up before its type is asked for, and an ID of 0 or less is not looked up
    // at all. Both failures become "?", which is treated like an empty type below.
    const QString type = PurchaseUnitID > 0 && Units::GetUnitInfo(PurchaseUnitID, 1)
                             ? Units::GetUnitTypeCode(PurchaseUnitID)
                             : QStringLiteral("?");
    if (type.isEmpty() || type == QLatin1String("?"))
        return 0;
    // Metric with type "M" takes unit 2 directly in place of the type's base unit. Without Metric,
    // "M" goes through the base unit like any other type.
    if (Metric && type == QLatin1String("M"))
        return 2;
    const TUnitInfo *base = Units::GetBaseUnitForType(type);
    return base ? base->UnitID : 0;
}

// Decides whether the row being posted may be stored. It only reports: cancelling the row or
// showing the repeat message is left to the caller.
TActiveRowCheck CheckActiveRow(TDataSet *Actives)
{
    TField *con = Actives->FieldByName(QStringLiteral("ConID"));
    TField *active = Actives->FieldByName(QStringLiteral("ActiveID"));
    // A row without an item or an active has nothing worth a message, so it is dropped quietly.
    if (con->AsInteger() <= 0 || active->AsInteger() <= 0)
        return arCancelSilently;
    // The row itself, when edited without changing its active, is no repeat.
    const bool same = Actives->State() == dsEdit && active->OldValue().toInt() == active->AsInteger();
    // Without this exit the count below would find the row's own stored copy and call it a repeat.
    if (same)
        return arOk;
    // Only one row is unposted at a time: the stored rows are all the others.
    const auto stored = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT Count(*) AS N FROM ConsumablesActiveIngredients WHERE (ConID = :ConID) AND "
                       "(ActiveID = :ActiveID)"),
        {{QStringLiteral("ConID"), con->AsInteger()}, {QStringLiteral("ActiveID"), active->AsInteger()}});
    // If a row is changed from active 5 to 7, the table still holds 5 for it, so a count above
    // zero for 7 can only come from another row of the same item.
    if (stored->FieldByName(QStringLiteral("N"))->AsInteger() > 0)
        return arRepeated;
    return arOk;
}

QString RepeatedActiveText(const QString &Active)
{
    return QStringLiteral("Consumable Active \"%1\" already exists\n\nPlease try again.").arg(Active);
}

namespace {

// The handler lives in a function so that it exists at first use, whatever the start-up order. It
// is empty until SetBackDater is called.
TBackDater &BackDater()
{
    static TBackDater handler;
    return handler;
}

} // namespace

// Replaces any earlier handler; an empty one switches back-dating off again.
void SetBackDater(TBackDater Handler)
{
    BackDater() = std::move(Handler);
}

bool BackDaterAvailable()
{
    return bool(BackDater());
}

// Does nothing without a handler. Callers that need to know first can ask BackDaterAvailable.
void ShowBackDater(int Kind, int CropID)
{
    if (BackDater())
        BackDater()(Kind, CropID);
}

// The screen is found by name at each call, so this code needs no link to the inventory module.
void ShowInventoryOfConsumables(unsigned char Mode)
{
    try {
        const ScafoldCommands::TScreen screen =
            ScafoldCommands::FindScreen(ScafoldCommands::Screen<"ShowInventoryOfConsumables">());
        // Raised inside the try, so the user sees a message and the caller simply carries on.
        if (!screen)
            throw EUnsupported(QStringLiteral("The inventory of consumables is not available."));
        screen({int(Mode)});
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("ListsSetup.ShowInventoryOfConsumables()"));
    }
}

} // namespace ListsSetup

// ---- The page commands of the list screen

namespace ListsSetup {

// Edits the notes and linked documents of the page's current row in one editor. The row is opened
// for editing first, the two fields are written only after the editor is confirmed, and the row is
// posted at the end.
void TListsForm::ShowNotes(int Page)
{
    if ((Page == pgSundries && FSettings.Sedrowick) || (Livestock(Page) && !EditionHasLivestock()))
        return;
    TovQuery *q = Query(Page);
    QTextEdit *rich = RichText(Page);
    if (!q || !rich) {
        Errors::ShowErrorTrap(
            std::make_exception_ptr(EInternal(QStringLiteral("ListsSetup.ShowNotes() - Unknown Notes Control"))),
            QStringLiteral("ListsSetup.ShowNotes()"));
        return;
    }
    // The row must not change while its notes are open. The guard turns the navigator back on at
    // every exit, but on a livestock page only if the user may edit those lists.
    Navigator(Page)->setEnabled(false);
    const auto enable = qScopeGuard(
        [this, Page] { Navigator(Page)->setEnabled(Livestock(Page) ? FRights.LivestockListsEditable : true); });
    const int options = NotesEditorOptions(Page, FRights);
    const bool readOnly = options & NotesEditor::noViewOnly;
    try {
        // The fields can only be set in an edit or insert state. A row already being edited is
        // left in its state, so its other changes are kept.
        if (!readOnly && q->State() != dsEdit && q->State() != dsInsert)
            q->Edit();
        TStringList lines;
        {
            // The inner block ends the busy cursor before the editor opens.
            Global::BeginBusyCursor();
            const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
            const QString stored = q->FieldByName(QStringLiteral("LinkedDocuments"))->AsString();
            // The stored text may be HTML or plain; plain text set as HTML would lose its line
            // breaks.
            if (Qt::mightBeRichText(stored))
                rich->setHtml(stored);
            else
                rich->setPlainText(stored);
            lines.SetText(q->FieldByName(QStringLiteral("Notes"))->AsString());
        }
        // A read-only editor never writes, even if it is closed with OK.
        if (NotesEditor::ShowNotesEditor(lines, options, rich, QString()) && !readOnly) {
            TField *notes = q->FieldByName(QStringLiteral("Notes"));
            // The memo's text, without the line break the list puts after its last line.
            QString text = lines.Text();
            while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
                text.chop(1);
            // Blank notes are stored as null, not as an empty or whitespace text.
            if (text.trimmed().isEmpty())
                notes->Clear();
            else
                notes->SetAsString(text);
            TField *linked = q->FieldByName(QStringLiteral("LinkedDocuments"));
            // The plain text is tested because toHtml gives a full page of markup even for an
            // empty document, so a test on the HTML would never find it empty.
            if (rich->toPlainText().trimmed().isEmpty())
                linked->Clear();
            else
                linked->SetAsString(rich->toHtml());
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("ListsSetup.ShowNotes()"));
    }
    // Also reached after a cancel or an error, so a row opened for editing above is not left that
    // way. The refill waits until after this post.
    Global::PostIfEditing(q);
    RefillIfPending(Page);
}

// Opens the page's listing in the browse window. A pending edit is posted first, and if that fails
// the window does not open.
void TListsForm::BrowseList(int Page)
{
    if (Livestock(Page) ? !EditionHasLivestock() : false)
        return;
    // Sundries under the Sedrowick setting skip the post, so the page's query is not touched
    // there.
    if (!(Page == pgSundries && FSettings.Sedrowick) && !Global::PostIfEditing(Query(Page)))
        return;
    try {
        TovQuery *browse = nullptr;
        if (Livestock(Page))
            browse = LSBrowse ? LSBrowse->Query(BrowseQueryName(Page)) : nullptr;
        else
            browse = Browse ? Browse->Query(BrowseQueryName(Page)) : nullptr;
        // The options of the browse window: bits 0, 4 and 5.
        BrowseView::BrowseDataset(BrowseCaption(Page), browse, {0, 4, 5});
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("ListsSetup.BrowseList()"));
    }
    // Runs after an error too, to bring the page's state up to date once the browse window has
    // gone.
    PageChanged();
}

void TListsForm::ShowTools(int Page)
{
    // The button's Tag decides whether its menu opens: 1 to 5 do. A page without a tools button
    // counts as 0 and shows nothing.
    const int tag = ToolsButton(Page) ? ToolsButton(Page)->property("Tag").toInt() : 0;
    if (tag < 1 || tag > 5)
        return;
    Global::PopupMenuBelowControl(ToolsMenu(Page), ToolsButton(Page));
}

// Buttons 0 to 3 move to the first, prior, next and last row, 4 posts, and the rest cancel.
void TListsForm::NavigatorClick(int Page, int Button)
{
    TovQuery *q = Query(Page);
    if (!q || !q->Active())
        return;
    // The navigator's buttons take no focus, so no box was left: a number the row may not hold is refused first.
    if (Button != 5) {
        // Only visible boxes are checked, so a value on a hidden page cannot hold up this one.
        QList<QLineEdit *> boxes;
        for (TListsDBEdit *box : findChildren<TListsDBEdit *>())
            if (box->isVisible())
                boxes << box;
        if (!NumberBoxes::CheckBoxes(boxes))
            return;
    }
    try {
        switch (Button) {
        case 0:
            q->First();
            break;
        case 1:
            q->Prior();
            break;
        case 2:
            q->Next();
            break;
        case 3:
            q->Last();
            break;
        case 4:
            Global::PostIfEditing(q);
            break;
        default:
            Global::CancelIfEditing(q);
            break;
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("ListsSetup.NavigatorClick()"));
    }
    // The outline follows the row the navigator went to, and takes the focus.
    SyncOutlineToQuery(Page);
    Outline(Page)->setFocus();
    RefillIfPending(Page);
}

void TListsForm::ShowInventory()
{
    if (FSettings.Sedrowick)
        return;
    const int page = CurrentPage();
    TMultiOutline *outline = Outline(page);
    // Item numbers count from 1 here, so 0 means that nothing was selected.
    const int index = outline->ItemCount() > 0 ? outline->SelectedItem() : 0;
    // Mode 2 tells the inventory that this list was itself opened from there; otherwise the mode
    // is 0.
    ShowInventoryOfConsumables((FOptions & clo_FromInventory) ? 2 : 0);
    // Inventory may have added items.
    for (int p : {int(pgChemicals), int(pgFertilisers), int(pgSundries), int(pgFeed), int(pgVeterinary)})
        if (FPages->isTabVisible(p))
            FillPage(p);
    // Filling rebuilds the outline, so the selection is set again, provided the list is still long
    // enough: with item 4 selected before and 3 items now, the selection stays as the fill left
    // it.
    if (index > 0 && outline->isEnabled() && outline->ItemCount() >= index)
        outline->SetSelectedItem(index);
    PageChanged();
}

void TListsForm::BackdateCosts(int Page)
{
    if (Livestock(Page) && !EditionHasLivestock())
        return;
    // A pending edit is posted before the handler starts. The -1 stands in the crop argument, as
    // these pages deal with items and not crops.
    Global::PostIfEditing(Query(Page));
    ShowBackDater(BackdateKind(Page), -1);
}

// Stores the menu entry's tick as a setting and refills the fertilisers. While the form is hidden
// it does neither, so a tick set then changes nothing.
void TListsForm::ShowOnceOffBlends()
{
    QAction *action = ToolsAction(pgFertilisers, QStringLiteral("Show \"Once Off\" Special Blends"));
    if (!action || !isVisible())
        return;
    // Saved before the refill, which gets only the page number and not the new choice.
    ConfigFiler::SetConfigBoolean(1, QStringLiteral("FertBlendShowOnceOff"), action->isChecked());
    FillPage(pgFertilisers);
    SelectItem(pgFertilisers);
}

void TListsForm::ChemicalDatabaseClick()
{
    QString name, code;
    TovQuery *q = Query(pgChemicals);
    // The product is named only when the chemicals page is in front and has a real item selected.
    // Otherwise the browser opens with an empty name and code.
    if (CurrentPage() == pgChemicals && q->Active() && !q->IsEmpty() && SelectedID(pgChemicals) > 0) {
        name = q->FieldByName(QStringLiteral("Consumable"))->AsString();
        code = q->FieldByName(QStringLiteral("CACode"))->AsString();
    }
    // The result is not used: this command is for looking things up and changes no item in the
    // list.
    ShowKestrabaseDlg(0, QStringLiteral("Chemical Database"), fmChemicals::CompanyCodes(), fmChemicals::IndustryTypes(),
                      GetKestrabaseChemicalTypesForConsumableTypes(QString()), 0, name, QString(), code);
    CompanySettings::UpdateKestrabaseCompanyCode();
}

// Opens the chemical database at the selected chemical and its current active. A pending active is
// posted first; if it is refused, the database is not opened.
void TListsForm::ViewActiveClick()
{
    if (!PostActives())
        return;
    QString name, code, active;
    TovQuery *q = Query(pgChemicals);
    if (q->Active() && !q->IsEmpty() && SelectedID(pgChemicals) > 0) {
        name = q->FieldByName(QStringLiteral("Consumable"))->AsString();
        code = q->FieldByName(QStringLiteral("CACode"))->AsString();
        // The field holds the active's ID, so its display text is passed, not the number. An empty
        // grid or a row without an active leaves the text empty.
        if (FActives->Active() && !FActives->IsEmpty() && !FActives->FieldByName(QStringLiteral("ActiveID"))->IsNull())
            active = FActives->FieldByName(QStringLiteral("ActiveID"))->DisplayText();
    }
    ShowKestrabaseDlg(0, QStringLiteral("Chemical Database"), fmChemicals::CompanyCodes(), fmChemicals::IndustryTypes(),
                      GetKestrabaseChemicalTypesForConsumableTypes(QString()), 0, name, active, code);
    CompanySettings::UpdateKestrabaseCompanyCode();
}

void TListsForm::UpdateActivesClick()
{
    TovQuery *q = Query(pgChemicals);
    const int id = SelectedID(pgChemicals);
    // PostActives stands last so that the pending row is only posted when there is a chemical to
    // update.
    if (id <= 0 || !q->Active() || q->IsEmpty() || !PostActives())
        return;
    // On another page the name stays empty, and UpdateActives then returns before opening the
    // database.
    const QString name =
        CurrentPage() == pgChemicals ? q->FieldByName(QStringLiteral("Consumable"))->AsString() : QString();
    const QString code =
        CurrentPage() == pgChemicals ? q->FieldByName(QStringLiteral("CACode"))->AsString() : QString();
    const QString letter = q->FieldByName(QStringLiteral("ChemType"))->AsString();
    // The name, code and type are read before this point. The actives are closed because
    // UpdateActives writes the rows through a separate form, and this dataset shows them only
    // after it is reopened.
    ActivesGrid()->setEnabled(false);
    dbUtil::SafeCloseDataset(FActives.get());
    // Whatever happens, the actives come back.
    const auto reopen = qScopeGuard([this] { ReopenActives(); });
    try {
        UpdateActives(id, name, letter, code);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("ListsSetup.UpdateActivesClick()"));
    }
}

void TListsForm::WHPPerCropClick()
{
    TovQuery *q = Query(pgChemicals);
    if (!q->Active() || q->IsEmpty() || SelectedID(pgChemicals) <= 0)
        return;
    // Passes the item's own ChemWithHold value along with its ID and name. Nothing is read back
    // here.
    PickWHPperCrop::ShowWHPPerCrop(q->FieldByName(QStringLiteral("ConID"))->AsInteger(),
                                   q->FieldByName(QStringLiteral("Consumable"))->AsString(),
                                   q->FieldByName(QStringLiteral("ChemWithHold"))->AsFloat());
}

void TListsForm::PickNutrientsClick()
{
    TovQuery *q = Query(pgFertilisers);
    // A pending nutrient is posted before the pick list works on the same dataset; if the post
    // fails, the list does not open.
    if (!q->Active() || q->IsEmpty() || SelectedID(pgFertilisers) <= 0 || !Global::PostIfEditing(FNutrients.get()))
        return;
    // Cuts the grid off from the dataset while rows are added and removed. The guard restores it
    // in a fixed order: names first, so that new nutrients can be shown, then the rows, then the
    // link to the grid, and last the move to the first row.
    FNutrientsSource->SetEnabled(false);
    const auto enable = qScopeGuard([this] {
        // The pick list may have added a nutrient to the master list.
        ReadNutrientNames();
        ReopenNutrients();
        FNutrientsSource->SetEnabled(true);
        if (FNutrients->Active())
            FNutrients->First();
    });
    try {
        PickItems::PickNutrients(FNutrients.get(), q->FieldByName(QStringLiteral("ConID"))->AsInteger(),
                                 QStringLiteral("FertNutrList"));
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("ListsSetup.PickNutrientsClick()"));
    }
}

// The tick is stored in the Type field as 9, and its absence as 1. The row is only put into edit;
// posting is left to a later step.
void TListsForm::LiquidClicked(bool Checked)
{
    TovQuery *q = Query(pgFertilisers);
    if (!q->Active() || q->IsEmpty())
        return;
    try {
        if (q->State() != dsEdit && q->State() != dsInsert)
            q->Edit();
        q->FieldByName(QStringLiteral("Type"))->SetAsInteger(Checked ? 9 : 1);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("ListsSetup.LiquidClicked()"));
    }
}

// Settles the pending active. True means nothing is pending any more, false that the row was
// refused and cancelled. In both cases no half-finished row remains, so callers may go on to close
// or move the dataset.
bool TListsForm::PostActives()
{
    if (!FActives || !FActives->Active() || (FActives->State() != dsEdit && FActives->State() != dsInsert))
        return true;
    // The checks run before the post, so a refused row is cancelled here and never half-posted.
    try {
        FActives->Post();
        // An abort is a silent refusal: the row is cancelled here without another message.
        return true;
    } catch (const EAbort &) {
        Global::CancelIfEditing(FActives.get());
        return false;
    } catch (...) {
        // The error is shown before the cancel, while the dataset still holds the row it concerns.
        Errors::ShowErrorTrapDataSet(std::current_exception(), FActives.get(),
                                     QStringLiteral("ListsSetup.PostActives()"));
        Global::CancelIfEditing(FActives.get());
        return false;
    }
}

// Tag 0 adds a row, any other tag deletes the current one. The pending row is settled first, and a
// refused row stops the command so that the user can start again.
void TListsForm::ActivesButtonClick(int Tag)
{
    if (!FActives || !FActives->Active() || !PostActives())
        return;
    try {
        if (Tag == 0)
            FActives->Append();
        else if (!FActives->IsEmpty())
            FActives->Delete();
    } catch (...) {
        Errors::ShowErrorTrapDataSet(std::current_exception(), FActives.get(),
                                     QStringLiteral("ListsSetup.ActivesButtonClick()"));
    }
    // Also runs after an error, because the number of rows and the state of the dataset may have
    // changed.
    ApplyActivesState();
}

// Watches only the actives grid, for Ctrl+Delete and for the loss of focus; everything else passes
// straight to the dialog.
bool TListsForm::eventFilter(QObject *Watched, QEvent *Event)
{
    TDBGrid *grid = ActivesGrid();
    if (Watched == grid && grid) {
        if (Event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(Event);
            if (key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier)) {
                if (FActives->Active() && !FActives->IsEmpty())
                    ActivesButtonClick(1);
                // The key is swallowed even when there is no row to delete, so the grid never
                // handles it a second time.
                return true;
            }
        } else if (Event->type() == QEvent::FocusOut) {
            // Leaving the grid (not for its own cell editor) posts the pending active.
            QWidget *to = QApplication::focusWidget();
            // No focus widget at all, as when another program comes to the front, counts as
            // leaving. The event itself still goes on to the base class.
            if (!to || !grid->isAncestorOf(to))
                PostActives();
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

} // namespace ListsSetup
