#pragma once
// The chemical database's report form: one banded report whose columns are laid out at run time from column
// layouts, on a saved report query of the chemical database filtered by the options dialog's lists. Leading
// values that repeat the row above are left blank; the Modes of Action listing prints each mode once in a group
// header with its groups below.

#include "lib/kestrabase/KestrabaseReports.h"
#include "lib/ovdata/ovData.h"
#include "platform/report/QuickRpt.h"

#include <array>

class QListWidget;

class TKestrabaseReport : public TQuickRep {
public:
    // FormCreate: the bands, the page number and footer label right-aligned in their bands.
    TKestrabaseReport();
    ~TKestrabaseReport() override;

    // Parses a layout text into the current column settings; the caption or field name that is left.
    QString ExtractPropertyValues(const QString &Spec);
    const KestrabaseReports::TColumnSettings &ColumnSettings() const { return FSettings; }
    // Lays the columns out on the band from position 5, each after the one before plus the column gap.
    void CreateQRLabels(TQRCustomBand *Band, const QStringList &Specs);
    void CreateQRDBTextControls(TQRCustomBand *Band, const QStringList &Specs);
    void QryFilterRecord(TDataSet *DataSet, bool &Accept);
    void DetailsBeforePrint(TQRCustomBand *Band, bool &PrintBand);
    void DetailsAfterPrint(TQRCustomBand *Band, bool BandPrinted);

    // Sets the kind's query, columns, filter fields and gap (DoKestrabaseReport's step 4); false outside 0-12.
    bool SetupKind(const QString &Name, int Kind, const std::array<QListWidget *, 3> &Lists);

    TovQuery Qry;
    TQRBand *TitleBand, *PageHeaderBand, *ColumnHeaderBand, *DetailBand, *PageFooterBand, *SummaryBand;
    TQRGroup *GroupHeader, *GroupHeader2;
    TQRChildBand *GroupChild;
    TQRBand *GroupFooter, *GroupFooter2;
    TQRLabel *lblTitle, *lblFooter;
    TQRSysData *sdPage, *sdDateTime;

    const QString &ReportName() const { return FName; }
    int ReportKind() const { return FKind; }
    int ColumnGap() const { return FColumnGap; }
    const std::array<QString, 3> &FilterFields() const { return FFilterFields; }
    bool SuppressRepeats() const { return FSuppressRepeats; }
    void SetSuppressRepeats(bool Value) { FSuppressRepeats = Value; }

private:
    template <class TItem> void LayOut(TQRCustomBand *Band, const QStringList &Specs);

    KestrabaseReports::TColumnSettings FSettings;
    QString FName;
    int FKind = -1;
    int FColumnGap = 10;
    std::array<QListWidget *, 3> FLists{};
    std::array<QString, 3> FFilterFields;
    bool FSuppressRepeats = true;
    QStringList FPrevious;
};

namespace KestrabaseReportForm {

// Builds, fills, filters and previews one report; the lists are the options dialog's (an unused one has no filter
// field). "There are no records..." when no row is left; nothing when the query does not open.
void DoKestrabaseReport(const QString &Name, int Kind, QListWidget *List1, QListWidget *List2, QListWidget *List3);

} // namespace KestrabaseReportForm
