/*
 * Loads, saves, lists and deletes sprayer calibrations, each a MachineryQARecs row with Action 1
 * plus the SprayNozzleOutput rows of the same JobNo. A calibration is created or loaded as a
 * TCalibration, changed in memory and handed to SaveCalibration, which rewrites its nozzle rows as
 * a whole. Figures not entered travel as null variants, so the database keeps them apart from
 * zero. The sprayer's type, looked up from its machine, decides the captions, the water-rate
 * routine, where the total output comes from and whether nozzles are stored. The functions ending
 * in SQL only build text for the caller to run.
 */
#include "vek/machinery/SprayerCalibrations.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/Formulae.h"
#include "vek/db/URI.h"
#include "vek/db/dbUtil.h"
#include "vek/machinery/SprayWaterRate.h"

#include <cmath>
#include <memory>

namespace SprayerCalibrations {

namespace {

// A NULL field becomes an invalid QVariant, so a figure never entered does not turn into 0 when
// the calibration is loaded and saved again.
QVariant Value(TovQuery *Q, const char *Name)
{
    TField *f = Q->FieldByName(QLatin1String(Name));
    return f->IsNull() ? QVariant() : f->AsVariant();
}

// Makes a cleared box and one never filled look the same in the table: both are stored as NULL.
QVariant TextOrNull(const QString &Text)
{
    return Text.isEmpty() ? QVariant() : QVariant(Text);
}

// The edit and delete log of the rows of a calibration about to change or go.
void LogChange(bool Delete, const QString &Table, int JobNo)
{
    // Callers run this just ahead of their UPDATE or DELETE, because the select finds the rows by
    // JobNo as they stand at that moment; after a DELETE it would match nothing. Without a log
    // object the change goes ahead unlogged.
    TEditOrDelete *log = EditOrDelete::GetEditOrDelete();
    if (!log)
        return;
    const QString select = QStringLiteral("SELECT * FROM %1 WHERE JobNo = %2").arg(Table).arg(JobNo);
    if (Delete)
        log->LogDeletesForSQL(Table, select);
    else
        log->LogEditsForSQL(Table, select);
}

} // namespace

QString SprayerTypeName(int Type)
{
    switch (Type) {
    case stCanopy: return QStringLiteral("Canopy");
    case stGround: return QStringLiteral("Ground");
    case stCDA: return QStringLiteral("CDA");
    default: return QString();
    }
}

QString WidthLabel(int Type)
{
    // Ground sprayers have no case of their own: they share the default with unknown types, such
    // as the -1 of a machine that was not found.
    switch (Type) {
    case stCanopy: return QStringLiteral("Row Width");
    case stCDA: return QStringLiteral("Total Spray Width");
    default: return QStringLiteral("Strip Width");
    }
}

QString TotalOutputLabel(int Type)
{
    return Type == stCDA ? QStringLiteral("Total Output (per Hour)") : QStringLiteral("Total Output (per Minute)");
}

int SprayerTypeOf(int MethodID)
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT SprayerTypeID FROM Worklist WHERE MethodID = :ID"), {{QStringLiteral("ID"), MethodID}});
    // -1 is no TSprayerType value, so for a missing machine SprayerTypeName gives an empty name
    // and WaterRate a rate of 0.
    return q->Eof() ? -1 : q->Field(0)->AsInteger();
}

void WaterRate(int Type, TDataSet *DataSet, double &Rate, QString &Message)
{
    // Cleared here as well as in the routines, because the default branch calls none of them and
    // the caller would otherwise keep the figures of an earlier row.
    Rate = 0;
    Message.clear();
    switch (Type) {
    case stCanopy: SprayWaterRate::CalcCanopySprayWaterRate(DataSet, Rate, Message); break;
    case stGround: SprayWaterRate::CalcGroundSprayWaterRate(DataSet, Rate, Message); break;
    case stCDA: SprayWaterRate::CalcSprayWaterRate(DataSet, Rate, Message); break;
    default: break;
    }
}

