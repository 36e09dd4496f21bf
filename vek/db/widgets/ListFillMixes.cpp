// Mix outlines and menus, and the other two-level outlines of the lists module.
#include "vek/db/widgets/ListFillMixes.h"

#include "lib/ovglob/MultiOutline.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/Global.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/db/NameLookups.h"
#include "vek/db/dBLists.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>

namespace {

// The # places vanish when unused while the 0 always shows a digit: 2.5 gives 2.5, 0.5 gives 0.5,
// 0 gives 0, and 1.23456 is rounded to 1.235.
QString RateText(TField *rate)
{
    return SysUtils::FormatFloat(QStringLiteral("#########0.###"), rate->AsFloat());
}

QString Text(TDataSet *q, const char *field)
{
    return q->FieldByName(QString::fromLatin1(field))->AsString();
}

// The member's text under its mix, by the kind of mix query.
QString MemberText(TDataSet *q, const QString &kind)
{
    // FillMixes passes the query name in lower case, so the names compared here must be written in
    // lower case too.
    if (kind == QLatin1String("machmixes"))
        return Text(q, "Method");
    if (kind == QLatin1String("cmonmixes"))
        return Text(q, "Item");
    // The rate and unit stand together without a space: crop Wheat, variety Early, rate 12.5 and
    // unit kg give Wheat/Early   (12.5kg).
    if (kind == QLatin1String("cropmixes"))
        return Text(q, "CropName") + QStringLiteral("/") + Text(q, "Variety") + QStringLiteral("   (") +
               RateText(q->FieldByName(QStringLiteral("Rate"))) + Text(q, "Unit") + QStringLiteral(")");
    if (kind == QLatin1String("vetmixes") || kind == QLatin1String("suppfeedmixes")) {
        // The words using and by appear only when there is something to follow them. Activity
        // Dosing with consumable Drench, no method, RateHD 2.5 and unit ml reads Dosing  using
        // Drench  (2.5 ml).
        QString text = Text(q, "Activity");
        if (!Text(q, "Consumable").isEmpty())
            text += QStringLiteral("  ") + QStringLiteral("using") + QStringLiteral("  ") + Text(q, "Consumable");
        if (!Text(q, "Method").isEmpty())
            text += QStringLiteral("  ") + QStringLiteral("by") + QStringLiteral("  ") + Text(q, "Method");
        return text + QStringLiteral("  (") + RateText(q->FieldByName(QStringLiteral("RateHD"))) + QStringLiteral(" ") +
               Text(q, "Unit") + QStringLiteral(")");
    }
    if (kind == QLatin1String("qv_transportmixes"))
        return Text(q, "Mode");
    if (kind == QLatin1String("qv_sanotherchargesmixes"))
        return Text(q, "OtherCharges");
    // Any kind not named above ends here, ChemMixes and FertMixes among them, so its query has to
    // return Consumable, Rate and Unit.
    return Text(q, "Consumable") + QStringLiteral("   (") + RateText(q->FieldByName(QStringLiteral("Rate"))) +
           Text(q, "Unit") + QStringLiteral(")");
}

void FillFromNamedMixQuery(TMultiOutline *outline, const QString &name)
{
    // The query can be freed on return because the outline keeps texts and IDs, not fields. It is
    // created outside the error trap of FillMixes, so an exception from the creation reaches the
    // caller.
    std::unique_ptr<TovQuery> q = ListFillMixQueries::CreateMixQuery(name);
    dBLists::FillMixes(outline, q.get());
}

} // namespace

namespace ListFillMixQueries {

// Name does two jobs: it finds the SQL in ListQuerySQL, and FillMixes later reads it back from the
// query to choose ID field and member text. The query is returned unopened and belongs to the
// caller.
std::unique_ptr<TovQuery> CreateMixQuery(const QString &Name)
{
    auto q = std::make_unique<TovQuery>();
    q->SetName(Name);
    q->SetDatabaseName(dbUtil::CurrentDataAlias);
    q->SetSQL(dBLists::ListQuerySQL(Name));
    return q;
}

std::unique_ptr<TovQuery> CreateCMonMixQuery(int CmonType, int CropID)
{
    std::unique_ptr<TovQuery> q = CreateMixQuery(QStringLiteral("CmonMixes"));
    // The condition is put at the end of the listed SQL, which therefore must not have a WHERE or
    // ORDER BY of its own. Rows with CropID 0 are let in for whatever crop is asked: crop 5 gets
    // the rows of 0 and 5.
    q->SetSQL(q->SQLText().trimmed() + QStringLiteral(" WHERE ((CmonType = ") + QString::number(CmonType) +
              QStringLiteral(") AND ((CropID = 0) OR (CropID =") + QString::number(CropID) + QStringLiteral(")))"));
    return q;
}

} // namespace ListFillMixQueries

