#pragma once
// Commands of the consumables list's pages that stand on their own: refreshing a chemical's active ingredients
// from the chemical database, the rules of the actives grid, the notes options, browse captions and back-dating
// kinds per page, and the doors to the inventory and back-dating screens.

#include "vek/lists/forms/fmListsSetup.h"

#include <QString>

#include <functional>

class TDataSet;

namespace ListsSetup {

// "Update Actives": the chemical database window is opened on the chemical's product (to select its properties);
// when a product was picked and it has constituents that the master actives know, they replace the chemical's
// ConsumablesActiveIngredients rows. Nothing for a ConID of 0 or less or an empty name. True when replaced.
bool UpdateActives(int ConID, const QString &Name, const QString &ChemType, const QString &CACode);

// The option byte of the notes editor for the page's notes.
int NotesEditorOptions(int Page, const TListsRights &Rights);
// "Chemicals Listing", ..., "Livestock Veterinary Treatment Item Listing".
QString BrowseCaption(int Page);
// The query of the browse modules that the page's browse shows.
QString BrowseQueryName(int Page);
// The list kind the back-dating dialog takes for the page (-1 for a page without one).
int BackdateKind(int Page);

// The denominator unit of a new active row: the base unit of the type of the chemical's purchase unit, a
// kilogram for a mass unit in a metric system; 0 (empty) for an unknown type or no base unit.
int ActiveDenominatorUnit(int PurchaseUnitID, bool Metric);
// The check before an active row is posted. Ok, cancelled without a word (no chemical or no active), or refused
// because another row of the chemical holds the active.
enum TActiveRowCheck { arOk, arCancelSilently, arRepeated };
TActiveRowCheck CheckActiveRow(TDataSet *Actives);
// The text of the refusal of a repeated active.
QString RepeatedActiveText(const QString &Active);

// The back-dating dialog of data entry (list kind, crop ID). Until one is installed the back-dating commands stay
// hidden.
using TBackDater = std::function<void(int Kind, int CropID)>;
void SetBackDater(TBackDater BackDater);
bool BackDaterAvailable();
void ShowBackDater(int Kind, int CropID);
// The inventory of consumables by its screen's name (mode 0, or 2 from a list opened by the inventory). Without
// the screen the command reports through the error trap that it is not available.
void ShowInventoryOfConsumables(unsigned char Mode);

} // namespace ListsSetup
