#pragma once
// The Assign Styles dialog: one row for each record of a dataset with the record's map style as a sample; a click
// on a sample edits it, dragging a row onto another copies its style, OK writes the styles back into the records.

#include "lib/ovmapbase/MapStyle.h"

#include <QDialog>

#include <vector>

class QLabel;
class QPushButton;
class TStringGrid;
class TDataSet;

class TMapAssignStyleForm : public QDialog {
    Q_OBJECT
public:
    explicit TMapAssignStyleForm(QWidget *Parent = nullptr);
    void AddRow(const QString &Text, int Key, const TMapObjectStyle &Style);
    // The style of the row where the drag began copied onto Target's.
    void DropOn(int Source, int Target);
    // The style editor on the row's style (a polygon style in WGS84).
    void EditRow(int Row);
    int Key(int Row) const;
    TMapObjectStyle &Style(int Row) { return FStyles.at(size_t(Row)); }
    int RowCount() const;

    TStringGrid *TheGrid;
    QLabel *laHint;
    QPushButton *btnOK;
    QPushButton *btnCancel;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    std::vector<TMapObjectStyle> FStyles;
    std::vector<int> FKeys;
    int FDragRow = -1;
};

namespace MapAssignStyle {

// The display text of the current record for the kind ("cropvar": cropname and variety); empty when unknown.
QString DisplayText(TDataSet *DataSet, const QString &DisplayKind);
// True after OK, with the styles written into the records.
bool ShowAssignStyleDlg(TDataSet *DataSet, const QString &KeyField, const QString &DisplayKind);

} // namespace MapAssignStyle