QList<TOutlineSprayer> ReadOutline()
{
    // The loop below compares each row only with the last group, so it needs the sort by Method to
    // bring a sprayer's rows together. The second sort key puts each sprayer's records oldest
    // first.
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT WorkList.Method, WorkList.MethodID, SprayerTypeID, MachineryQARecs.TheDate, "
                       "MachineryQARecs.JobNo FROM (MachineryQARecs INNER JOIN WorkList ON WorkList.MethodID = "
                       "MachineryQARecs.MethodID) WHERE (WorkList.MachOpID = 8) AND (MachineryQARecs.Action = 1) "
                       "ORDER BY WorkList.Method, MachineryQARecs.TheDate"),
        dbUtil::ooReRaise);
    QList<TOutlineSprayer> sprayers;
    for (q->First(); !q->Eof(); q->Next()) {
        const QString label = q->FieldByName(QStringLiteral("Method"))->AsString() + QStringLiteral(" (") +
                              SprayerTypeName(q->FieldByName(QStringLiteral("SprayerTypeID"))->AsInteger()) +
                              QStringLiteral(")");
        // A new group starts when the label changes: rows labelled A (Ground), A (Ground), B (CDA)
        // give two groups, with two records and one. The group's MethodID comes from its first
        // row.
        if (sprayers.isEmpty() || sprayers.last().Label != label)
            sprayers.append({label, q->FieldByName(QStringLiteral("MethodID"))->AsInteger(), {}});
        // The group was appended just above if it was not there yet, so last() is valid even for
        // the first row. The braces fill TOutlineRecord in the order its fields are declared.
        sprayers.last().Records.append({q->FieldByName(QStringLiteral("TheDate"))->AsDateTime(),
                                        q->FieldByName(QStringLiteral("JobNo"))->AsInteger()});
    }
    return sprayers;
}

bool AnyCalibrations()
{
    return dbUtil::GetSQLIntegerDef(
               QStringLiteral("SELECT Count(*) FROM MachineryQARecs WHERE (MachineryQARecs.Action=1)"), 0) > 0;
}

int NextNozzleNumber(const QList<TNozzle> &Nozzles)
{
    // Numbers 1, 2, 3 give 4 by the count alone. After nozzle 2 is removed, 1 and 3 give a
    // count-based 3, which is already in use, so the highest plus one, 4, is taken. An empty list
    // gives 1.
    int n = Nozzles.size() + 1;
    int highest = 0;
    for (const TNozzle &nozzle : Nozzles)
        highest = std::max(highest, nozzle.NozzleNumber);
    if (!Nozzles.isEmpty() && highest >= n)
        n = highest + 1;
    return n;
}

TNozzle NewNozzle(const QList<TNozzle> &Nozzles, int LastNozzleID)
{
    TNozzle nozzle;
    nozzle.NozzleNumber = NextNozzleNumber(Nozzles);
    // Finds the highest type by text comparison, so "2" wins over "1" if both occur. It stays
    // empty when no nozzle has a type.
    QString type;
    for (const TNozzle &n : Nozzles)
        if (type.isEmpty() || n.NozzleType > type)
            type = n.NozzleType;
    // The number is below 2 only for an empty list, since a single existing nozzle already makes
    // it at least 2. Output is left null, so the new row counts as not measured.
    nozzle.NozzleType = nozzle.NozzleNumber < 2 ? QStringLiteral("1") : type;
    nozzle.NozzleID = LastNozzleID;
    return nozzle;
}

double SumOutput(const QList<TNozzle> &Nozzles)
{
    double sum = 0;
    // A null Output converts to 0 and adds nothing: 1.5, null and 2.0 sum to 3.5. An empty list
    // gives 0.
    for (const TNozzle &nozzle : Nozzles)
        sum += nozzle.Output.toDouble();
    return sum;
}

QVariant DefaultOutput(int NozzleID)
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT DefaultOutput FROM SprayNozzles WHERE NozzleID = :ID"), {{QStringLiteral("ID"), NozzleID}});
    // Eof is tested first so that the field is not read without a row. An unknown make and a make
    // with no stored output give the same null result.
    return q->Eof() || q->Field(0)->IsNull() ? QVariant() : QVariant(q->Field(0)->AsFloat());
}

void SetVehicle(TCalibration &Calibration, const QString &Text, const QList<QPair<QString, int>> &Machines)
{
    // Both forms are cleared first, so that at most one of ID and description is set afterwards
    // and an old vehicle cannot survive beside a new one. Empty text leaves both unset.
    Calibration.VehicleID = QVariant();
    Calibration.VehicleDescription.clear();
    if (Text.isEmpty())
        return;
    // The name must match exactly, including case, and the first match wins. A name typed
    // differently is kept as a description.
    for (const auto &machine : Machines)
        if (machine.first == Text) {
            Calibration.VehicleID = machine.second;
            return;
        }
    Calibration.VehicleDescription = SysUtils::LeftChars(Text, 50);
}

