// The master-list fillers: each builds the SQL of one list and hands it to FillObjectFromSQLEx, or fills the
// control itself where the items need more than a text and an ID.
#include "lib/ovglob/MultiOutline.h"
#include "platform/dbcontrols/Grids.h"
#include "vek/db/Context.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/db/widgets/ListMappedCombo.h"
#include "vek/db/Units.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/records/AreaInfo.h"
#include "vek/base/Errors.h"

#include <QComboBox>
#include <QListWidget>
#include <QStandardItemModel>

using dbUtil::InsertSQLWhere;

namespace {

// Turns ID arguments and option bits into SELECT statements for pick lists of crops, consumables,
// farms, operations, labour, packages and the like, then loads the rows into a control. The text
// and ID columns named to FillObjectFromSQLEx have to match columns of the statement. Option bits
// are numbered per filler: 2 asks for mapped items in FillPestStages but drops filtered farms in
// FillFarms. Where rows are read here through FetchSQL, ClearSQL follows on both the normal and
// the failing path. Fillers whose work runs inside Trapped show an error and then return normally,
// while the others let it reach their caller.
QString Num(int n)
{
    return QString::number(n);
}

// Each letter quoted and joined for an IN list.
QString QuotedLetters(const QString &letters)
{
    // An empty argument gives an empty result, and IN () is not valid SQL, so callers test for an
    // empty string first. "FI" gives two quoted entries, F and I, with a comma between them.
    QStringList quoted;
    for (const QChar c : letters)
        quoted << dbUtil::Quote(QString(c));
    return quoted.join(QLatin1Char(','));
}

// Runs the work and reports whatever it throws under the routine's name. The exception stops here,
// so the caller carries on as if the fill had succeeded and may be left with a partly filled
// control.
template <typename F> void Trapped(const QString &routine, F &&work)
{
    try {
        work();
    } catch (...) {
        // std::current_exception() only yields the exception while the handler is running, so it
        // has to be taken inside this block.
        Errors::ShowErrorTrap(std::current_exception(), routine);
    }
}

// Moves the item with ID 0 to the top of a combo, list box or outline.
void MoveOperationZeroToTop(QObject *control)
{
    // A negative index means the list holds no item with ID 0, for example because a filter left
    // it out; the order then stays as it was filled.
    const int index = Global::FindID(control, 0);
    if (index < 0)
        return;
    if (auto *outline = dynamic_cast<TMultiOutline *>(control)) {
        // Position 1 is already the top place in an outline, so only an item further down is
        // moved.
        if (index > 1)
            outline->Move(1, index, oaInsert);
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        // Items keep their place only in an unsorted combo; the row moves with all its data.
        if (auto *model = qobject_cast<QStandardItemModel *>(combo->model()))
            model->insertRow(0, model->takeRow(index));
    } else if (auto *list = qobject_cast<QListWidget *>(control)) {
        // A sorting list widget would put the inserted item straight back in its alphabetical
        // place, so sorting goes off first and stays off afterwards.
        list->setSortingEnabled(false);
        list->insertItem(0, list->takeItem(index));
    }
}

} // namespace

