#pragma once
// Two of the trait browser's small windows: "Single Trait/Weight Dates", which chooses the single traits whose
// recording dates become columns and the format the dates are shown in, and "Progress", shown without waiting
// while a merge or a calculation fills a column, with the browser disabled until it closes.

#include "vek/base/widgets/KeyForms.h"

#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class TDataSet;

class TfmSingleDateAsColumn : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfmSingleDateAsColumn(TDataSet *BrowserQuery, QWidget *Parent = nullptr);
    QListWidget *lbxTraits;
    QPushButton *btnSelectAll, *btnDeselectAll, *btnInvert;
    QLineEdit *edtFormat;
    QLabel *lblExample;
    QPushButton *btnOK, *btnCancel;
    // The IDs of the selected lines.
    QStringList ChosenIDs() const;
    void ShowExample();
};

class TfmProgressBar : public QDialog {
    Q_OBJECT
public:
    explicit TfmProgressBar(QWidget *Parent = nullptr);
    QLabel *lblText, *lblPercent;
    QProgressBar *pbProgress;
    QPushButton *btnCancel;
    bool Cancelled = false;
};

namespace BrowseTools {

// Fills IDs with the chosen traits' IDs and DateFormat with the format, which is kept for the next time; False on
// Cancel.
bool AskSingleDateColumns(TDataSet *BrowserQuery, QStringList &IDs, QString &DateFormat);

// The progress window over the browser: opened (Open true) with the text and the maximum, or closed (Open false),
// when the browser is enabled again.
void ShowBrowseProgress(QWidget *Browser, const QString &Text, bool Open, int Maximum, bool ShowCancel);
// The bar at Position; answers whether Cancel was pressed.
bool StepBrowseProgress(int Position);
// The window while it is open, else none.
TfmProgressBar *BrowseProgress();

} // namespace BrowseTools
