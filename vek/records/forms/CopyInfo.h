#pragma once
// Record copy lists: the records picked in a diary grid (a data-aware grid bound to a record dataset, or a diary
// string grid with row objects) as one TCopyInfo per record, for copying activities, changing their dates,
// sending them to a device and re-coding their crops. Which records may be copied or re-dated is decided here.

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QSet>
#include <QString>

#include <memory>

class QObject;
class TDataSet;
class TStringGrid;

struct TCopyInfo {
    TDataSet *DataSet = nullptr; // positioned on the record
    bool OwnsDataSet = false;    // the list's owner frees DataSet with the entry; false for entries built here
    QString TableName;
    int RecNo = 0;
    int JobNo = 0;
    int AutoRecID = 0;
    QString URI;
    double Area = 0;
    quint8 RecsID = 0;
    int PABRID = 0;
    quint8 PabrType = 0; // 0 actual, 1 recommendation, 2 plan, 3 budget, 4 verifiable
    QString ActivityName;
    QString ItemText;
    QString RateText;
    TDateTime TheDate = 0;
    QString Year;
    bool MainCrop = false;
};
using TCopyInfoList = QList<std::shared_ptr<TCopyInfo>>;

namespace PadGlobals {

// The PABR type of a record: PABRID 0 or -999 actual, -1 plan, -2 verifiable, others a budget in budget mode
// and a recommendation otherwise.
int CopyPABRTypeForPABRID(int PABRID);
// The kind rules: copying (DateEdit off) takes chemical, irrigation, fertiliser, manual, sowing, machinery and
// sundry records; a date edit with RestrictKinds those but sowing, plus pasture; without it any cropping kind 3
// to 22.
bool IsCopyableRecsID(int RecsID, bool RestrictKinds, bool DateEdit);
// The record rules of the dataset's current row: valve irrigation (with the irrigation feature, in the
// horticulture edition outside Sedrowick) and seed dressings are left out.
bool IsCopyableRecord(int RecsID, TDataSet *DataSet);

// Fills the common members of an entry from the dataset's current row.
void SetCommonFieldDataValues(TCopyInfo &Info, TDataSet *DataSet, int RecsID, int PABRID);
// Appends one entry per eligible record of the grid (a TDBGrid bound to a record dataset, or a diary string
// grid) whose PABR type is in AllowedPABRTypes.
void BuildCopyInfoList(QObject *Grid, TCopyInfoList &List, const QSet<int> &AllowedPABRTypes, bool RestrictKinds,
                       bool DateEdit);

// The farm, paddock and season a copy leaves behind; the view that opened the copy reselects them afterwards.
struct TCopyTarget {
    int FarmID = -1;
    int PdkID = -1;
    QString Season;
};
TCopyTarget &LastCopyTarget();

// Sort orders: job number, then AutoRecID; season text, date, job number, AutoRecID. Less-than.
bool CompareCopyInfo(const TCopyInfo &A, const TCopyInfo &B);
bool CompareCropCodeReAssignment(const TCopyInfo &A, const TCopyInfo &B);
void SortCopyInfoList(TCopyInfoList &List);

// The CmonType stored for a monitoring kind: 15 -> 0, 16 -> 2, 17 -> 1, 19 -> 3, 22 -> 4; -1 otherwise.
int GetMonitoringTypeForRecsID(int RecsID);

} // namespace PadGlobals
