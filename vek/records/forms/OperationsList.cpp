/*
 * Fills a list widget with the enabled paddock operations of one group and empties it again. Each
 * row carries a heap-allocated TOperation that belongs to the list, so rows have to be removed
 * through ClearOperationsList, which frees those objects; filling starts with that same call and
 * can therefore be repeated.
 */
#include "vek/records/forms/OperationsList.h"

#include "lib/ovcont/ovOutlookBar.h"
#include "lib/ovdata/ovData.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/records/PadOperations.h"
#include "vek/records/forms/DiaryGrid.h"

#include <QCoreApplication>
#include <QIcon>
#include <QListWidget>

namespace PadOperations {
namespace {

QString Tr(const char *Text)
{
    return QCoreApplication::translate("PadOperations", Text);
}

} // namespace

void ClearOperationsList(QWidget *Control)
{
    auto *list = qobject_cast<QListWidget *>(Control);
    if (!list)
        throw Exception(Tr("Unknown Control Type"));
    for (int i = 0; i < list->count(); ++i) {
        Global::FreeListObject(Global::ItemObject(list->item(i)));
        // The pointer is reset before the items go, so no item is left pointing at a freed
        // operation.
        Global::SetItemObject(list->item(i), nullptr);
    }
    list->clear();
}

void FillOperationsList(QListWidget *List, int GroupID, int DefaultOperationID)
{
    ClearOperationsList(List);
    // Signals stay blocked until the function returns, so the final row selection is not announced
    // either; callers read the current row themselves.
    const QSignalBlocker quiet(List);
    List->setUpdatesEnabled(false);
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT Operations.ClientID, Operations.OperationID, Operations.Operation FROM Operations INNER "
                       "JOIN Activities ON Operations.PrimaryActivityID = Activities.ActivityID WHERE (Not "
                       "Activities.Disabled) and (GroupID=%1) ORDER BY Operation")
            .arg(GroupID),
        dbUtil::ooReRaise);
    const bool orbanvale = CompanySettings::IsOrbanvale();
    TImageList *images = PadGlobals::DiaryImageList(QStringLiteral("ImageList_CroppingActivities"));
    int selected = -1;
    for (q->First(); !q->Eof(); q->Next()) {
        const int id = q->FieldByName(QStringLiteral("OperationID"))->AsInteger();
        // Operation 1188 is never offered, and 1189 only under the Orbanvale setting.
        if (id == 1188 || (id == 1189 && !orbanvale))
            continue;
        auto *operation = new TOperation;
        operation->OperationID = id;
        operation->Operation = GetOperationName(id);
        auto *item = new QListWidgetItem(operation->Operation, List);
        // The operation's icon before its name, from the cropping activities' images.
        const int icon = GetOperationIconIndex(id);
        if (images && icon >= 0 && icon < images->Images.size())
            item->setIcon(QIcon(images->Images.at(icon)));
        Global::SetItemObject(item, operation);
        // The item was appended on construction, so its row is the count less one. The first match
        // wins if an ID occurs twice.
        if (selected < 0 && id == DefaultOperationID)
            selected = List->count() - 1;
    }
    List->setUpdatesEnabled(true);
    // Painting is switched on again before this can throw. A group holding nothing but the skipped
    // operations also ends here.
    if (List->count() == 0)
        throw Exception(Tr("No Operations have been defined!"));
    List->setCurrentRow(selected >= 0 ? selected : 0);
}

} // namespace PadOperations