TCalibration NewCalibration(TDateTime Day)
{
    TCalibration c;
    // The job number is taken as soon as the calibration is created, so its nozzle rows can refer
    // to it before the first save. MethodID stays 0 until a sprayer is chosen.
    c.JobNo = Formulae::GetNextPrimaryID();
    c.ClientID = AppContext::CurrentClientID;
    // Drops the time of day: 45000.75 becomes 45000. SaveCalibration floors the date again, so a
    // time set in between is not stored either.
    c.TheDate = std::floor(Day);
    return c;
}

TCalibration LoadCalibration(int JobNo)
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT * FROM MachineryQARecs WHERE JobNo = :Job"),
                                                         {{QStringLiteral("Job"), JobNo}});
    if (q->Eof())
        throw Exception(QStringLiteral("Unable to locate MachineryQA Record for JobNo : %1").arg(JobNo));
    TCalibration c;
    c.JobNo = JobNo;
    c.ClientID = q->FieldByName(QStringLiteral("ClientID"))->AsInteger();
    c.MethodID = q->FieldByName(QStringLiteral("MethodID"))->AsInteger();
    c.TheDate = q->FieldByName(QStringLiteral("TheDate"))->AsDateTime();
    c.LabourID = Value(q.get(), "LabourID");
    c.VehicleID = Value(q.get(), "VehicleID");
    // NULL converts to 0, so this turns NULL, 0 and negative IDs alike into "no listed machine",
    // the same state SetVehicle leaves for a typed description.
    if (c.VehicleID.toInt() <= 0)
        c.VehicleID = QVariant();
    c.VehicleDescription = q->FieldByName(QStringLiteral("VehicleDescription"))->AsString();
    c.Gear = q->FieldByName(QStringLiteral("Gear"))->AsString();
    c.RPM = Value(q.get(), "RPM");
    c.Speed = Value(q.get(), "Speed");
    c.Pressure = Value(q.get(), "Pressure");
    c.FlowMeter = Value(q.get(), "FlowMeter");
    c.StripWidth = Value(q.get(), "StripWidth");
    c.TotalOutput = Value(q.get(), "TotalOutput");
    c.NozzleID = Value(q.get(), "NozzleID");
    c.Adjustments = q->FieldByName(QStringLiteral("Adjustments"))->AsString();
    c.ScalesCorrect = q->FieldByName(QStringLiteral("ScalesCorrect"))->AsBoolean();
    c.Notes = q->FieldByName(QStringLiteral("Notes"))->AsString();
    std::unique_ptr<TovQuery> n = dbUtil::OpenBoundQuery(
        QStringLiteral("select * from SprayNozzleOutput where JobNo = :JobNo Order by NozzleNumber"),
        {{QStringLiteral("JobNo"), JobNo}});
    // The braces fill TNozzle in its declared field order, so a change to that struct must be
    // matched here. Output goes through Value to keep an unmeasured nozzle null.
    for (n->First(); !n->Eof(); n->Next())
        c.Nozzles.append({n->FieldByName(QStringLiteral("NozzleNumber"))->AsInteger(),
                          n->FieldByName(QStringLiteral("NozzleID"))->AsInteger(),
                          n->FieldByName(QStringLiteral("NozzleType"))->AsString(), Value(n.get(), "Output")});
    return c;
}

