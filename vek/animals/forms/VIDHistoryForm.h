#pragma once
// The window of an animal's earlier Visual IDs or electronic IDs.

#include "vek/base/widgets/KeyForms.h"

class QLabel;
class QPushButton;
class QTableWidget;

class TfmSA_VIDHistory : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfmSA_VIDHistory(QWidget *Parent = nullptr);

    QLabel *pnlTitle;
    QTableWidget *grdHistory;
    QPushButton *btnOK;

    // Fills the grid from the history table's rows of the animal, newest first; the number of rows.
    int Load(const QString &Column, const QString &Table, const QString &ColumnLabel, int AnimalID);

    // The animal's replaced Visual IDs (or electronic IDs), titled by the given text; without any an information
    // message and no window.
    static void ShowVisualIDHistory(const QString &Title, int AnimalID);
    static void ShowElectronicIDHistory(const QString &Title, int AnimalID);
};
