#pragma once
// The stock return listing and its selector. The listing prints StockReturn summed by class: a page per category,
// sex, sub-category and year of birth with the opening stock, the number changes of the period and the closing
// stock. Three layouts form a chain: the client-company one (TMatedMobsForm12, with the year-to-date lines), the
// cattle-return one (TTarrowindStockReturn, never opened by itself) and the standard one (TfrmStockReturn).

#include "platform/rtl/SysUtils.h"
#include "vek/reports/forms/SelectReport.h"
#include "vek/reports/forms/StdListReport.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QComboBox;
class QSpinBox;

// One value column: its heading and the listing field it prints.
struct TStockReturnColumn {
    QString Heading;
    QString Field;
};

class TMatedMobsForm12 : public T_StdListingForm {
public:
    explicit TMatedMobsForm12(const QString &Caption = QStringLiteral("Stock Return"));
    QString ClassName() const override { return QStringLiteral("TMatedMobsForm12"); }
    void FormCreate() override;

    // The value columns, left to right.
    virtual std::vector<TStockReturnColumn> Columns() const;
    virtual bool QuvoLayout() const { return true; }
    // The year-to-date lines under the last category; without them the summary prints the report totals.
    virtual bool YearToDateLayout() const { return true; }
    virtual QString DetailMask(const QString &Field) const;

    QStringList CategoryList;
    TDateTime StartDate = 0, EndDate = 0;
    int YearBasis = 1;
    int ReportStyle = 0;

    TQRGroup *SubCatGroup = nullptr;
    TQRBand *SubCatFooter = nullptr;
    TQRChildBand *YearToDate = nullptr; // "Year To Date" under the summary's "Brought Forward"
    TQRLabel *lblYearNo = nullptr, *lblSubCatTotal = nullptr, *lblSexTotal = nullptr, *lblCategoryTotal = nullptr;
    TQRLabel *lblHerd = nullptr;
    // Switches the year-to-date lines off and takes their room.
    void HideYearToDate();

    // The year label the detail line prints for the current row.
    virtual QString YearLabelOfRow() const;
    // M of the current row's sub-category: years before the end year at which its mixed-age row starts.
    int MixedAgeOfRow(bool ByCategory) const;
    // The current row's text of the field; empty when the listing has no such field.
    QString FieldText(const QString &Field) const;
    // The category's word for the current row's sex.
    QString SexLabelOfRow() const;

protected:
    void TitleBeforePrint(TQRCustomBand *Band, bool &Print) override;

protected:
    void AddFooterSums(TQRCustomBand *Band, const QString &Name, int Top);
    int ColumnLeft(int Index) const;
    int ColumnWidth() const;

private:
    void BuildLayout();
    void FillYearToDate(TQRCustomBand *Band, bool BroughtForward);
    mutable QHash<QString, int> FMixedAge;
};

class TTarrowindStockReturn : public TMatedMobsForm12 {
public:
    explicit TTarrowindStockReturn(const QString &Caption = QStringLiteral("TRW Cattle Return"));
    QString ClassName() const override { return QStringLiteral("TTarrowindStockReturn"); }
    std::vector<TStockReturnColumn> Columns() const override;
    bool QuvoLayout() const override { return false; }
    void FormCreate() override;
    TQRLabel *lblDetailsFromSMA = nullptr, *lblSubtraction = nullptr;
};

class TfrmStockReturn : public TTarrowindStockReturn {
public:
    TfrmStockReturn();
    QString ClassName() const override { return QStringLiteral("TfrmStockReturn"); }
    void FormCreate() override;
};

// The selector "Stock Return Report": one category, a month of a year or two dates.
class TfrmStockReturnSel : public T_ReportSelector {
    Q_OBJECT
public:
    explicit TfrmStockReturnSel(QWidget *Parent = nullptr);
    void FormCreate() override;
    void FormShow() override;
    void PrepareSelections(bool Reload, bool Second) override;
    void ArrangeSelectionControls() override;
    void btDoItClick() override;
    bool MonthMode() const;
    // The period and title suffix the controls stand for.
    void Period(TDateTime &Start, TDateTime &End, QString &Suffix) const;
    QStringList SelectedCategories() const;

    QComboBox *cbMonth = nullptr;
    QSpinBox *seYear = nullptr;
};

namespace StockReturnForms {

// Builds the table and previews the listing; with ForComposite the listing is returned unpreviewed instead.
std::unique_ptr<TMatedMobsForm12> RunStockReturnReport(const QStringList &Categories, const QString &TitleSuffix,
                                                       bool ForComposite, int ReportStyle, int YearBasis,
                                                       bool HideYearToDate, TDateTime Start, TDateTime End);
// Opens the selector modally.
void ShowStockReturnReport();

} // namespace StockReturnForms
