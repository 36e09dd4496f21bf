#pragma once
// The harvest class dialog of the crop setup: a renamed class takes the crop's harvest records and prices with it.
// Also the deletion of a class with the rows of that crop and class.

#include "vek/base/widgets/KeyForms.h"

#include <exception>

class QLineEdit;
class TDataSet;

class TfrmHarvestClass : public T_KeyDlgDBTranForm {
    Q_OBJECT
public:
    TfrmHarvestClass(TDataSet *DataSet, bool IsEdit, int CropID, QWidget *Parent = nullptr);

    QLineEdit *edClass() const { return FClass; }
    QLineEdit *edBasePrice() const { return FPrice; }
    QLineEdit *edCACode() const { return FCACode; }
    bool Renamed() const { return FRenamed; }
    std::exception_ptr PostError() const { return FPostError; }
    void btOKClick();

private:
    TDataSet *FDataSet;
    bool FIsEdit;
    int FCropID;
    QString FStartClass;
    bool FRenamed = false;
    std::exception_ptr FPostError;
    QLineEdit *FClass;
    QLineEdit *FPrice;
    QLineEdit *FCACode;
};

namespace fmHarvestClass {

// CropID: the crop the crop setup shows; the new class belongs to it.
bool ShowAddHarvestClass(TDataSet *ClassTable, int CropID);
bool ShowEditHarvestClass(TDataSet *ClassTable);
bool DeleteHarvestClass(TDataSet *ClassTable);

} // namespace fmHarvestClass
