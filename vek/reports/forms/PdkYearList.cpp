/*
 * Fills a list box or an outline with paddocks read from the database, either those of one season
 * or the full list. Both controls are fed from the same query, and its order by farm and paddock
 * lets the outline build its farm nodes in a single pass. Failures end in the error trap and do
 * not reach the caller.
 */
#include "vek/reports/forms/PdkYearList.h"

#include "lib/ovglob/MultiOutline.h"
#include "platform/db/DB.h"
#include "vek/base/Errors.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListControls.h"

#include <QListWidget>

namespace ReportSelections {
namespace {

const QString kSeparator = QStringLiteral(": ");

QString FieldText(TDataSet *dataSet, const QString &name)
{
    return dataSet->FieldByName(name)->AsString();
}

} // namespace

void Fill_PdkYearList(QObject *Control, const QString &Season)
{
    try {
        bool isNumber = false;
        const int year = Season.trimmed().toInt(&isNumber);
        // "2021" selects that season's rows; "All", an empty text and "1" fall through to the full
        // list.
        const QString sql = isNumber && year >= 2
                                ? QStringLiteral("SELECT FPYStatsBrowse.* FROM FPYStatsBrowse WHERE (Year = ") +
                                      dbUtil::Quote(Season) + QStringLiteral(") ORDER BY Farm, Pdk")
                                : QStringLiteral("SELECT PaddockList.* FROM PaddockList ORDER BY Farm, Pdk");
        auto *list = qobject_cast<QListWidget *>(Control);
        auto *outline = qobject_cast<TMultiOutline *>(Control);
        if (!list && !outline)
            throw EBadParam(
                QStringLiteral("Fill_PdkYearList: %1 is not a list box or an outline")
                    .arg(Control ? QString::fromLatin1(Control->metaObject()->className()) : QStringLiteral("nil")));
        // Opened before either control is cleared, so an exception here leaves the old entries in
        // place.
        auto query = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
        if (list) {
            list->clear();
            for (query->First(); !query->Eof(); query->Next()) {
                // Giving the list as parent appends the item and makes the list its owner.
                auto *item = new QListWidgetItem(FieldText(query.get(), QStringLiteral("Pdk")) + kSeparator +
                                                     FieldText(query.get(), QStringLiteral("Farm")),
                                                 list);
                Global::SetItemObject(item, Global::IDSlot(query->FieldByName(QStringLiteral("PdkID"))->AsInteger()));
            }
            return;
        }
        outline->BeginUpdate();
        outline->Clear();
        QString farm;
        int farmNode = 0;
        bool first = true;
        for (query->First(); !query->Eof(); query->Next()) {
            const QString rowFarm = FieldText(query.get(), QStringLiteral("Farm"));
            // The flag covers an opening row with a blank farm, which would equal the initial
            // empty text and be hung under node 0. Rows for farms A, A, B make two nodes.
            if (first || rowFarm != farm) {
                farmNode = outline->Add(0, rowFarm);
                farm = rowFarm;
                first = false;
            }
            outline->AddChildObject(farmNode, FieldText(query.get(), QStringLiteral("Pdk")),
                                    Global::IDSlot(query->FieldByName(QStringLiteral("PdkID"))->AsInteger()));
        }
        outline->EndUpdate();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Fill_PdkYearList"));
    }
}

} // namespace ReportSelections
