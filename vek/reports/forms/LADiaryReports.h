#pragma once
// The printed livestock activities diary: the rows of the report table LaDiaryReport (filled beforehand by the
// diary's lines) grouped by date or by paddock, a job's notes once under its first row.

#include "vek/reports/forms/StdListReport.h"

#include <QSet>
#include <QString>

class TDataSet;

class TLADByDate : public T_StdListingForm {
public:
    TLADByDate();
    QString ClassName() const override { return QStringLiteral("TLADByDate"); }

    bool ShowNotes = true;
    // The jobs whose notes have printed: grouped by paddock a job's rows are apart, and its notes still print once.
    QSet<int> NotesPrinted;

    TQRLabel *lblFarm, *lblPdk, *lblMSBNo;
    TQRDBText *txtFarm, *txtPdk, *txtGroup;
    TQRChildBand *NotesBand;

    // The row test while filtering: the farm and paddock selection, else a selected item named in the row's Item.
    static bool FilterRecord(TDataSet *DataSet);

protected:
    void QRStartReport() override;
};

namespace LADiaryReports {

// Previews the report table grouped by date; AllRows drops the record filter, ShowNotes prints the jobs' notes.
void ShowLADiaryByDateReport(const QString &Title, bool AllRows, bool ShowNotes);
// The same grouped by paddock, each paddock's rows by date.
void ShowLADiaryByPaddockReport(const QString &Title, bool AllRows, bool ShowNotes);

} // namespace LADiaryReports
