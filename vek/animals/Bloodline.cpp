/*
 * Reads a family tree out of the database one animal at a time and turns each node into display
 * text. Load starts a depth-first recursion in LoadLine, which passes one shared list of the IDs
 * between the root and the current node. The details land in plain fields, and ItemValue maps an
 * item index onto them. BoxText joins the items switched on in the configuration, so settings are
 * read again each time a box is built.
 */
#include "vek/animals/Bloodline.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/animals/AnimalCodes.h"
#include "vek/db/dbUtil.h"

#include <cmath>

namespace Bloodline {

namespace {

// The prefix keeps the two lists' settings apart: item 0 is stored as "rVisual ID" for the report
// and "tVisual ID" for the tree. Changing a name in ItemNames therefore also changes the key and
// loses the setting saved under it.
QString Key(int Item, TItemList List)
{
    return QLatin1Char(List == ilReport ? 'r' : 't') + ItemNames().at(Item).trimmed();
}

} // namespace

// The position in this list is the item number, so its order and length must agree with the cases
// of ItemValue and with ItemCount.
const QStringList &ItemNames()
{
    static const QStringList names{"Visual ID", "Electronic ID", "Other ID",   "NLIS ID", "Tattoo",
                                   "Date Of Birth", "Age in Years", "Age In Days", "Mob Code", "Paddock",
                                   "Status",    "Comments",      "NickName"};
    return names;
}

bool GetBloodlineItemShown(int Item, TItemList List)
{
    // The range test comes first because Key indexes the name list without a check of its own; an
    // unknown item counts as not shown.
    return Item >= 0 && Item < ItemCount && ConfigFiler::GetConfigBoolean(5, Key(Item, List), false);
}

void SetBloodlineItemShown(int Item, TItemList List, bool Shown)
{
    if (Item >= 0 && Item < ItemCount)
        ConfigFiler::SetConfigBoolean(5, Key(Item, List), Shown);
}

} // namespace Bloodline

void TBloodlineNode::Load(int ID)
{
    QList<int> line;
    LoadLine(ID, 1, line);
}

void TBloodlineNode::LoadLine(int ID, int Generation, QList<int> &Line)
{
    *this = TBloodlineNode();
    AnimalID = ID;
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT VisualID, ElectronicID, OtherID, NLISID, Nickname, Tattoo, BirthDate, Status, MobCode, "
                       "Pdk, Comments, Age, AgeDays, Sex, StatusDate, SireAID, DamAID FROM SA_AllAnimalsDetails WHERE "
                       "(AnimalID = :AnimalID)"),
        {{QStringLiteral("AnimalID"), ID}});
    // An ID without a row leaves a node with only AnimalID set. Its parent IDs stay 0, so the
    // recursion ends there.
    if (!q->IsEmpty()) {
        const auto text = [&](const char *Field) { return q->FieldByName(QLatin1String(Field))->AsString(); };
        VisualID = text("VisualID");
        ElectronicID = text("ElectronicID");
        OtherID = text("OtherID");
        NLISID = text("NLISID");
        NickName = text("Nickname");
        Tattoo = text("Tattoo");
        TField *birth = q->FieldByName(QStringLiteral("BirthDate"));
        BirthDate = birth->IsNull() ? 0 : birth->AsDateTime();
        Status = q->FieldByName(QStringLiteral("Status"))->AsInteger();
        StatusText = AnimalCodes::AnimalStatusText(Status);
        MobCode = text("MobCode");
        Pdk = text("Pdk");
        Comments = text("Comments");
        // Rounds to four decimals: 2.345678 becomes 23456.78, then 23457, then 2.3457.
        Age = std::round(q->FieldByName(QStringLiteral("Age"))->AsFloat() * 10000) / 10000;
        AgeDays = q->FieldByName(QStringLiteral("AgeDays"))->AsInteger();
        Sex = AnimalCodes::SexCodeToText(text("Sex"));
        SireAID = q->FieldByName(QStringLiteral("SireAID"))->AsInteger();
        DamAID = q->FieldByName(QStringLiteral("DamAID"))->AsInteger();
    }
    // The root is generation 1, so nodes of generation 4 keep their parents' IDs but get no parent
    // nodes. A full tree has 1 + 2 + 4 + 8 = 15 nodes.
    if (Generation >= Bloodline::Generations)
        return;
    Line.append(ID);
    const auto parent = [&](int ParentID, std::unique_ptr<TBloodlineNode> &Node) {
        // An animal already on this line (a stored loop) is not its own ancestor.
        if (ParentID <= 0 || Line.contains(ParentID))
            return;
        Node = std::make_unique<TBloodlineNode>();
        Node->LoadLine(ParentID, Generation + 1, Line);
    };
    parent(SireAID, Sire);
    parent(DamAID, Dam);
    // Taking the ID off again keeps the list to a single line of descent, so an ancestor shared by
    // the sire and dam sides is loaded on both.
    Line.removeLast();
}

// This node itself is not tested. The result stays owned by the tree and is gone once the tree is
// loaded again.
TBloodlineNode *TBloodlineNode::FindNode(int ID)
{
    for (TBloodlineNode *parent : {Sire.get(), Dam.get()}) {
        if (!parent)
            continue;
        if (parent->AnimalID == ID)
            return parent;
        if (TBloodlineNode *found = parent->FindNode(ID))
            return found;
    }
    return nullptr;
}

QString TBloodlineNode::ItemValue(int Item) const
{
    const bool born = BirthDate > 0;
    switch (Item) {
    case 0:
        return VisualID;
    case 1:
        return ElectronicID;
    case 2:
        return OtherID;
    case 3:
        return NLISID;
    case 4:
        return Tattoo;
    case 5:
        return born ? SysUtils::DateToStr(BirthDate) : QString();
    case 6:
        return born ? SysUtils::FormatFloat(QStringLiteral("#.#"), Age) : QString();
    case 7:
        return born ? QString::number(AgeDays) : QString();
    case 8:
        return MobCode;
    case 9:
        return Pdk;
    case 10:
        return StatusText;
    case 11:
        return Comments;
    case 12:
        return NickName;
    default:
        return {};
    }
}

QString TBloodlineNode::BoxText() const
{
    QString text;
    // An item that is shown but empty still adds its line break, so "A12" followed by an empty
    // paddock gives "A12\r\n\r\n".
    for (int i = 0; i < Bloodline::ItemCount; ++i)
        if (Bloodline::GetBloodlineItemShown(i, Bloodline::ilTree))
            text += ItemValue(i) + QStringLiteral("\r\n");
    return text;
}
