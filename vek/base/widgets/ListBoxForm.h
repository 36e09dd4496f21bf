#pragma once
// A small list dialog: a title, a line of text and a multi-select list of captions, closed by OK or Cancel. The
// caller reads which rows are selected when it closes, whichever button closed it.

#include <QDialog>
#include <QList>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

class TListBoxForm : public QDialog {
    Q_OBJECT
public:
    TListBoxForm(const QString &Caption, const QString &Title, const QString &Text, const QStringList &Items,
                 QWidget *Parent = nullptr);
    QLabel *lblTitle, *lblText;
    QListWidget *lbItems;
    QPushButton *btnOK, *btnCancel;
    // The selected rows, in list order.
    QList<int> SelectedRows() const;
    void SelectAll(bool Select);
};

namespace ListBoxForm {
// Shows the list with every row selected (AllSelected) or none, modally; the rows selected when it closed, and in
// Accepted whether OK closed it.
QList<int> ShowListBox(const QString &Caption, const QString &Title, const QString &Text, const QStringList &Items,
                       bool AllSelected, bool *Accepted = nullptr);
} // namespace ListBoxForm