namespace dBLists {

// Fills an outline with mixes and their members, or a menu with one action per mix. Both compare a
// row's mix name with the one before, so the query must deliver the rows of a mix together. Errors
// are shown here and do not reach the caller.
void FillMixes(QObject *Target, TovQuery *MixQuery, TMixClickEvent OnClick)
{
    try {
        // Closing first makes the query run again even if it was open, so changed data or SQL is
        // picked up.
        dbUtil::SafeCloseDataset(MixQuery);
        dbUtil::SafeOpenDataset(MixQuery);
        const QString kind = MixQuery->Name().toLower();
        // These two kinds identify a member by its activity. They are kept out of the search
        // below, which would take a ConID first if the query had one.
        const bool byActivity = kind == QLatin1String("vetmixes") || kind == QLatin1String("suppfeedmixes");
        TField *member = nullptr;
        if (byActivity) {
            member = MixQuery->FindField(QStringLiteral("ActivityID"));
        } else {
            // The first field that exists wins, so the order decides when a query returns several
            // of these IDs.
            for (const char *name :
                 {"ConID", "MethodID", "CmonItemID", "VarietyID", "OtherChargeID", "TransportModeID", "BirthMixID"})
                if ((member = MixQuery->FindField(QString::fromLatin1(name))))
                    break;
        }
        // The field is required only of an open query. If the query is closed, the loops below do
        // not run, member is not used and the target is left empty.
        if (MixQuery->Active() && !member)
            throw EInternal(QStringLiteral("Assertion failure (Shared\\db\\dbLists)"));

        if (auto *outline = dynamic_cast<TMultiOutline *>(Target)) {
            outline->Clear();
            // 0 means that no mix item exists yet. Testing it beside the name makes the first row
            // open an item even if its mix name is empty and so equals the initial last.
            int mixItem = 0;
            QString last;
            for (MixQuery->First(); MixQuery->Active() && !MixQuery->Eof(); MixQuery->Next()) {
                const QString mixName = Text(MixQuery, "MixName");
                if (mixItem == 0 || mixName != last) {
                    mixItem = outline->Add(0, mixName);
                    last = mixName;
                }
                // Births mixes show their names alone. Other kinds add each row under its mix,
                // with the member's ID as the object.
                if (kind != QLatin1String("ls_birthsmixes"))
                    outline->AddChildObject(mixItem, MemberText(MixQuery, kind), Global::IDSlot(member->AsInteger()));
            }
        } else if (auto *menu = qobject_cast<QMenu *>(Target)) {
            // QMenu::clear also deletes the actions the menu owns, which covers those created
            // below with the menu as parent.
            menu->clear();
            const bool machinery = kind == QLatin1String("machmixes");
            QString last;
            bool first = true;
            for (MixQuery->First(); MixQuery->Active() && !MixQuery->Eof(); MixQuery->Next()) {
                if (machinery) {
                    const int op = MixQuery->FieldByName(QStringLiteral("MachOpID"))->AsInteger();
                    // A machinery mix with operation 0 suits every operation; others are offered
                    // only under the current one. Rows are dropped before the name is compared, so
                    // a dropped row does not hide a later row of the same mix.
                    if (op != 0 && op != ListFillServices::CurrentMachOpID)
                        continue;
                }
                QString caption = Text(MixQuery, "MixName");
                // Qt reads a single & in an action text as the shortcut mark. N&P becomes N&&P and
                // is shown as N&P.
                caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
                // The menu needs a mix once, so further rows of the same caption are passed over.
                // Both sides of the comparison hold the doubled form. The flag first lets an empty
                // caption through on the first row.
                if (!first && caption == last)
                    continue;
                first = false;
                last = caption;
                auto *item = new QAction(caption, menu);
                // The action carries the member ID of the first row kept for its mix, not an ID of
                // the mix itself.
                item->setData(member->AsInteger());
                // The handler is copied into each connection and so outlives this call. With the
                // action as context, the connection ends when the action is deleted.
                if (OnClick)
                    QObject::connect(item, &QAction::triggered, item, [OnClick, item] { OnClick(item); });
                menu->addAction(item);
            }
            // An empty menu is disabled together with its menuAction, the entry that opens it from
            // a parent menu or menu bar.
            menu->setEnabled(!menu->actions().isEmpty());
            menu->menuAction()->setEnabled(!menu->actions().isEmpty());
        } else {
            // A null target also ends here, since both casts then give null. The exception is
            // caught below and shown.
            throw EBadParam(QStringLiteral("Lists.FillMixes()"));
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Lists.FillMixes()"));
    }
}

// This and the fillers after it differ only in the query name. That name, lower-cased, must match
// the kinds tested in MemberText and FillMixes, or the mix gets the general consumable layout.
void FillChemMixes(TMultiOutline *Outline)
{
    FillFromNamedMixQuery(Outline, QStringLiteral("ChemMixes"));
}
void FillFertMixes(TMultiOutline *Outline)
{
    FillFromNamedMixQuery(Outline, QStringLiteral("FertMixes"));
}
// In an outline the mixes of all operations appear; the filter on the current operation applies to
// menus only.
void FillMachMixes(TMultiOutline *Outline)
{
    FillFromNamedMixQuery(Outline, QStringLiteral("MachMixes"));
}
void FillCropMixes(TMultiOutline *Outline)
{
    FillFromNamedMixQuery(Outline, QStringLiteral("CropMixes"));
}

void FillVetMixes(TMultiOutline *Outline)
{
    FillFromNamedMixQuery(Outline, QStringLiteral("VetMixes"));
}
void FillSuppFeedMixes(TMultiOutline *Outline)
{
    FillFromNamedMixQuery(Outline, QStringLiteral("SuppFeedMixes"));
}
// The prefix is part of the name that MemberText compares, so it cannot be dropped here alone.
void FillTransportMixes(TMultiOutline *Outline)
{
    FillFromNamedMixQuery(Outline, QStringLiteral("QV_TransportMixes"));
}
void FillSANOtherChargesMixes(TMultiOutline *Outline)
{
    FillFromNamedMixQuery(Outline, QStringLiteral("QV_SANOtherChargesMixes"));
}
// The outline stays one level deep, because FillMixes adds no members for this kind.
void FillBirthsMixes(TMultiOutline *Outline)
{
    FillFromNamedMixQuery(Outline, QStringLiteral("LS_BirthsMixes"));
}

// Target may be an outline or a menu, and OnClick is used only for a menu. The query keeps the
// name CmonMixes, so FillMixes shows the Item field as member text.
void FillCMonMixes(QObject *Target, int CmonType, int CropID, TMixClickEvent OnClick)
{
    std::unique_ptr<TovQuery> q = ListFillMixQueries::CreateCMonMixQuery(CmonType, CropID);
    FillMixes(Target, q.get(), std::move(OnClick));
}

void FillInventoryItemsByType(QObject *Control, int ConsumableType)
{
    try {
        // ItemID is the consumable's ID or, where that is null, the variety's: ConID null and
        // VarietyID 41 give 41. The two share one column, so the number alone does not tell which
        // it is.
        QString sql = QStringLiteral("SELECT DISTINCT DisplayItem  AS Item, IIF(IsNull(ConID),VarietyID,ConID) AS "
                                     "ItemID, Type FROM InventoryRecords ");
        // Zero or a negative type means no restriction, and the items of all types are listed.
        if (ConsumableType > 0)
            sql += QStringLiteral("WHERE ([TYPE]= ") + QString::number(ConsumableType) + QStringLiteral(") ");
        // Type comes first in the sort because the outline starts a new heading whenever the type
        // changes.
        sql += QStringLiteral(" ORDER By Type, DisplayItem ");
        auto *list = qobject_cast<QListWidget *>(Control);
        auto *outline = dynamic_cast<TMultiOutline *>(Control);
        // The control is checked and the query opened before the clearing, so if either raises an
        // exception the old contents stay.
        if (!list && !outline)
            throw EBadParam(QString());
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
        Global::ClearList(Control, false, false);
        int top = 0;
        int lastType = 0;
        for (q->First(); !q->Eof(); q->Next()) {
            const int type = q->FieldByName(QStringLiteral("Type"))->AsInteger();
            const QString item = Text(q.get(), "Item");
            void *id = Global::IDSlot(q->FieldByName(QStringLiteral("ItemID"))->AsInteger());
            if (list) {
                // A flat list has no headings, so the type name follows the item in parentheses,
                // as in Urea(Fertiliser).
                Global::SetItemObject(
                    new QListWidgetItem(item + QStringLiteral("(") + GetConsumableTypeName(type) + QStringLiteral(")"),
                                        list),
                    id);
                continue;
            }
            // The test for 0 opens a heading on the first row even if its type is 0, the initial
            // value of lastType.
            if (top == 0 || type != lastType) {
                top = outline->Add(0, GetConsumableTypeName(type));
                lastType = type;
            }
            outline->AddChildObject(top, item, id);
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Lists.FillInventoryItemsByType()"));
    }
}

void FillInvHarvCropVarieties(QObject *Control)
{
    try {
        auto *outline = dynamic_cast<TMultiOutline *>(Control);
        if (!outline)
            throw EBadParam(QString());
        // Opened before BeginUpdate, so a query that raises leaves the outline as it was and no
        // update to end.
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT DISTINCT CropName, CropID, Variety, VarietyID FROM HarvestStockOnHand ORDER BY "
                           "CropName, Variety"),
            dbUtil::ooReRaise);
        outline->BeginUpdate();
        try {
            outline->Clear();
            int top = 0;
            QString last;
            for (q->First(); !q->Eof(); q->Next()) {
                const QString crop = Text(q.get(), "CropName");
                // Headings follow the crop name, not CropID, so two crops of the same name share
                // one. Headings have no ID; the varieties below them do.
                if (top == 0 || crop != last) {
                    top = outline->Add(0, crop);
                    last = crop;
                }
                outline->AddChildObject(top, Text(q.get(), "Variety"),
                                        Global::IDSlot(q->FieldByName(QStringLiteral("VarietyID"))->AsInteger()));
            }
        } catch (...) {
            // Each BeginUpdate needs its EndUpdate, also when a row fails. The exception then goes
            // on to the outer handler.
            outline->EndUpdate();
            throw;
        }
        outline->EndUpdate();
    } catch (...) {
        // The busy cursor is reset before the error is shown.
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Lists.FillInvHarvCropVarieties()"));
    }
}

void FillGaugeYear(QObject *Control)
{
    try {
        auto *outline = dynamic_cast<TMultiOutline *>(Control);
        if (!outline)
            throw EBadParam(QString());
        // Cleared before the query runs, so if the fetch raises an exception the outline is left
        // empty.
        outline->Clear();
        // GROUP BY reduces the monthly rows to one per gauge and year. The gauge sorts first,
        // which keeps its years together under one heading, newest year on top.
        TovQuery *q = dbUtil::FetchSQL(QStringLiteral(
            "SELECT RainGauges.Gauge, RainGauges.GaugeID, MonthTot.[Year] FROM RainGauges INNER JOIN MonthTot ON "
            "RainGauges.GaugeID =  MonthTot.GaugeID GROUP BY RainGauges.Gauge, RainGauges.GaugeID, MonthTot.[Year] "
            "ORDER BY RainGauges.Gauge, MonthTot.[Year] DESC"));
        // The fetched query is given back with ClearSQL on both ways out, so the handler calls it
        // before passing the exception on.
        try {
            int gaugeItem = 0;
            QString last;
            for (q->First(); q->Active() && !q->Eof(); q->Next()) {
                const QString gauge = Text(q, "Gauge");
                // Gauge and years carry the same GaugeID. Whoever reads the selection has to take
                // the year from the item's text.
                void *id = Global::IDSlot(q->FieldByName(QStringLiteral("GaugeID"))->AsInteger());
                if (gaugeItem == 0 || gauge != last) {
                    gaugeItem = outline->AddObject(0, gauge, id);
                    last = gauge;
                }
                outline->AddChildObject(gaugeItem, Text(q, "Year"), id);
            }
        } catch (...) {
            dbUtil::ClearSQL();
            throw;
        }
        dbUtil::ClearSQL();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Lists.FillGaugeYear()"));
    }
}

void FillFertNutrBlends(QObject *Control, bool IncludeBlends)
{
    try {
        QString sql = QStringLiteral(
            "SELECT Consumables.ConID, Consumables.Consumable, Consumables.Type, Consumables.ACCode, "
            "Consumables.CACode, Consumables.ApplUnits, Consumables.PurchUnits, Consumables.TheDate, "
            "Consumables.Cost, MasterNutrients.Nutrient, FertNutrList.NutrientID, FertNutrList.Percent, "
            "Consumables.Notes FROM (FertNutrList LEFT JOIN MasterNutrients ON FertNutrList.NutrientID = "
            "MasterNutrients.NutrientID) LEFT JOIN Consumables ON FertNutrList.ConID = Consumables.ConID WHERE ");
        // Without blends only FertType 1 is listed. The condition also removes nutrient rows whose
        // consumable is missing, because the LEFT JOIN gives them a NULL FertType.
        sql += IncludeBlends ? QStringLiteral("(Consumables.FertType IN (1, 2))")
                             : QStringLiteral("(Consumables.FertType = 1)");
        sql += QStringLiteral(" ORDER BY Consumables.Consumable, MasterNutrients.Nutrient");
        auto *outline = dynamic_cast<TMultiOutline *>(Control);
        if (!outline)
            throw EBadParam(QString());
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql);
        outline->BeginUpdate();
        try {
            outline->Clear();
            int item = 0;
            QString last;
            // Since Active is tested, a query that is not open adds nothing, and the outline stays
            // cleared.
            for (q->First(); q->Active() && !q->Eof(); q->Next()) {
                const QString name = Text(q.get(), "Consumable");
                void *id = Global::IDSlot(q->FieldByName(QStringLiteral("ConID"))->AsInteger());
                if (item == 0 || name != last) {
                    item = outline->AddObject(0, name, id);
                    last = name;
                }
                // Nutrient N with Percent 46 reads N - 46%. The object is the fertiliser's ConID,
                // as on the heading, so a click on either level leads to the same product.
                outline->AddChildObject(item,
                                        Text(q.get(), "Nutrient") + QStringLiteral(" - ") +
                                            SysUtils::FloatToStr(q->FieldByName(QStringLiteral("Percent"))->AsFloat()) +
                                            QStringLiteral("%"),
                                        id);
            }
        } catch (...) {
            outline->EndUpdate();
            throw;
        }
        outline->EndUpdate();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Lists.FillFertNutrBlends()"));
    }
}

