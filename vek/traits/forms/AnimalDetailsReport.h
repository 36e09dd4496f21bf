#pragma once
// "Individual Animal Report": one animal's identities and particulars and, as asked, its parents, weighings,
// single and multiple traits, matings, pregnancy tests, progeny, movements, supplementary feedings, veterinary and
// husbandry tasks, breeding values and breed indexes, each section with its column heads (and totals where kept).

#include "vek/animals/DetailsReportOptions.h"
#include "vek/reports/forms/StdListReport.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

class TfmSARep_AnimalDetails : public T_StdListingForm {
public:
    TfmSARep_AnimalDetails();
    ~TfmSARep_AnimalDetails() override;
    QString ClassName() const override { return QStringLiteral("TfmSARep_AnimalDetails"); }

    // Opens the animal's row and the queries of the sections asked for.
    void Prepare(int AnimalID, const TSARepPara &Options);

    // One section: its heading and column heads, a line per row of its query, an optional totals line.
    struct TSection {
        QString Name;
        QStringList Captions;
        QList<int> Widths;
        QString SQL;
        std::function<QStringList(TDataSet *)> Cells;
        std::function<QStringList(const QList<QStringList> &)> Totals;
        TQRBand *Header = nullptr, *Line = nullptr, *Footer = nullptr;
        QList<TQRLabel *> LineLabels, FooterLabels;
    };
    QList<TSection> Sections;
    TQRChildBand *ParentsBand;
    TQRLabel *lblStatusDateCaption, *lblStatusDate, *lblSex, *lblAge, *lblAgeDays, *lblStatus;

private:
    void AddSection(const QString &Name, const QStringList &Captions, const QList<int> &Widths, const QString &SQL,
                    std::function<QStringList(TDataSet *)> Cells,
                    std::function<QStringList(const QList<QStringList> &)> Totals = {});
    TDateTime FBirthDate = 0;
};

namespace AnimalDetailsReport {
// Builds, previews and frees the report.
void ShowAnimalDetailsReport(int AnimalID, const TSARepPara &Options);
// The caption of the status date by status (empty: none printed).
QString StatusDateCaption(int Status);
// A movement's kind by its operation (and for 1154 its comment).
QString MovementComment(int OperationID, const QString &Comment);
} // namespace AnimalDetailsReport
