#pragma once
// The general-purpose diary's option dialogs (numeric data types, reminder labels, keyword search, date range),
// its two listing reports (numeric readings, reminder dates) and the numeric data graph window.

#include "platform/rtl/SysUtils.h"
#include "vek/reports/forms/GraphForm.h"
#include "vek/reports/forms/StdListReport.h"
#include "vek/base/widgets/KeyForms.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TDatePanel;

// The common shape of the option dialogs: a heading, the dialog's own controls and the period panel.
class TGPDOptionsForm : public T_KeyDlgForm {
    Q_OBJECT
public:
    TGPDOptionsForm(const QString &Title, int HelpContext, QWidget *Parent = nullptr);
    TDatePanel *DatePanel() const { return FDatePanel; }
    QLabel *Heading() const { return FHeading; }

protected:
    // Where descendants put their controls (above the period panel).
    class QVBoxLayout *Body() const { return FBody; }
    void resizeEvent(QResizeEvent *Event) override;

private:
    QWidget *FContent;
    QLabel *FHeading;
    class QVBoxLayout *FBody;
    TDatePanel *FDatePanel;
};

// Tick boxes of names (numeric data types or reminder labels).
class TGPDTickListForm : public TGPDOptionsForm {
    Q_OBJECT
public:
    TGPDTickListForm(const QString &Title, int HelpContext, const QString &BoxCaption, const QStringList &Names,
                     bool NeedOneTicked, QWidget *Parent = nullptr);
    QListWidget *Names() const { return FList; }
    QStringList Ticked() const;
    void SetTicked(const QStringList &Names);

private:
    QListWidget *FList;
    bool FNeedOne;
    void UpdateOK();
};

class TGPDReportInfoForm : public TGPDOptionsForm {
    Q_OBJECT
public:
    explicit TGPDReportInfoForm(QWidget *Parent = nullptr);
    QLineEdit *SearchText() const { return FEdit; }

protected:
    void showEvent(QShowEvent *Event) override;

private:
    QLineEdit *FEdit;
};

namespace GPDiaryReportForms {

// A listing of the diary's kind on the client database: no groups, no totals.
void PlainListing(T_StdListingForm &Form);

// The diary's numeric data types and reminder labels, in list order.
QStringList NumericTypeNames();
QStringList ReminderLabelNames();

// True when closed with OK. Types is replaced by the ticked names; Labels gets the ticked labels appended.
bool AskNumericDataOptions(QStringList &Types, TDateTime &FromDate, TDateTime &ToDate);
bool AskReminderReportOptions(QStringList &Labels, TDateTime &FromDate, TDateTime &ToDate);
bool AskDiarySearch(QString &Text, TDateTime &FromDate, TDateTime &ToDate);
// A period alone (the notes print of the diary): the reports' date selection.
bool AskDateRange(TDateTime &FromDate, TDateTime &ToDate);

// The reports' statements.
QString NumericDataSQL(const QStringList &Types, TDateTime FromDate, TDateTime ToDate);
QString ReminderDatesSQL(int ClientID, const QStringList &Labels, TDateTime FromDate, TDateTime ToDate);

void ShowNumericDataReport();
void ShowReminderDatesReport();
void ShowNumericDataGraph();

} // namespace GPDiaryReportForms

class TNumericDataRepForm : public T_StdListingForm {
public:
    TNumericDataRepForm();
    QString ClassName() const override { return QStringLiteral("TNumericDataRepForm"); }
};

class Tqrep_ReminderDates : public T_StdListingForm {
public:
    Tqrep_ReminderDates();
    QString ClassName() const override { return QStringLiteral("Tqrep_ReminderDates"); }
};

// The numeric data graph: one line per chosen type over the chosen period.
class TGPDGraph : public TGraphForm {
    Q_OBJECT
public:
    explicit TGPDGraph(QWidget *Parent = nullptr);
    ~TGPDGraph() override;

    const QStringList &Types() const { return FTypes; }
    TDateTime FromDate = 0, ToDate = 0;
    // Whether the last selection was confirmed.
    bool Selected = false;

    // Asks for the types and period and, when confirmed, draws them.
    bool SelectData();

private:
    QStringList FTypes;
};
