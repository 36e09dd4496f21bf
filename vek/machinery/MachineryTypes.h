#pragma once
// Machinery types: a name and the service schedule of the machines of that type. The data-access class holds the
// SQL (client 0 throughout, every value bound); the business object validates its name, draws its key and turns a
// duplicate name into ERecordExists naming itself. The list and dialog are the screens library's.

#include "vek/machinery/MachineryErrors.h"

#include <QString>

#include <memory>

class TDataSet;
class TovQuery;

enum TServiceIntervalType : int { siHoursWorked = 0, siOdometerIncrements = 1, siDays = 2 };

class TMachineryTypeDA {
public:
    static bool NameExists(int ClientID, int MachineryTypeID, const QString &Name);
    // Raise ERecordExists (no message) when the name is taken by another type.
    static void Insert(int ClientID, int MachineryTypeID, const QString &Name, int ServiceInterval,
                       int ServiceIntervalType, int ReminderInterval);
    static void Update(int ClientID, int MachineryTypeID, const QString &Name, int ServiceInterval,
                       int ServiceIntervalType, int ReminderInterval);
    static void Delete(int ClientID, int MachineryTypeID);
    // A machine of the work list names the type.
    static bool IsUsed(int MachineryTypeID);
    // Every type by name; the caller owns the query.
    static std::unique_ptr<TovQuery> GetList();
};

class TMachineryType {
public:
    static constexpr int MaxNameLength = 50;

    TMachineryType() = default;
    // The current row's type.
    static TMachineryType CreateFromDataSet(TDataSet *DataSet);

    const QString &Name() const { return FName; }
    // A name over the limit keeps its first characters and raises EValidationError.
    void SetName(const QString &Value);

    void Insert();
    void Update();
    // Raises ERecordHasAssociatedRecords while a machine uses the type.
    void Delete();
    static std::unique_ptr<TovQuery> GetList();

    int MachineryTypeID = 0; // 0: not yet stored
    int ServiceInterval = 0;
    TServiceIntervalType ServiceIntervalType = siHoursWorked;
    int ReminderInterval = 0;
    int ClientID = 0;

private:
    QString FName;
};

namespace MachineryTypes {

// The record dialog's OK rule: a name, and with the maintenance option a basis (0 to 2, -1 none), an interval of
// at least 1 and a reminder above 0 and below the interval.
bool CanSave(const QString &Name, bool Maintenance, int Basis, int Interval, int Reminder);
// "Hours Worked", "Odometer Increments", "Days"; empty outside them.
QString BasisName(int Basis);

} // namespace MachineryTypes
