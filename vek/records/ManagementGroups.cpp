/*
 * Reads PdkGroups sorted by name and turns each run of rows whose group is not listed yet into one
 * item carrying a TAreaList, which the clearing function later frees. The rows must come in name
 * order, because a run ends where the name changes. The key look-up works on a given area list or
 * on the wizard's own.
 */
#include "vek/records/ManagementGroups.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/Classes.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PadWizGlobals.h"

namespace PadGlobals {

void GetManagementGroupsAreasList(TStringList *List, int PdkID, const QString &Season)
{
    if (!List)
        throw Exception(QStringLiteral("GetManagementGroupsAreasList() - AManagementGroupsList is not assigned"));
    QString sql = QStringLiteral("SELECT * FROM PdkGroups ORDER BY GroupName");
    if (PdkID != -999)
        dbUtil::InsertSQLWhere(sql, QStringLiteral("PdkID = %1").arg(PdkID));
    if (!Season.isEmpty())
        dbUtil::InsertSQLWhere(sql, QStringLiteral("Year = ") + dbUtil::Quote(Season));
    std::unique_ptr<TovQuery> rows = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
    const auto listed = [List](const QString &Group) {
        for (int i = 0; i < List->Count(); ++i)
            if (List->Strings(i).section(ManagementGroupSeparator, 0, 0).compare(Group, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    rows->First();
    while (!rows->Eof()) {
        const QString group = rows->FieldByName(QStringLiteral("GroupName"))->AsString();
        // A name listed before the call keeps its old areas, even when the paddock or season
        // differs now, so clear the list first to get fresh ones.
        if (listed(group)) {
            rows->Next();
            continue;
        }
        auto areas = std::make_unique<TAreaList>();
        // The current row matches its own name, so at least one row is consumed and the outer loop
        // always moves on.
        while (!rows->Eof() &&
               rows->FieldByName(QStringLiteral("GroupName"))->AsString().compare(group, Qt::CaseInsensitive) == 0) {
            auto area = std::make_unique<TAreaInfo>();
            area->LoadFromDataset(rows.get());
            areas->Add(std::move(area));
            rows->Next();
        }
        const int count = areas->Count();
        // Ownership passes to the item here; three areas of North give "North!KRN!3".
        List->AddObject(group + ManagementGroupSeparator + QString::number(count), areas.release());
    }
}

void ClearManagementGroupsAreasList(TStringList *List)
{
    if (!List)
        return;
    for (int i = 0; i < List->Count(); ++i) {
        auto *areas = static_cast<TAreaList *>(List->Objects(i));
        // The slot is emptied before the delete, so the item never points at a freed list.
        List->SetObjects(i, static_cast<void *>(nullptr));
        delete areas; // frees its areas with it
    }
    List->Clear();
}

TAreaInfo *FindSameAreaObject(const QString &Key, TAreaList *List)
{
    TAreaList *areas = List ? List : WizardData().AreaList.get();
    if (!areas)
        throw Exception(QStringLiteral("FindSameAreaObject()) - AreaList undefined"));
    for (int i = 0; i < areas->Count(); ++i) {
        TAreaInfo *area = areas->Items(i);
        // Paddock 12, year "2020" and crop "WHT" match the key "122020wht".
        if (QString(QString::number(area->PdkID) + area->Year + area->CropCode).compare(Key, Qt::CaseInsensitive) == 0)
            return area;
    }
    return nullptr;
}

} // namespace PadGlobals
