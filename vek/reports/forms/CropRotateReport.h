#pragma once
// The crop rotation report: "5 or 10 Year Rotation Report..." asks the start season, the span and the layout; the
// listing prints one column per season, one row per paddock (concise) or per paddock and crop code (full),
// grouped by farm with a new page per farm, keeping the farms of the user's farm filter.

#include "vek/base/widgets/KeyForms.h"
#include "vek/reports/forms/StdListReport.h"

#include <QString>

class QCheckBox;
class QRadioButton;
class QSpinBox;

class TRotationRepForm : public T_KeyDlgForm {
    Q_OBJECT
public:
    explicit TRotationRepForm(QWidget *Parent = nullptr);
    QSpinBox *seStartYear;
    QRadioButton *rbSpan[3];
    QCheckBox *cbConcise;
    int SpanIndex() const;
};

class TCropRotateFrom : public T_StdListingForm {
public:
    TCropRotateFrom();
    QString ClassName() const override { return QStringLiteral("TCropRotateFrom"); }

    QString StartSeason, EndSeason;
    int SpanIndex = 1;
    bool Concise = true;

    TQRLabel *lblPaddock, *lblNote;
    TQRDBText *dbPaddock, *dbPdkGroup;

    // Opens the crosstab; false (after the error trap) when it fails.
    bool PopulateWorkTable();
    bool QryFilterRecord(TDataSet *DataSet);
    // The rightmost edge of the column-heading and detail controls, each counting as left + 1.1 x width.
    int ColumnsRight() const;

protected:
    void QRPreview() override;

private:
    bool FColumnsMade = false;
};

namespace CropRotateReport {

// The outputs are copied back whatever the button; true only for OK.
bool AskCropRotationOptions(QString &StartSeason, int &SpanIndex, bool &Concise);
// A start season that is not a number raises a conversion error before anything is built.
void PreviewCropRotationReport(const QString &StartSeason, int SpanIndex, bool Concise);

} // namespace CropRotateReport
