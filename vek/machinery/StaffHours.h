#pragma once
// The daily start, break and finish times of the staff (LabrHours), the staff list they are kept for, and the
// payroll file made of them (the client database's ExportPayroll lines: employee ID, the day as dd/mm/yyyy, the four
// times as hh:nn, the hours worked with two decimals, joined by commas).
//
// Deleting a member from the staff list takes the member's hours with it, in one transaction, and leaves the
// labour job records that name the member as they are; the work lists' staff delete (WorkListRecords::
// DeleteStaffRecord) removes those too.

#include "platform/rtl/SysUtils.h"

#include <QString>
#include <QStringList>

class TDataSet;

namespace StaffHours {

// The days that have hours, in order.
QString DatesSQL();
// The rows of a day with the member's name and current mark, by name; every row when Day is 0 (no day yet).
QString DayRowsSQL(TDateTime Day);
// The names a day's member box offers: those with a row on the day and every current member.
QString MemberNamesSQL(TDateTime Day);

// How a time cell is shown: not yet entered, on the day, or on the following day (earlier than the day's start).
enum TTimeState { tsNotEntered, tsSameDay, tsFollowingDay };
// Value and DayStart are times of day; an empty one is a null variant. The day start itself is never following.
TTimeState TimeState(const QVariant &Value, const QVariant &DayStart, bool IsDayStart);

// Adds the rows of NewDay for the current members: all of them or only those with a row on ShownDay, with the
// shown day's times or none. Asked for the shown day's members when that day has no rows, every current member is
// added without times. One statement; errors propagate.
void AddNewDay(TDateTime NewDay, TDateTime ShownDay, bool AllStaff, bool CopyTimes);
// Deletes every row of the day.
void DeleteDay(TDateTime Day);

// Characters the staff list's name and ID cells do not take: " ; . / : * ? \ | < > and anything above code 128.
bool IsIgnoredStaffChar(QChar C);
// Another member (other than LabrID) already has the name, case folded.
bool StaffNameTaken(const QString &Name, int LabrID);
// The member and the member's hours, in one transaction.
void DeleteStaffMember(int LabrID);

// "Payroll_" and the year, month and day of Today without leading zeros.
QString DefaultPayrollFileName(TDateTime Today);
// Folder (ending with a separator or not) + Name without . * ? \ | < > / and double quotes + ".TXT".
QString PayrollFilePath(const QString &Folder, const QString &Name);
// The payroll lines of the days From to To.
QString PayrollSQL(TDateTime From, TDateTime To);
// The staff with hours in the days From to To and no employee ID, by name: the payroll has no line for them.
QStringList StaffWithoutEmployeeID(TDateTime From, TDateTime To);
// The user's data folder: where the payroll files go until the user picks another folder.
QString DefaultExportFolder();

// Writes every row of Query to FileName, the fields' texts in field order joined by "," (no header, no quoting),
// Windows-1252, CR LF, the folder made when missing. The file is written whole: a failure leaves an older file of
// the name as it was and no part of the new one. Errors propagate.
void ExportQueryToTextFile(TDataSet *Query, const QString &FileName);

} // namespace StaffHours
