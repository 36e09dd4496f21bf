#pragma once
// The chemical database's report options: the browser's reports menu (each item's data is its report kind) and
// the dialog in which the user narrows one report by up to three lists before generating it. The dialog stays open
// for further runs until "&Close".

#include <QDialog>

#include <array>

class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;

class TfmReportSel : public QDialog {
    Q_OBJECT
public:
    explicit TfmReportSel(QWidget *Parent = nullptr);

    // Fills and labels the lists for the kind and shows one, two or three of them.
    void Setup(const QString &Name, int Kind);
    // "Generate &Report" is enabled only while every shown list has items.
    void UpdateGenerate();
    // Tags 0-2 select all, none, or invert the first list; 3-5 the second; 6-8 the third.
    void SelectionClick(int Tag);
    int VisibleLists() const;

    QLabel *pnlTitle;
    std::array<QLabel *, 3> Labels{};
    std::array<QListWidget *, 3> Lists{};
    std::array<std::array<QPushButton *, 3>, 3> Buttons{};
    QPlainTextEdit *memInfo;
    QPushButton *btnGenerate, *btnClose;

    const QString &ReportName() const { return FName; }
    int ReportKind() const { return FKind; }

private:
    QString FName;
    int FKind = -1;
};

namespace KestrabaseReportSel {

// Shows the options dialog modally for the report kind; the menu caption gives the report's name.
void DoReportOptionsSelection(const QString &Caption, int Kind);
// The thirteen report commands, each opening its options dialog.
QMenu *BuildReportsMenu(QWidget *Parent);
// The open options dialog (nullptr otherwise).
TfmReportSel *OpenDialog();

} // namespace KestrabaseReportSel
