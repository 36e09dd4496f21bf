/*
 * Connects the laboratory test screens to the names by which the rest of the program opens them.
 * Register hands each name, with a small lambda, to the registrar it is given; when a name is
 * called later, its lambda takes the arguments by position, opens the screen and returns the
 * screen's answer, or an empty QVariant when there is none to give. No screen opens while
 * registering. The names are the contract with the callers, so a changed name must change on both
 * sides.
 */
#include "vek/labtests/forms/LabTestsForms.h"
#include "vek/labtests/forms/SoilLeafReports.h"
#include "vek/labtests/forms/SoilTestGraphs.h"

#include "vek/labtests/forms/DataFileImportForm.h"
#include "vek/labtests/forms/SoilTypesForms.h"
#include "vek/labtests/forms/TestRecordForms.h"
#include "vek/reports/GraphChooser.h"

namespace LabTestsForms {

// The parameter hides the function's own name, so the Register calls in the body reach the
// registrar and do not recurse.
void Register(const TScreenRegistrar &Register)
{
    // The record screens share one window function and differ only in the TMember passed to it;
    // they ignore whatever arguments come.
    Register(QStringLiteral("ShowSaltTestRecords"), [](const QVariantList &) {
        TestRecordForms::ShowTestRecords(LabTests::TMember::Salt);
        return QVariant();
    });
    Register(QStringLiteral("ShowNutrientTestRecords"), [](const QVariantList &) {
        TestRecordForms::ShowTestRecords(LabTests::TMember::Nutrient);
        return QVariant();
    });
    Register(QStringLiteral("ShowWaterTestRecords"), [](const QVariantList &) {
        TestRecordForms::ShowTestRecords(LabTests::TMember::Water);
        return QVariant();
    });
    Register(QStringLiteral("ShowBudDissectionRecords"), [](const QVariantList &) {
        TestRecordForms::ShowTestRecords(LabTests::TMember::Bud);
        return QVariant();
    });
    Register(QStringLiteral("ShowSapTestRecords"), [](const QVariantList &) {
        TestRecordForms::ShowTestRecords(LabTests::TMember::Sap);
        return QVariant();
    });
    Register(QStringLiteral("ShowVirusTestRecords"), [](const QVariantList &) {
        TestRecordForms::ShowTestRecords(LabTests::TMember::Virus);
        return QVariant();
    });
    Register(QStringLiteral("ShowSoilTestRecords"), [](const QVariantList &) {
        TestRecordForms::ShowTestRecords(LabTests::TMember::Soil);
        return QVariant();
    });
    Register(QStringLiteral("ShowLeafTestRecords"), [](const QVariantList &) {
        TestRecordForms::ShowTestRecords(LabTests::TMember::Leaf);
        return QVariant();
    });
    // The map's data viewer opens a soil record: its JobNo.
    Register(QStringLiteral("ShowSoilTestRecordsAt"), [](const QVariantList &Args) {
        // Args.value(0) gives an invalid QVariant when no argument came, and toInt turns that into
        // 0, so a missing JobNo is passed on as 0 and does not fail here.
        TestRecordForms::ShowSoilTestRecordsAt(Args.value(0).toInt());
        return QVariant();
    });
    // The main window's laboratory file import: the data kind; True when an import ran to its end.
    Register(QStringLiteral("ShowDataFileImport"), [](const QVariantList &Args) {
        return QVariant(TestRecordForms::ShowDataFileImport(Args.value(0).toInt()));
    });
    // The paddock setup's soil buttons: True when a soil type was added, or the list left by Close.
    Register(QStringLiteral("ShowSoilAddDialog"),
             [](const QVariantList &) { return QVariant(SoilTypesForms::AddSoilType()); });
    Register(QStringLiteral("ShowSoilTypesList"),
             [](const QVariantList &) { return QVariant(SoilTypesForms::ShowSoilTypesList()); });
    // Passes the same registrar on, so this one start-up call connects the test listings as well.
    RegisterTestResultsReports(Register);
    Register(QStringLiteral("ShowSoilLeafReports"), [](const QVariantList &Args) {
        // An argument of 1 passes true; 0, another number or no argument passes false.
        SoilLeafReports::ShowSoilLeafTestReports(Args.value(0).toInt() == 1);
        return QVariant();
    });
    Register(QStringLiteral("ShowSoilTestGraph"), [](const QVariantList &Args) {
        // The whole argument list goes to FromArgs, so the order of the graph's arguments is
        // settled there and not in this lambda.
        SoilTestGraphs::ShowSoilTestGraph(SoilTestGraphs::TGraphInput::FromArgs(Args));
        return QVariant();
    });
    Register(QStringLiteral("ShowSoilLeafTestGraphs"), [](const QVariantList &) {
        SoilLeafReports::ShowSoilLeafTestGraphs();
        return QVariant();
    });
    // The paddock graph chooser's "Soil && Leaf Tests" row opens the same graphs.
    GraphChooser::RegisterGraphCreator(QStringLiteral("ShowSoilLeafTestGraphs"),
                                       [](int) { SoilLeafReports::ShowSoilLeafTestGraphs(); });
    Register(QStringLiteral("ShowWaterTestReports"), [](const QVariantList &) {
        SoilLeafReports::ShowWaterTestReports();
        return QVariant();
    });
    Register(QStringLiteral("ShowVirusTestReports"), [](const QVariantList &) {
        SoilLeafReports::ShowVirusTestReports();
        return QVariant();
    });
    Register(QStringLiteral("ShowSaltTestReports"), [](const QVariantList &) {
        SoilLeafReports::ShowSaltTestReports();
        return QVariant();
    });
    Register(QStringLiteral("ShowBudDissectionReports"), [](const QVariantList &) {
        SoilLeafReports::ShowBudDissectionReports();
        return QVariant();
    });
}

} // namespace LabTestsForms