void SaveCalibration(TCalibration &Calibration, bool Adding)
{
    TCalibration &c = Calibration;
    // Looked up from the sprayer now chosen, so a calibration moved to another machine follows the
    // new machine's rules for total output and nozzles.
    const int type = SprayerTypeOf(c.MethodID);
    // Replaces whatever TotalOutput held, in the caller's object too, so screen and table agree
    // after the save. With no nozzles it becomes 0. Other types keep the figure they came with,
    // which for CDA sprayers is the only source.
    if (type == stCanopy || type == stGround)
        c.TotalOutput = SumOutput(c.Nozzles);
    // Notes made only of blanks are emptied and so stored as NULL; other notes keep their leading
    // and trailing spaces.
    if (c.Notes.trimmed().isEmpty())
        c.Notes.clear();
    // One set of values serves both the INSERT and the UPDATE, so a new column needs a value here
    // and a place in both statements. The date is bound as a whole day number, and ScalesCorrect
    // as -1 for true and 0 for false.
    const dbUtil::TBoundValues values{{QStringLiteral("Job"), c.JobNo},
                                      {QStringLiteral("Client"), c.ClientID},
                                      {QStringLiteral("Method"), c.MethodID},
                                      {QStringLiteral("TheDate"), int(std::floor(c.TheDate))},
                                      {QStringLiteral("Labour"), c.LabourID},
                                      {QStringLiteral("Vehicle"), c.VehicleID},
                                      {QStringLiteral("VehicleText"), TextOrNull(c.VehicleDescription)},
                                      {QStringLiteral("Gear"), TextOrNull(SysUtils::LeftChars(c.Gear, 20))},
                                      {QStringLiteral("RPM"), c.RPM},
                                      {QStringLiteral("Speed"), c.Speed},
                                      {QStringLiteral("Pressure"), c.Pressure},
                                      {QStringLiteral("Flow"), c.FlowMeter},
                                      {QStringLiteral("Width"), c.StripWidth},
                                      {QStringLiteral("Total"), c.TotalOutput},
                                      {QStringLiteral("Adjust"), TextOrNull(c.Adjustments)},
                                      {QStringLiteral("Scales"), c.ScalesCorrect ? -1 : 0},
                                      {QStringLiteral("Notes"), TextOrNull(c.Notes)},
                                      {QStringLiteral("URI"), URI::GenerateURI()}};
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        if (Adding)
            dbUtil::ExecBoundSQL(
                QStringLiteral("INSERT INTO MachineryQARecs (JobNo, ClientID, Action, MethodID, TheDate, LabourID, "
                               "VehicleID, VehicleDescription, Gear, RPM, Speed, Pressure, FlowMeter, StripWidth, "
                               "TotalOutput, Adjustments, ScalesCorrect, Notes, URI) VALUES (:Job, :Client, 1, :Method, "
                               ":TheDate, :Labour, :Vehicle, :VehicleText, :Gear, :RPM, :Speed, :Pressure, :Flow, "
                               ":Width, :Total, :Adjust, :Scales, :Notes, :URI)"),
                values);
        else
            LogChange(false, QStringLiteral("MachineryQARecs"), c.JobNo);
        // The edit was logged in the branch just above, while the row still held its old values;
        // the UPDATE has to stay after it.
        if (!Adding)
            dbUtil::ExecBoundSQL(
                QStringLiteral("UPDATE MachineryQARecs SET MethodID = :Method, TheDate = :TheDate, LabourID = :Labour, "
                               "VehicleID = :Vehicle, VehicleDescription = :VehicleText, Gear = :Gear, RPM = :RPM, "
                               "Speed = :Speed, Pressure = :Pressure, FlowMeter = :Flow, StripWidth = :Width, "
                               "TotalOutput = :Total, Adjustments = :Adjust, ScalesCorrect = :Scales, Notes = :Notes, "
                               "URI = :URI, ClientID = :Client WHERE JobNo = :Job"),
                values);
        // The nozzle rows are deleted and inserted again rather than compared, so removed and
        // renumbered nozzles need no special handling. The log therefore shows a delete of the old
        // rows on each save of an existing calibration.
        LogChange(true, QStringLiteral("SprayNozzleOutput"), c.JobNo);
        dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM SprayNozzleOutput WHERE JobNo = :Job"),
                             {{QStringLiteral("Job"), c.JobNo}});
        // This leaves only the lambda, so the work done so far still stands. It comes after the
        // DELETE on purpose: a calibration changed from a ground to a CDA sprayer loses its old
        // nozzle rows and gets no new ones.
        if (type == stCDA)
            return;
        // Each nozzle row gets a URI of its own, and its type is cut to one character. An
        // unmeasured Output is stored as NULL, not 0.
        for (const TNozzle &nozzle : c.Nozzles)
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SprayNozzleOutput (JobNo, NozzleNumber, NozzleID, "
                                                "NozzleType, Output, ClientID, URI) VALUES (:Job, :Number, :Make, "
                                                ":Type, :Output, :Client, :URI)"),
                                 {{QStringLiteral("Job"), c.JobNo},
                                  {QStringLiteral("Number"), nozzle.NozzleNumber},
                                  {QStringLiteral("Make"), nozzle.NozzleID},
                                  {QStringLiteral("Type"), TextOrNull(nozzle.NozzleType.left(1))},
                                  {QStringLiteral("Output"), nozzle.Output},
                                  {QStringLiteral("Client"), c.ClientID},
                                  {QStringLiteral("URI"), URI::GenerateURI()}});
    });
}

void DeleteCalibration(int JobNo)
{
    // Service, cleaning and repair records are not calibrations: they are left to their own screen.
    if (!dbUtil::RecordExists(QStringLiteral("MachineryQARecs"), {QStringLiteral("JobNo"), QStringLiteral("Action")},
                              {JobNo, 1}))
        return;
    // The nozzle rows go before the record they belong to, and each set is logged before its
    // DELETE, while the select can still find it.
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        LogChange(true, QStringLiteral("SprayNozzleOutput"), JobNo);
        dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM SprayNozzleOutput WHERE JobNo = :Job"),
                             {{QStringLiteral("Job"), JobNo}});
        LogChange(true, QStringLiteral("MachineryQARecs"), JobNo);
        dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM MachineryQARecs WHERE JobNo = :Job AND Action = 1"),
                             {{QStringLiteral("Job"), JobNo}});
    });
}