namespace dBLists {

void FillRainGauges(TListTarget Control)
{
    FillObjectFromSQLEx(Control, QStringLiteral("SELECT Gauge, GaugeID FROM RainGauges ORDER BY Gauge"),
                        QStringLiteral("Gauge"), QStringLiteral("GaugeID"), foMapped);
}

void FillSoilList(TListTarget Control)
{
    FillObjectFromSQLEx(Control, QStringLiteral("SELECT Soil, SoilID FROM SoilList ORDER BY Soil"),
                        QStringLiteral("Soil"), QStringLiteral("SoilID"), foMapped);
}

// Bit 1 of Options leaves out crop -999, the ID that FillHarvestClasses and FillGrowthStages
// substitute for the caller's crop when viticulture is on.
void FillCropNames(TListTarget Control, int Options)
{
    QString sql = QStringLiteral("SELECT Cropname, CropID FROM CropNames ");
    if (Options & 1)
        sql += QStringLiteral(" WHERE CropID <> ") + Num(-999);
    sql += QStringLiteral(" ORDER BY CropName");
    FillObjectFromSQLEx(Control, sql, QStringLiteral("CropName"), QStringLiteral("CropID"), foMapped);
}

// A CropID of 0 means no crop filter, so the varieties of all crops are listed. Bit 1 of Options
// keeps current varieties only; that condition goes through InsertSQLWhere because the statement
// may or may not have a WHERE by then.
void FillCropVarieties(TListTarget Control, int CropID, int Options)
{
    QString sql = QStringLiteral("SELECT Variety, VarietyID FROM CropVarieties");
    if (CropID != 0)
        sql += QStringLiteral(" WHERE (CropID = ") + Num(CropID) + QStringLiteral(")");
    if (Options & 1)
        InsertSQLWhere(sql, QStringLiteral("IsCurrent <> 0"));
    FillObjectFromSQLEx(Control, sql, QStringLiteral("Variety"), QStringLiteral("VarietyID"), foMapped);
}

void FillHarvestClasses(TListTarget Control, int CropID, int Options)
{
    // With viticulture on, the caller's crop is ignored and the classes stored under crop -999 are
    // listed.
    if (Version::Flags().UseViticulture)
        CropID = -999;
    QString sql = QStringLiteral("SELECT Class, CropID FROM HarvestClasses WHERE (CropID =") + Num(CropID) +
                  QStringLiteral(")");
    if (Options & 1)
        sql += QStringLiteral(" AND (IsCurrent <> 0)");
    sql += QStringLiteral(" ORDER BY Class");
    FillObjectFromSQLEx(Control, sql, QStringLiteral("Class"), QStringLiteral("CropID"), foMapped);
}

// Lists the stages linked to one crop, or the whole master table for CropID -1. Viticulture
// replaces the crop before that test, so the master branch is reached only without it. For
// example, crop 12 with viticulture on becomes -999, takes the join, gets the extra column and
// keeps only stages whose MeradoGrowthStageID is above 0.
void FillGrowthStages(TListTarget Control, int CropID)
{
    const bool viticulture = Version::Flags().UseViticulture;
    if (viticulture)
        CropID = -999;
    QString sql;
    if (CropID == -1)
        sql = QStringLiteral("SELECT DISTINCTROW GrowthID, Stage %MeradoGrowStageID% FROM GrowthStagesMaster ");
    else
        sql = QStringLiteral("SELECT GrowthStagesMaster.GrowthID, GrowthStagesMaster.Stage %MeradoGrowStageID% FROM "
                             "GrowthStages INNER JOIN GrowthStagesMaster ON GrowthStages.GrowthID = "
                             "GrowthStagesMaster.GrowthID WHERE CropID = ") +
              Num(CropID);
    // The marker in the select list must be gone before the statement runs. Its replacement brings
    // its own leading comma, so the column list stays valid whether the extra column is added or
    // the marker simply vanishes.
    sql.replace(QStringLiteral("%MeradoGrowStageID%"),
                viticulture ? QStringLiteral(", GrowthStagesMaster.MeradoGrowthStageID") : QString());
    dbUtil::SetSQLTextSortOrder(sql, QStringLiteral("Stage"), QStringLiteral("A"));
    if (viticulture) {
        InsertSQLWhere(sql, QStringLiteral("MeradoGrowthStageID > 0"));
        dbUtil::SetSQLTextSortOrder(sql, QStringLiteral("MeradoGrowthStageID"), QStringLiteral("A"));
    }
    FillObjectFromSQLEx(Control, sql, QStringLiteral("Stage"), QStringLiteral("GrowthID"), foMapped);
}

// Bit 1 of Options keeps current stages only, and bit 2 asks for mapped items; without bit 2 no
// fill flags are passed.
void FillPestStages(TListTarget Control, int Options)
{
    QString sql = QStringLiteral("SELECT PestStage, PestStageID FROM PestStages");
    if (Options & 1)
        sql += QStringLiteral(" WHERE (IsCurrent <> 0)");
    FillObjectFromSQLEx(Control, sql, QStringLiteral("PestStage"), QStringLiteral("PestStageID"),
                        (Options & 2) ? foMapped : 0);
}

void FillFertilisers(TListTarget Control, int Options)
{
    Trapped(QStringLiteral("Lists.FillFertilisers()"), [&] {
        // The two types stand in brackets of their own because AND binds tighter than OR: without
        // them the in-use condition added below would apply to type 9 only.
        QString sql = QStringLiteral("SELECT Consumable, ConID, ACCode FROM Consumables WHERE ((Type = %1) OR "
                                     "(Type = %2))")
                          .arg(1)
                          .arg(9);
        if (Options & 1)
            sql += QStringLiteral(" AND (CurrentlyInUse <> 0)");
        sql += QStringLiteral(" ORDER BY Consumable");
        FillObjectFromSQLEx(Control, sql, QStringLiteral("Consumable"), QStringLiteral("ConID"), foMapped);
    });
}

void FillSundries(TListTarget Control, int Options)
{
    Trapped(QStringLiteral("Lists.FillSundries()"), [&] {
        QString sql = QStringLiteral("SELECT Consumable, ConID FROM Consumables WHERE (Type = ") + Num(4) +
                      QStringLiteral(")");
        if (Options & 1)
            sql += QStringLiteral(" AND (CurrentlyInUse <> 0)");
        sql += QStringLiteral(" ORDER BY Consumable");
        FillObjectFromSQLEx(Control, sql, QStringLiteral("Consumable"), QStringLiteral("ConID"), foMapped);
    });
}

// Lists consumables of type 2, narrowed by two strings of type letters, one to include and one to
// exclude. An empty string adds no condition, and when both are given a row has to pass both. Bit
// 1 of Options keeps those in use, bit 2 adds foTrailingSpace to the fill flags.
void FillChemicalsByChemType(TListTarget Control, const QString &ChemTypes, int Options,
                             const QString &ExcludeChemTypes)
{
    Trapped(QStringLiteral("Lists.FillChemicalsByChemType()"), [&] {
        QString sql = QStringLiteral("SELECT Consumable, ConID FROM Consumables WHERE (Type = ") + Num(2) +
                      QStringLiteral(")");
        if (Options & 1)
            sql += QStringLiteral(" AND (CurrentlyInUse <> 0)");
        if (!ChemTypes.isEmpty())
            sql += QStringLiteral(" AND (ChemType IN (") + QuotedLetters(ChemTypes) + QStringLiteral("))");
        if (!ExcludeChemTypes.isEmpty())
            sql += QStringLiteral(" AND (ChemType NOT IN (") + QuotedLetters(ExcludeChemTypes) + QStringLiteral("))");
        sql += QStringLiteral(" ORDER BY Consumable");
        FillObjectFromSQLEx(Control, sql, QStringLiteral("Consumable"), QStringLiteral("ConID"),
                            (Options & 2) ? foMapped | foTrailingSpace : foMapped);
    });
}

// The inner join leaves out pests without a row in TargetsList, and ItemType = 1 narrows the rest.
// PestID equals ItemID through the join, so the item's ID serves for either table.
void FillCropPests(QListWidget *Control, int CropID)
{
    FillObjectFromSQLEx(Control,
                        QStringLiteral("SELECT PestList.*, TargetsList.ItemID, TargetsList.ItemName, "
                                       "TargetsList.CACode, TargetsList.ShortName FROM PestList INNER JOIN "
                                       "TargetsList ON PestList.PestID = TargetsList.ItemID WHERE "
                                       "(TargetsList.ItemType = 1) AND (PestList.CropID = ") +
                            Num(CropID) + QStringLiteral(") ORDER BY TargetsList.ItemName"),
                        QStringLiteral("ItemName"), QStringLiteral("PestID"), foMapped);
}

// The letter decides the source: H takes all targets of type 2 and ignores CropID; the other
// letters take types up to 1 for CropID -1, or else the pests recorded for that crop.
void FillTargetsList(TListTarget Control, const QString &ChemType, int CropID)
{
    const QString letter = ChemType.toUpper();
    // The length is tested as well because contains() looks for a substring and would accept "FI"
    // or an empty string. This check stands outside Trapped, so a bad type reaches the caller as
    // an exception, while a database error below is only shown.
    if (letter.size() != 1 || !QStringLiteral("FIHTG").contains(letter))
        throw Exception(QStringLiteral(
            "Targets are only applicable to Fungicides, Insecticides, Herbicides, Attractants and Organics"));
    Trapped(QStringLiteral("Lists.FillTargetsList()"), [&] {
        QString sql;
        if (letter == QLatin1String("H"))
            sql = QStringLiteral("SELECT ItemID,ItemName FROM TargetsList WHERE ItemType = 2");
        else if (CropID == -1)
            sql = QStringLiteral("SELECT ItemID,ItemName FROM TargetsList WHERE ItemType <= 1");
        else
            sql = QStringLiteral("SELECT TargetsList.ItemID,TargetsList.ItemName FROM PestList INNER JOIN "
                                 "TargetsList ON PestList.PestID=TargetsList.ItemID WHERE PestList.CropID = ") +
                  Num(CropID);
        FillObjectFromSQLEx(Control, sql, QStringLiteral("ItemName"), QStringLiteral("ItemID"), foMapped);
    });
}

// Lists the same type 2 targets that FillTargetsList gives for H, but accepts only a list widget
// or a TwwDBComboBox. Anything else, a plain QComboBox or null included, ends in EBadParam, which
// Trapped shows instead of passing on.
void FillPastList(QObject *Control)
{
    Trapped(QStringLiteral("Lists.FillPastList()"), [&] {
        TovQuery *q = dbUtil::FetchSQL(
            QStringLiteral("SELECT ItemName, ItemID FROM TargetsList WHERE ItemType = 2 ORDER BY ItemName"));
        try {
            if (auto *list = qobject_cast<QListWidget *>(Control)) {
                list->clear();
                for (q->First(); q->Active() && !q->Eof(); q->Next())
                    Global::SetItemObject(new QListWidgetItem(q->FieldByName(QStringLiteral("ItemName"))->AsString(),
                                                              list),
                                          Global::IDSlot(q->FieldByName(QStringLiteral("ItemID"))->AsInteger()));
            } else if (auto *combo = qobject_cast<TwwDBComboBox *>(Control)) {
                Global::ClearList(combo, false, false);
                // Map mode is set before the items go in, since each one is a display text and an
                // ID separated by a tab; ApplyList follows once all are added.
                combo->SetMapList(true);
                for (q->First(); q->Active() && !q->Eof(); q->Next())
                    combo->AddItem(q->FieldByName(QStringLiteral("ItemName"))->AsString() + QLatin1Char('\t') +
                                   q->FieldByName(QStringLiteral("ItemID"))->AsString());
                combo->ApplyList();
            } else {
                throw EBadParam(QString());
            }
        } catch (...) {
            // The query is released before the error travels on to Trapped, so that a failed fill
            // does not leave it open.
            dbUtil::ClearSQL();
            throw;
        }
        dbUtil::ClearSQL();
    });
}

void FillLivestockTypes(QComboBox *Combo)
{
    FillObjectFromSQLEx(Combo, QStringLiteral("SELECT TypeID, TypeName FROM LivestockTypes"),
                        QStringLiteral("TypeName"), QStringLiteral("TypeID"), foMapped);
}

// Lists the farms of the current client, with farm -20 sorted last. In Options, 1 asks for mapped
// items, 2 drops the farms named in FarmFilter, 4 keeps farm -10, and 8 swaps the plain client
// condition for the one AreaInfo builds. Without bit 8, farm -20 is left out altogether.
void FillFarms(TListTarget Control, int Options)
{
    QString sql = QStringLiteral("SELECT IIF(Farms.FarmID = -20, 99, 1) AS ItemOrder, Farm, FarmID FROM Farms");
    if (Options & 2)
        sql += QStringLiteral(" WHERE (FarmID NOT IN (SELECT ExcludedFarmID FROM FarmFilter))");
    if (Options & 8)
        InsertSQLWhere(sql, AreaInfo::BuildClientOrOverheadsWhere(0, QStringLiteral("Farms")));
    else
        InsertSQLWhere(sql, QStringLiteral("(Farms.ClientID = ") + Num(AppContext::CurrentClientID) +
                                QStringLiteral(") AND (Farms.FarmID <> -20)"));
    if (!(Options & 4))
        InsertSQLWhere(sql, QStringLiteral("Farms.FarmID <> -10"));
    // Farm -20 gets sort value 99 and the others 1, so it follows them whatever its name; the name
    // decides among the rest.
    sql += QStringLiteral(" ORDER BY IIF(Farms.FarmID = -20, 99, 1), Farm");
    FillObjectFromSQLEx(Control, sql, QStringLiteral("Farm"), QStringLiteral("FarmID"), (Options & 1) ? foMapped : 0);
}

void FillPastureBudgets(QComboBox *Combo)
{
    FillObjectFromSQLEx(Combo, QStringLiteral("SELECT BudgetID, BudgetName FROM PB_Budgets ORDER BY BudgetName"),
                        QStringLiteral("BudgetName"), QStringLiteral("BudgetID"), foMapped);
}

void FillTypeValues(TListTarget Control, const QString &TypeName)
{
    FillObjectFromSQLEx(Control,
                        QStringLiteral("SELECT TypeID, DisplayValue FROM OV_Type WHERE Name = ") +
                            dbUtil::QuoteSQLString(TypeName) + QStringLiteral(" ORDER BY DisplayValue"),
                        QStringLiteral("DisplayValue"), QStringLiteral("TypeID"), foMapped);
}

void FillOtherCostItems(TwwDBComboBox *Combo, int Options)
{
    FillObjectFromSQLEx(Combo,
                        QStringLiteral("SELECT OtherCostName, OtherCostID FROM OtherCostItems ORDER BY OtherCostName"),
                        QStringLiteral("OtherCostName"), QStringLiteral("OtherCostID"), (Options & 1) ? foMapped : 0);
}

void FillSprayNozzles(TwwDBComboBox *Combo, int Options)
{
    QString sql = QStringLiteral("SELECT SprayNozzles.Nozzle, SprayNozzles.NozzleID FROM SprayNozzles ORDER BY Nozzle");
    if (Options & 1)
        InsertSQLWhere(sql, QStringLiteral("SprayNozzles.IsCurrent <> 0"));
    // The caller's option bits and the fill flags are separate sets, so they are translated one by
    // one. Options 10, for example, is 2 + 8 and gives foMapped with foTrailingSpace, without the
    // current-only filter.
    int fill = 0;
    if (Options & 2)
        fill |= foMapped;
    if (Options & 8)
        fill |= foTrailingSpace;
    FillObjectFromSQLEx(Combo, sql, QStringLiteral("Nozzle"), QStringLiteral("NozzleID"), fill);
}

// The unnamed second argument has no effect: the whole pump list is shown whatever is passed.
void FillPumps(TListTarget Control, int)
{
    FillObjectFromSQLEx(Control, QStringLiteral("SELECT Pump, PumpID FROM PumpList ORDER BY Pump"),
                        QStringLiteral("Pump"), QStringLiteral("PumpID"), foMapped);
}

// Lists valves that have a pump and at least one ValvePdks row with emitters. DISTINCT is needed
// because a valve with several such rows would otherwise appear once for each. The join uses
// client and valve ID together, so equal valve IDs of two clients are not mixed up. A ClientID of
// 0 or less lists the valves of all clients.
void FillIrrigationValves(TListTarget Control, int ClientID)
{
    QString sql = QStringLiteral(
        "SELECT DISTINCT Valves.ClientID, Valves.Valve, Valves.ValveID FROM ValvePdks INNER JOIN Valves ON "
        "(ValvePdks.ClientID = Valves.ClientID) AND (ValvePdks.ValveID = Valves.ValveID) WHERE "
        "(Valves.PumpID IS NOT NULL) AND (Valves.PumpID > 0) AND (ValvePdks.Emmiters IS NOT NULL) AND "
        "(ValvePdks.Emmiters > 0) ORDER BY Valves.Valve");
    if (ClientID > 0)
        InsertSQLWhere(sql, QStringLiteral("Valves.ClientID = ") + Num(ClientID));
    FillObjectFromSQLEx(Control, sql, QStringLiteral("Valve"), QStringLiteral("ValveID"), foMapped);
}

// DisplayField and IDField are put into the statement as they are, so they have to be column names
// of HarDsLst. A ClientID below 1 stands for the current client. Kinds is a bit mask: 2 off-farm
// stores, 4 on-farm stores, 8 off-farm places that are not stores; bit 1, or none of these bits,
// lists all kinds.
void FillHarvestDestinationsEx(TListTarget Control, int ClientID, const QString &DisplayField,
                               const QString &IDField, int Kinds)
{
    if (ClientID < 1)
        ClientID = AppContext::CurrentClientID;
    QStringList kinds;
    if (!(Kinds & 1)) {
        if (Kinds & 2)
            kinds << QStringLiteral(" ((OnFarm = 0) AND (InventoryStore <> 0)) ");
        if (Kinds & 4)
            kinds << QStringLiteral(" ((OnFarm <> 0) AND (InventoryStore <> 0)) ");
        if (Kinds & 8)
            kinds << QStringLiteral(" ((OnFarm = 0) AND (InventoryStore = 0)) ");
    }
    QString where;
    // The chosen kinds are joined with OR inside one bracket, so the client condition applies to
    // each of them. Kinds 6 gives (off-farm store OR on-farm store) AND (ClientID = n); without
    // the outer bracket, the first kind would come from all clients.
    if (!kinds.isEmpty())
        where = QStringLiteral("(") + kinds.join(QStringLiteral(" OR ")) + QStringLiteral(") AND ");
    where += QStringLiteral("(ClientID = ") + Num(ClientID) + QStringLiteral(")");
    const QString sql = QStringLiteral("SELECT %1, %2 FROM HarDsLst WHERE %3 ORDER BY %1").arg(DisplayField, IDField, where);
    FillObjectFromSQLEx(Control, sql, DisplayField, IDField, foMapped);
}

void FillHarvestDestinations(TListTarget Control, int ClientID, int Kind)
{
    // Translates the caller's Kind into the bit mask: 64 becomes 4 (on-farm stores), 32 becomes 6
    // (both sorts of store), and any other value becomes 2 (off-farm stores).
    const int kinds = Kind == 64 ? 4 : Kind == 32 ? 2 | 4 : 2;
    FillHarvestDestinationsEx(Control, ClientID, QStringLiteral("Destination"), QStringLiteral("HarvDestID"), kinds);
}

// Lists the operations not marked as manual, where a null IsManual counts as not manual. MachOpID
// -1 means no restriction; another value keeps the operation with that ID and those that have it
// as their InternalMachOpID.
void FillMachOps(TListTarget Control, int Options, int MachOpID)
{
    QString sql = QStringLiteral("SELECT Description AS DescriptionDisplay, MachOps.MachOpID FROM MachOps ");
    InsertSQLWhere(sql, QStringLiteral("(IsManual IS NULL) OR (IsManual = 0)"));
    if (Options & 1)
        InsertSQLWhere(sql, QStringLiteral("IsCurrent <> 0"));
    if (MachOpID != -1)
        InsertSQLWhere(sql, QStringLiteral("(MachOps.MachOpID = %1) OR (MachOps.InternalMachOpID = %1)").arg(MachOpID));
    sql += QStringLiteral(" ORDER BY Description ");
    // Languages other than English add foMachOpNames to the fill flags.
    const int fill = Global::IsLanguage(QStringLiteral("EN")) ? foMapped : foMapped | foMachOpNames;
    FillObjectFromSQLEx(Control, sql, QStringLiteral("DescriptionDisplay"), QStringLiteral("MachOpID"), fill);
    // The move has to follow the fill, because the query orders by description alone: IDs 5, 0, 8
    // become 0, 5, 8. A target without a control is skipped.
    if (Control.Control)
        MoveOperationZeroToTop(Control.Control);
}

void FillManualMachOps(TwwDBComboBox *Combo, int Options)
{
    QString sql = QStringLiteral("SELECT Description, MachOps.MachOpID FROM MachOps ");
    // Operation 0 is let in by its ID even if it is not marked manual, so that it can be moved to
    // the top below. With bit 1 of Options it must still be current to appear.
    InsertSQLWhere(sql, QStringLiteral("(IsManual <> 0) OR (MachOps.MachOpID = 0)"));
    if (Options & 1)
        InsertSQLWhere(sql, QStringLiteral("IsCurrent <> 0"));
    sql += QStringLiteral(" ORDER BY Description ");
    const int fill = Global::IsLanguage(QStringLiteral("EN")) ? foMapped : foMapped | foMachOpNames;
    FillObjectFromSQLEx(Combo, sql, QStringLiteral("Description"), QStringLiteral("MachOpID"), fill);
    MoveOperationZeroToTop(Combo);
}

// Takes the same operations as FillManualMachOps, but operation 0 stays in its alphabetical place
// here.
void FillManualMachOpsList(QListWidget *List, bool CurrentOnly)
{
    QString sql = QStringLiteral("SELECT Description, MachOpID FROM MachOps WHERE ((IsManual <> 0) OR (MachOpID = 0))");
    if (CurrentOnly)
        sql += QStringLiteral(" AND (IsCurrent <> 0)");
    sql += QStringLiteral(" ORDER BY Description");
    FillObjectFromSQLEx(List, sql, QStringLiteral("Description"), QStringLiteral("MachOpID"), foMapped);
}

void FillManualTaskCategories(QListWidget *List)
{
    FillManualMachOpsList(List, false);
}

void FillMachineryTypes(TwwDBComboBox *Combo)
{
    FillObjectFromSQLEx(Combo, QStringLiteral("SELECT [Name], MachineryTypeID FROM MachineryTypes ORDER BY Name"),
                        QStringLiteral("Name"), QStringLiteral("MachineryTypeID"), foMapped);
}

// Lists work methods that are not manual, a null Manual counting as not manual. In Options, 1
// keeps current methods, 2 keeps those with a sprayer type and makes MachOpID irrelevant, 4 adds a
// trailing space to the texts. Otherwise MachOpID 0 keeps methods of operation 0, a positive one
// is widened as shown below, and a negative one sets no restriction.
void FillWorkListMethods(TListTarget Control, int Options, int MachOpID, const QString &CostTypes)
{
    QString sql = QStringLiteral("SELECT MethodID, Method, IsCurrent FROM WorkList ") +
                  QStringLiteral(" WHERE ((Manual = 0) OR (Manual IS NULL)) ");
    if (Options & 1)
        sql += QStringLiteral(" AND (IsCurrent <> 0)");
    if (Options & 2) {
        sql += QStringLiteral(" AND (SprayerTypeID IS NOT NULL)");
    } else if (MachOpID == 0) {
        sql += QStringLiteral(" AND (MachOpID = 0)");
    } else if (MachOpID > 0) {
        // Methods of operation 0 are offered with any specific operation. For MachOpID 7 the list
        // starts as "7, 0", and becomes "7, 0, 9" if the company flag is set and operation 7 has
        // InternalMachOpID 9. The lookup runs only with the flag set, and its default of -1 keeps
        // an operation without a value from matching.
        QString ops = Num(MachOpID) + QStringLiteral(", 0");
        if (ListFillServices::CompanyFlag("marrick") &&
            dbUtil::GetSQLIntegerDef(QStringLiteral("SELECT InternalMachOpID FROM MachOps WHERE MachOpID = ") +
                                         Num(MachOpID),
                                     -1) == 9)
            ops += QStringLiteral(", 9");
        // The subquery also brings in methods of operations that have the requested one as their
        // InternalMachOpID.
        sql += QStringLiteral(" AND ((MachOpID IN (%1)) OR (MachOpID IN (SELECT MachOpID FROM MachOps WHERE "
                              "InternalMachOpID = %2)))")
                   .arg(ops)
                   .arg(MachOpID);
    }
    // CostTypes goes into each IN list unchanged, so the caller has to pass a finished,
    // comma-separated list with any quotes already in place. A method must match in all four cost
    // columns.
    if (!CostTypes.isEmpty())
        sql += QStringLiteral(" AND ( (ContractCostType IN (%1)) AND (LabourCostType IN (%1)) AND (WorkCostType IN "
                              "(%1)) AND (FuelCostType IN (%1)) ) ")
                   .arg(CostTypes);
    sql += QStringLiteral(" ORDER BY Method");
    // An outline is filled here because its items carry a TWorkListItem with the current flag, not
    // just an ID. Other targets, a null control included, go on to the general filler at the end.
    if (auto *outline = dynamic_cast<TMultiOutline *>(Control.Control)) {
        outline->Clear();
        TovQuery *q = dbUtil::FetchSQL(sql);
        try {
            for (q->First(); q->Active() && !q->Eof(); q->Next()) {
                QString text = q->FieldByName(QStringLiteral("Method"))->AsString();
                // The no-break space goes into the displayed text only; the TWorkListItem keeps
                // the method's name as stored, so compare names through the object.
                if (Options & 4)
                    text += QChar(0xA0);
                outline->AddObject(0, text,
                                   new TWorkListItem(q->FieldByName(QStringLiteral("MethodID"))->AsInteger(),
                                                     q->FieldByName(QStringLiteral("Method"))->AsString(),
                                                     q->FieldByName(QStringLiteral("IsCurrent"))->AsBoolean()));
            }
        } catch (...) {
            dbUtil::ClearSQL();
            throw;
        }
        dbUtil::ClearSQL();
        return;
    }
    FillObjectFromSQLEx(Control, sql, QStringLiteral("Method"), QStringLiteral("MethodID"),
                        (Options & 4) ? foMapped | foTrailingSpace : foMapped);
}

// The manual counterpart of FillWorkListMethods. Only the contract and labour cost columns are
// checked against CostTypes, and a positive MachOpID brings in operation 0 but no related internal
// operations. Bit 2 of Options is not read here.
void FillManualTasks(TListTarget Control, int Options, int MachOpID, const QString &CostTypes)
{
    QString sql = QStringLiteral("SELECT [Method], MethodID FROM Worklist ") + QStringLiteral(" WHERE (Manual <> 0) ");
    if (Options & 1)
        sql += QStringLiteral(" AND (IsCurrent <> 0)");
    if (!CostTypes.isEmpty())
        sql += QStringLiteral(" AND ( (ContractCostType IN (%1)) AND (LabourCostType IN (%1)) ) ").arg(CostTypes);
    if (MachOpID == 0)
        sql += QStringLiteral(" AND (MachOpID = 0)");
    else if (MachOpID > 0)
        sql += QStringLiteral(" AND (MachOpID IN (%1, 0))").arg(MachOpID);
    sql += QStringLiteral(" ORDER BY Method");
    FillObjectFromSQLEx(Control, sql, QStringLiteral("Method"), QStringLiteral("MethodID"),
                        (Options & 4) ? foMapped | foTrailingSpace : foMapped);
}

void FillLabour(TListTarget Control, int Options)
{
    QString sql = QStringLiteral("SELECT DISTINCT LabrName, LabrID FROM LabrlistBrowse ORDER BY LabrName");
    if (Options & 1)
        InsertSQLWhere(sql, QStringLiteral("IsCurrent <> 0"));
    // Bit 2 wins over bit 4: Options 6 lists only people with Staff = 0. With neither bit, both
    // groups are listed.
    if (Options & 2)
        InsertSQLWhere(sql, QStringLiteral("Staff = 0"));
    else if (Options & 4)
        InsertSQLWhere(sql, QStringLiteral("Staff <> 0"));
    FillObjectFromSQLEx(Control, sql, QStringLiteral("LabrName"), QStringLiteral("LabrID"), foMapped);
}

// Shearing and Crutching are left out in every case, and Mulesing unless the wool system is on.
// They are recognised by the text in the Activity column, so an activity stored under another name
// would not be caught.
void FillLSActivities(TListTarget Control, bool UserDefinedOnly)
{
    QString sql = QStringLiteral("SELECT Activity, ActivityId FROM LS_Activity WHERE (ActivityID > 1) ") +
                  QStringLiteral(" AND (Activity <> \"Shearing\") AND (Activity <> \"Crutching\")");
    if (!ListFillServices::WoolSystem())
        sql += QStringLiteral(" AND (Activity <> \"Mulesing\") ");
    if (UserDefinedOnly)
        sql += QStringLiteral(" AND (UserDefined <> 0) ");
    sql += QStringLiteral(" ORDER BY Activity ");
    FillObjectFromSQLEx(Control, sql, QStringLiteral("Activity"), QStringLiteral("ActivityID"), foMapped);
}

void FillPackages(QComboBox *Combo, int UnitID, int Options)
{
    auto *mapped = qobject_cast<TwwDBComboBox *>(Combo);
    TovQuery *q = nullptr;
    if (UnitID > 0)
        q = dbUtil::FetchSQL(QStringLiteral("SELECT PackName, PackID, UnitID, Multiples FROM Packages WHERE "
                                            "(HarvestUnit = 0) AND (UnitID = ") +
                             Num(UnitID) + QStringLiteral(") ORDER BY PackName"));
    try {
        const QString none = QStringLiteral("<") + QStringLiteral("None").toLower() + QStringLiteral(">");
        if (!(Options & 1)) {
            Global::ClearList(Combo, false, true);
            Combo->addItem(none);
            Global::SetItemObject(Combo, 0, new TUnitPackageItem(none, -1, UnitID, 1));
            for (; q && q->Active() && !q->Eof(); q->Next()) {
                const QString name = q->FieldByName(QStringLiteral("PackName"))->AsString();
                Combo->addItem(name);
                Global::SetItemObject(Combo, Combo->count() - 1,
                                      new TUnitPackageItem(name, q->FieldByName(QStringLiteral("PackID"))->AsInteger(),
                                                           q->FieldByName(QStringLiteral("UnitID"))->AsInteger(),
                                                           q->FieldByName(QStringLiteral("Multiples"))->AsFloat()));
            }
            Combo->setCurrentIndex(0);
        } else {
            Global::ClearList(Combo, false, true);
            auto add = [&](const QString &item) {
                if (mapped)
                    mapped->AddItem(item);
                else
                    Combo->addItem(item);
            };
            add(none + QLatin1Char('\t'));
            bool read = false;
            for (; q && q->Active() && !q->Eof(); q->Next()) {
                add(q->FieldByName(QStringLiteral("PackName"))->AsString() + QLatin1Char('\t') +
                    q->FieldByName(QStringLiteral("PackID"))->AsString());
                read = true;
            }
            if (mapped && read)
                mapped->ApplyList();
        }
    } catch (...) {
        if (q)
            dbUtil::ClearSQL();
        throw;
    }
    if (q)
        dbUtil::ClearSQL();
}

void FillHarvestPackages(TListTarget Control, int UnitID)
{
    FillObjectFromSQLEx(Control,
                        QStringLiteral("SELECT PackName, PackID FROM Packages WHERE (HarvestUnit <> 0) AND (UnitID = ") +
                            Num(UnitID) + QStringLiteral(")"),
                        QStringLiteral("PackName"), QStringLiteral("PackID"), foMapped);
}

// Fills a list widget, a plain combo box or the first column of a string grid. A TwwDBComboBox is
// also a QComboBox, so it is excluded by name and ends in EBadParam, as does null. The query is
// owned here and is freed even when that is thrown.
void FillNutr(QObject *Control)
{
    Trapped(QStringLiteral("Lists.FillNutr()"), [&] {
        // The lists module's nutrient table, ordered by name.
        std::unique_ptr<TovQuery> nutrients =
            dbUtil::OpenQuery(QStringLiteral("SELECT * FROM MasterNutrients ORDER BY Nutrient"));
        if (qobject_cast<QListWidget *>(Control) ||
            (qobject_cast<QComboBox *>(Control) && !qobject_cast<TwwDBComboBox *>(Control))) {
            FillObject(Control, nutrients.get(), QStringLiteral("Nutrient"), QStringLiteral("NutrientID"), foMapped);
        } else if (auto *grid = qobject_cast<TStringGrid *>(Control)) {
            QObject *obj = grid;
            Global::ClearList(obj, false, false);
            int row = 0;
            // Without fixed rows the names start in row 0, which is blanked first because one row
            // remains even if no nutrient is read. With fixed rows, row 0 takes the heading and
            // the names start in row 1.
            if (grid->FixedRows() == 0) {
                grid->SetRowCount(1);
                grid->SetCells(0, 0, QString());
            } else {
                grid->SetRowCount(2);
                grid->SetCells(0, 0, QStringLiteral("Nutrient"));
                row = 1;
            }
            for (nutrients->First(); nutrients->Active() && !nutrients->Eof(); nutrients->Next()) {
                // The grid grows only when the next row does not exist yet. Three nutrients under
                // a heading fill rows 1 to 3 and leave a row count of 4.
                if (row >= grid->RowCount())
                    grid->SetRowCount(row + 1);
                grid->SetCells(0, row, nutrients->FieldByName(QStringLiteral("Nutrient"))->AsString());
                Global::SetGridObject(grid, 0, row,
                                      Global::IDSlot(nutrients->FieldByName(QStringLiteral("NutrientID"))->AsInteger()));
                ++row;
            }
        } else {
            throw EBadParam(QString());
        }
        dbUtil::SafeCloseDataset(nutrients.get());
    });
}

// TypeLetters selects unit types, an empty string meaning all. In Flags, 1 takes system units, 2
// user-defined units, 4 mapped items, 8 short names, 0x10 singular names, and 0x20 uses the units
// list as it stands without refreshing it.
void FillUnitsList(QComboBox *Combo, const QString &TypeLetters, int Flags)
{
    Trapped(QStringLiteral("Lists.FillUnitsList()"), [&] {
        if (!(Flags & 0x20)) {
            if (!Units::GetUnitsList())
                Units::CreateUnitsList();
            Units::RefreshUnitsList();
        }
        const QString letters = TypeLetters.toUpper();
        // Zero stands for the default of system and user units in mapped form. Flags 0x20 alone is
        // not zero, so it gets both groups through the test below but unmapped items.
        if (Flags == 0)
            Flags = 7;
        bool system = Flags & 1;
        bool user = Flags & 2;
        if (!system && !user)
            system = user = true;
        auto *mapped = qobject_cast<TwwDBComboBox *>(Combo);
        if (!Combo)
            throw EBadParam(QString());
        Global::ClearList(Combo, false, false);
        const bool mapIt = mapped && (Flags & 4);
        if (mapped)
            mapped->SetMapList(mapIt);
        const TUnitsList *units = Units::GetUnitsList();
        for (int i = 0; units && i < units->Count(); ++i) {
            const TUnitInfo *u = units->GetObject(i);
            const QString type = u->TypeShort.toUpper();
            // The empty type is tested separately because contains() finds an empty string in any
            // text, which would let units without a type through a letter filter.
            if (!letters.isEmpty() && (type.isEmpty() || !letters.contains(type)))
                continue;
            if (!((system && !u->UserDefined) || (user && u->UserDefined)))
                continue;
            // Units of type O skip the metric or imperial test only if the caller asked for O by
            // letter. With empty TypeLetters they are tested like the others.
            const bool otherType = type == QLatin1String("O") && letters.contains(QLatin1Char('O'));
            if (!otherType && !(Units::UseMetricUnits ? u->IsMetric : u->IsImperial))
                continue;
            const bool singular = Flags & 0x10;
            const QString name = (Flags & 8) ? (singular ? u->NameShortSingular : u->NameShort)
                                             : (singular ? u->NameLongSingular : u->NameLong);
            if (mapIt) {
                mapped->AddItem(name + QLatin1Char('\t') + Num(u->UnitID));
            } else {
                Combo->addItem(name);
                // Without mapping, the ID is attached to the row just added, which is the last
                // one, hence count() - 1.
                Global::SetItemObject(Combo, Combo->count() - 1, Global::IDSlot(u->UnitID));
            }
        }
        if (mapIt)
            mapped->ApplyList();
    });
}

} // namespace dBLists
