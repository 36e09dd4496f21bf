/*
 * Loads one small, linked set of quality-assurance rows into the client database, for tests that
 * compare views and report statements with known results. Fill sends two batches through
 * ExecValues: first the lists that other rows refer to, then the dated records that point at them
 * by fixed ids, such as labourers 40 and 41 or machines 20 to 23. Every date is counted from
 * March1, so a test can use the same constant to choose a period. Expected rows elsewhere repeat
 * these names, ids and offsets, so a change here must be carried over there.
 */
#pragma once
// Rows in every section of the quality-assurance register for the reports: staff, vendors, silos of each kind,
// pumps, machines with a service interval of each basis (and one without a type), service, cleaning, odometer and
// repair records, actual and planned machinery hours, grain treatments with a target, unsealed storage checks with
// and without cover chemicals and notes. Names carry both quote kinds, ";", "%" and "_".

#include "tests/vek/support/ExecValues.h"

namespace QAReportsFixture {

// Dates are stored as day numbers, so adding to this moves on by days: March1 + 30 is 31/03/2026
// and March1 + 60 is 30/04/2026.
inline constexpr int March1 = 46082; // 1 March 2026

// Call it once on a database without these rows, since a second call would insert the same ids
// again.
inline void Fill()
{
    // The day number as text, put into the statements below. An offset such as "%1 + 5" becomes
    // "46082 + 5", which the database adds up.
    const QString d = QString::number(March1);
    // Some rows are there to be told apart from the others: a supplier that is no vendor, a store
    // that is not on the farm, a machine without a type, and hours whose non-zero PABRID marks
    // them as planned. The three machinery types have one interval basis each: 250 hours, 500 on
    // the odometer, 30 days.
    for (const char *sql : {
             "INSERT INTO LabrList (LabrID, ClientID, LabrName, IsCurrent, Staff) VALUES (40, 1, 'Jo O''Neil \"JJ\"', "
             "True, True), (41, 1, 'Al', False, True)",
             "INSERT INTO InvSuppliers (SupplierID, ClientID, Supplier, Is_Vendor, IsCurrent) VALUES (70, 1, 'Seeds; "
             "R_Us 5%', True, True), (71, 1, 'Not a vendor', False, True)",
             "INSERT INTO HarDsLst (ClientID, HarvDestID, Destination, OnFarm, InventoryStore) VALUES (1, 60, 'Silo 1', "
             "True, True), (1, 61, 'Bunker', False, False), (1, 62, 'Shed', True, False)",
             "INSERT INTO ServiceProdList (ServiceProdID, ClientID, ServiceProd) VALUES (80, 1, 'Spraying \"wet\"'), (81, "
             "1, 'Fumigation')",
             "INSERT INTO PumpList (PumpID, ClientID, Pump) VALUES (90, 1, 'Bore 1'), (91, 1, 'Dam')",
             "INSERT INTO MachineryTypes (ClientID, MachineryTypeID, Name, ServiceInterval, ServiceIntervalType) VALUES "
             "(1, 1, 'Tractors', 250, 0), (1, 2, 'Trucks', 500, 1), (1, 3, 'Pumps', 30, 2)",
             "INSERT INTO WorkList (ClientID, MethodID, Method, MachineryTypeID, IsCurrent, Manual, SprayerID, ACCode) "
             "VALUES (1, 20, 'Tractor 90', 1, True, False, 'ABC-123', 'A7'), (1, 21, 'Truck', 2, True, False, NULL, "
             "NULL), (1, 22, 'Fire Pump', 3, False, False, NULL, NULL), (1, 23, 'Boom', NULL, True, False, NULL, NULL)",
             // 1500 hours worked by the tractor, 400 more planned.
             "INSERT INTO MachRecs (ClientID, JobNo, MethodID, PABRID, Hours) VALUES (1, 1, 20, 0, 1300), (1, 2, 20, 0, "
             "200), (1, 3, 20, 7, 400)",
             "INSERT INTO Consumables (ClientID, ConID, Consumable, Type) VALUES (1, 501, 'Fumigant \"K\"', 2), (1, 502, "
             "'Cover Spray', 2)",
             "INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale) VALUES (9101, 'L', 'litres', 'V', 1)",
             "INSERT INTO TargetsList (ClientID, ItemID, ItemName) VALUES (1, 801, 'Weevils')",
         })
        ExecValues(QString::fromUtf8(sql));
    // Most dates fall within 30 days of March1. The document at + 40, the service at + 60 and the
    // pump reading at + 90 lie outside, so a report limited to that period must drop them.
    // Treatment 301 and storage check 311 have no chemical rows, which shows whether a view keeps
    // a parent without details.
    for (const QString &sql : {
             // Action 2 is cleaning, 3 a service, 4 an odometer update and 5 a repair. Job 107 is
             // the tractor's later service but has fewer hours than job 101 (1100 against 1200),
             // so the latest date and the highest reading pick different rows. The truck's newest
             // odometer value, 10600, comes from an update and not from its service.
             QStringLiteral("INSERT INTO MachineryQARecs (JobNo, ClientID, Action, MethodID, TheDate, Hours, "
                            "OdometerStart, Cost, LabourID, Notes) VALUES "
                            "(101, 1, 3, 20, %1, 1200, NULL, 80, 40, 'Oil; filters'), "
                            "(102, 1, 2, 20, %1 + 5, NULL, NULL, NULL, 41, 'Washed'), "
                            "(103, 1, 3, 21, %1, NULL, 10000, 300, 40, NULL), "
                            "(104, 1, 4, 21, %1 + 3, NULL, 10600, NULL, 40, NULL), "
                            "(105, 1, 3, 22, %1, NULL, NULL, 20, 41, NULL), "
                            "(106, 1, 5, 23, %1, NULL, NULL, 55, 41, 'Bent arm'), "
                            "(107, 1, 3, 20, %1 + 60, 1100, NULL, 10, 40, 'Later')")
                 .arg(d),
             QStringLiteral("INSERT INTO DocReg (JobNo, ClientID, DocType, DocName, Code, TheDate) VALUES (201, 1, "
                            "'Records', 'Spray log \"A\"', 'R-1', %1), (202, 1, 'System', 'Manual', 'S-1', %1 + 40), "
                            "(203, 1, 'Work Procedures', 'Loading', 'W-1', %1 + 2)")
                 .arg(d),
             QStringLiteral("INSERT INTO CorrectiveActionRec (JobNo, ClientID, TheDate, Cause, Action, IsQSChanged, "
                            "SignedByID) VALUES (211, 1, %1, 'Spill', 'Bunded', True, 40)")
                 .arg(d),
             QStringLiteral("INSERT INTO ApprovedSuppRec (JobNo, ClientID, ServiceProdID, SupplierID, Justification) "
                            "VALUES (221, 1, 80, 70, 'Certified')"),
             QStringLiteral("INSERT INTO TrainingRec (JobNo, ClientID, TheDate, TraineeID, Activity, ConductedByID, "
                            "SignedByID) VALUES (231, 1, %1, 41, 'Chemical handling', 70, 40)")
                 .arg(d),
             QStringLiteral("INSERT INTO MaintenanceRec (JobNo, ClientID, TheDate, HarvDestID, PressureTest, "
                            "RubberSeals, CracksInWall, CracksInSealant, SignedByID) VALUES (241, 1, %1, 60, True, "
                            "False, False, True, 41)")
                 .arg(d),
             QStringLiteral("INSERT INTO InvChemRecs (ClientID, JobNo, HarvDestID, Year, TheDate, PcWater, LabrID) "
                            "VALUES (1, 300, 60, '2026', %1, 12.5, 40), (1, 301, 62, '2026', %1, 11, 41)")
                 .arg(d),
             QStringLiteral("INSERT INTO InvChemRecsDet (ClientID, JobNo, ConId, Rate, ApplUnits, ChemRecsKey) VALUES "
                            "(1, 300, 501, 2.5, 9101, 700)"),
             QStringLiteral("INSERT INTO ChemRecsTgt (ClientID, ChemRecsKey, TargetID, Result) VALUES (1, 700, 801, 95)"),
             QStringLiteral("INSERT INTO UnsealedStorage (ClientID, JobNo, HarvDestID, Year, TheDate, ClearChem, Checked, "
                            "BaseChecked, CoverChecked, CheckStage, LabrID, Notes) VALUES "
                            "(1, 310, 60, '2026', %1, True, True, False, True, 1, 41, 'Tarp patched'), "
                            "(1, 311, 61, '2026', %1 + 1, False, True, True, False, 0, 40, NULL)")
                 .arg(d),
             QStringLiteral("INSERT INTO UnsealedStorageDet (ClientID, JobNo, ConId, Rate, ApplUnits) VALUES (1, 310, "
                            "502, 1.25, 9101), (1, 310, 501, 0.5, 9101)"),
             QStringLiteral("INSERT INTO PumpMonRecs (JobNo, ClientID, TheDate, PumpID, Reading, Notes) VALUES (251, 1, "
                            "%1, 90, 4.5, 'Clear'), (252, 1, %1 + 2, 91, 3, NULL), (253, 1, %1 + 90, 90, 9, 'Late')")
                 .arg(d),
         })
        ExecValues(sql);
}

} // namespace QAReportsFixture