namespace {

// Prefers the listed machine's name, then the typed description, then empty text. A statement
// using it must select from MachineryQARecs and join WorkList on VehicleID under the alias
// WorkList_1.
const QString VehicleExpression = QStringLiteral(
    "IIf([WorkList_1].[Method] Is Not Null,[WorkList_1].[Method],IIf([MachineryQARecs].[VehicleDescription] Is Not "
    "Null,[MachineryQARecs].[VehicleDescription],''))");

} // namespace

QString RecordSQL(int JobNo)
{
    // The LEFT JOIN keeps a calibration whose vehicle is only described or not given. The arg call
    // applies to the last literal alone, so the vehicle expression is not scanned for place
    // markers.
    return QStringLiteral("SELECT MachineryQARecs.*, ") + VehicleExpression +
           QStringLiteral(" AS Vehicle FROM MachineryQARecs LEFT JOIN WorkList AS WorkList_1 ON "
                          "MachineryQARecs.VehicleID = WorkList_1.MethodID WHERE MachineryQARecs.JobNo = %1")
               .arg(JobNo);
}

QString SprayerListSQL()
{
    // The excluded type 4 is stNotCalibrated, and MachopID 8 is the same machine group that
    // ReadOutline lists.
    return QStringLiteral(
        "SELECT Method, MethodID FROM Worklist WHERE (MachopID = 8) AND (SprayerTypeID <> 4) ORDER BY Method");
}

QString BrowseSQL()
{
    // The water rate of each type, as the water-rate routines work it out, to one decimal.
    const QString rate = QStringLiteral(
        "CASE WHEN WorkList.SprayerTypeID = 1 AND MachineryQARecs.Speed > 0 AND MachineryQARecs.StripWidth > 0 THEN "
        "Format(MachineryQARecs.TotalOutput * 6 / MachineryQARecs.Speed * 100 / MachineryQARecs.StripWidth, '0.0') "
        "WHEN WorkList.SprayerTypeID = 2 AND MachineryQARecs.Speed > 0 AND MachineryQARecs.StripWidth > 0 THEN "
        "Format(MachineryQARecs.TotalOutput * 600 / MachineryQARecs.StripWidth / MachineryQARecs.Speed, '0.0') "
        "WHEN WorkList.SprayerTypeID = 3 AND MachineryQARecs.Speed > 0 AND MachineryQARecs.StripWidth > 0 THEN "
        "Format(MachineryQARecs.TotalOutput * 10 / MachineryQARecs.StripWidth / MachineryQARecs.Speed, '0.0') "
        "ELSE '0.0' END");
    // The factors in the rate text repeat those of SprayWaterRate.cpp, so a change there has to be
    // made here too. A ground row with output 10, width 5 and speed 6 shows 200.0; one without
    // speed or width fails the > 0 tests and shows 0.0. The INNER JOIN needs the sprayer to exist,
    // while a missing signer or vehicle only leaves its column empty.
    return QStringLiteral("SELECT WorkList.SprayerTypeID, WorkList.Method AS Sprayer, ") + VehicleExpression +
           QStringLiteral(" AS Vehicle, MachineryQARecs.TheDate AS [Date], MachineryQARecs.Gear, MachineryQARecs.RPM, "
                          "MachineryQARecs.Speed, MachineryQARecs.Pressure, MachineryQARecs.FlowMeter AS Flow, "
                          "MachineryQARecs.TotalOutput, MachineryQARecs.StripWidth, MachineryQARecs.Adjustments, "
                          "MachineryQARecs.ScalesCorrect AS [Scales OK], LabrList.LabrName AS [Signed By], ") +
           rate +
           QStringLiteral(" AS [Calculated Output (L/Ha)] FROM ((MachineryQARecs INNER JOIN WorkList ON "
                          "MachineryQARecs.MethodID = WorkList.MethodID) LEFT JOIN LabrList ON "
                          "MachineryQARecs.LabourID = LabrList.LabrID) LEFT JOIN WorkList AS WorkList_1 ON "
                          "MachineryQARecs.VehicleID = WorkList_1.MethodID WHERE (MachineryQARecs.Action=1) ORDER BY "
                          "WorkList.Method, MachineryQARecs.TheDate DESC");
}

} // namespace SprayerCalibrations
