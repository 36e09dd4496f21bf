#pragma once
// The data module of the individual-animal screens: the animal tables as datasets, each on the client's database
// and closed until a user opens it. New rows take the current client; a tag's year is expanded and a missing
// status becomes Current before a row is posted.

#include <QObject>

#include <memory>
#include <vector>

class TDataSet;
class TDataSource;
class TDBDataSet;
class TovQuery;
class TovTable;

class Tdm : public QObject {
public:
    explicit Tdm(QObject *Owner = nullptr);
    ~Tdm() override;

    TovTable *tblTraitList = nullptr;
    TovQuery *qryTraitIsCurrent = nullptr;
    TovTable *tblTaskList = nullptr;
    // Follows the current task of tblTaskList.
    TovTable *tblTaskRecs = nullptr;
    TovTable *tblAllAnimals = nullptr;
    TovTable *tblTraitRecs = nullptr;
    TovTable *tblVIDList = nullptr;
    TovTable *tblWeightRecs = nullptr;
    TovTable *tblWeightList = nullptr;
    TovTable *tblPerformanceInfo = nullptr;
    TovTable *tblBreedValues = nullptr;
    TovTable *tblBreedValueRecs = nullptr;
    TovTable *tblPregTests = nullptr;
    TovQuery *qrSystemFlags = nullptr;

    TDataSource *dsTraitList = nullptr;
    TDataSource *dsTraitIsCurrent = nullptr;
    TDataSource *dsTaskList = nullptr;
    TDataSource *dsTaskRecs = nullptr;
    TDataSource *dsWeightList = nullptr;

    // Every dataset of the module, in the order above.
    std::vector<TDataSet *> DataSets() const;

private:
    std::vector<std::unique_ptr<TDBDataSet>> FDataSets;
    std::vector<std::unique_ptr<TDataSource>> FSources;
};

// The one instance; null until the database start-up makes it, and again once it is freed.
extern Tdm *dm;

namespace sa_DataMod {
// Puts the module into the database start-up (program start).
void Register();
} // namespace sa_DataMod
