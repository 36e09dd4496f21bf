#pragma once
// The identification scheme and breeding-service export files: the NLIS lines of sold and dead animals (the NLIS
// tag, the property identification code, the destination, the vendor declaration and the status date) and the
// header of a LambPlan traits file. The lines are built first and the file replaced whole, so a failure keeps the
// old file.

#include "platform/rtl/SysUtils.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace NLISExport {

enum TDataType : int { dtSalesNonEU = 0, dtSalesEU, dtDiedOnFarm, dtReplacedTags, dtBreedingBulls };
const QStringList &DataTypeNames();
// "LambPlan Traits", the one data type of the LambPlan mode.
QString LambPlanDataType();

// What a line takes of an animal.
struct TExportAnimal {
    int AnimalID = 0;
    QString NLISID;
    QString Sex; // the word: "Male", "Female", "Neuter", "Unknown"
    int Status = 0;
    TDateTime StatusDate = 0;
};

// The lines of the data type for the chosen animals, in their order: sale lines for status 6 (the buyer's property
// code and the vendor declaration of the sale on the status date) and 7 ("DECEASED" and the sale's declaration),
// death lines for status 3; Breeding Bulls males only. Step, when given, is called once per animal and pass.
QStringList NLISLines(int DataType, const std::vector<TExportAnimal> &Animals, const QString &PropertyID,
                      const std::function<void(int Maximum)> &Start = {}, const std::function<void()> &Step = {});
// The five header lines of a LambPlan traits file.
QStringList LambPlanLines(const QString &ClientName, TDateTime Now);
// The client's property identification code (setting SA_PropertyID, per client; empty by default).
QString PropertyID();

} // namespace NLISExport