// Unlike the other fillers in this group it has no error trap: exceptions from the query go to the
// caller, and the outline is already cleared by then.
void FillProduceItems(TMultiOutline *Outline)
{
    Outline->Clear();
    // The first SELECT makes a single row, the heading Produce Item with a null ProduceID. ORDER
    // BY 2 sorts on ProduceID, and the loop relies on the null coming before the real IDs.
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT %1 as Item, null as ProduceID UNION SELECT DISTINCT Item, ProduceID FROM "
                       "LS_ProduceRegister ORDER BY 2")
            .arg(dbUtil::QuoteSQLString(QStringLiteral("Produce Item"))),
        dbUtil::ooReRaise);
    int top = 0;
    for (q->First(); q->Active() && !q->Eof(); q->Next()) {
        TField *id = q->FieldByName(QStringLiteral("ProduceID"));
        // A null ID marks a heading, and the rows after it become its children. Rows met before a
        // heading are left out, as there is nothing to put them under.
        if (id->IsNull())
            top = Outline->Add(0, Text(q.get(), "Item"));
        else if (top > 0)
            Outline->AddChildObject(top, Text(q.get(), "Item"), Global::IDSlot(id->AsInteger()));
    }
    // Wool is not read from the register but added last under the heading, with -1 as its ID.
    // Without a heading it is left out too.
    if (top > 0)
        Outline->AddChildObject(top, QStringLiteral("Wool"), Global::IDSlot(-1));
}

} // namespace dBLists
