#pragma once
// One animal's pedigree: the animal with its details and, owned by it, the nodes of its sire and dam and theirs.
// Loading stops at four generations (all that the tree and the report show) and at an animal already met on the
// same line, so stored parent links that loop back cannot recurse for ever. The thirteen pedigree items say which
// details a tree box or the report shows; each has a setting for the report and one for the tree.

#include "platform/rtl/SysUtils.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace Bloodline {

constexpr int Generations = 4;
constexpr int ItemCount = 13;
constexpr int MaxTreeItems = 3;
enum TItemList { ilReport = 0, ilTree = 1 };

// The item names in index order ("Visual ID", ..., "NickName").
const QStringList &ItemNames();
bool GetBloodlineItemShown(int Item, TItemList List);
void SetBloodlineItemShown(int Item, TItemList List, bool Shown);

} // namespace Bloodline

class TBloodlineNode {
public:
    int AnimalID = 0;
    QString VisualID, ElectronicID, NickName, Tattoo, Sex, OtherID, NLISID, MobCode, Pdk, Comments, StatusText;
    TDateTime BirthDate = 0;
    int Status = 0;
    double Age = 0; // years, four decimals
    int AgeDays = 0;
    int SireAID = 0, DamAID = 0;
    std::unique_ptr<TBloodlineNode> Sire, Dam;

    // Fills the node for the animal and its ancestry up to the fourth generation counted from this node.
    void Load(int ID);
    // The node of the animal among this node's ancestors (sire side first, depth first), or none.
    TBloodlineNode *FindNode(int ID);
    // The item's text for this animal (dates and ages only with a known birth date).
    QString ItemValue(int Item) const;
    // The text of a tree box: each item shown on the tree followed by a line break.
    QString BoxText() const;

private:
    void LoadLine(int ID, int Generation, QList<int> &Line);
};
