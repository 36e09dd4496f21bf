/*
 * Lets the user mark fields by clicking rows of a grid. The form works on the caller's own field
 * list: a click flips a field's flag there, and Paint() then redraws the row colours and the count
 * from those flags. The grid keeps no selection of its own, so the list is the one place where the
 * choice is held.
 */
#include "lib/ovmap/MapFileShapeFieldSelector.h"

#include "lib/ovmap/MapDialogFrame.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// Fields is kept as a reference, so the list must outlive the form and keep its size while the
// form is open.
TMapFileShapeFieldSelectorForm::TMapFileShapeFieldSelectorForm(const QString &DBFFileName,
                                                               MapFileShape::TShapeFields &Fields,
                                                               const QList<QByteArray> &Descriptors, QWidget *Parent)
    : QDialog(Parent), FFields(Fields)
{
    auto *body = new QVBoxLayout;
    auto *intro = new QLabel(QStringLiteral("ESRI files support many labels per shape.  These can be imported as "
                                            "label objects. "));
    intro->setWordWrap(true);
    body->addWidget(intro);
    body->addWidget(new QLabel(QStringLiteral("Click on each row to indicate which fields will be imported as labels...")));
    // Row 0 is a blank top row and field i sits in row i + 1, so 3 fields make 4 rows.
    Grid = new QTableWidget(int(Fields.size()) + 1, 2);
    Grid->horizontalHeader()->hide();
    Grid->verticalHeader()->hide();
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Qt's selection colour would cover the yellow that marks a chosen field.
    Grid->setSelectionMode(QAbstractItemView::NoSelection);
    Grid->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < Fields.size(); ++i) {
        Grid->setItem(i + 1, 0, new QTableWidgetItem(Fields[i].Name));
        Grid->setItem(i + 1, 1,
                      new QTableWidgetItem(MapFileShape::ShapeFieldSample(DBFFileName, Fields[i].Name, Descriptors)));
    }
    Grid->setItem(0, 0, new QTableWidgetItem);
    Grid->setItem(0, 1, new QTableWidgetItem);
    // With no fields, row 0 is the only row there is.
    Grid->setCurrentCell(Fields.isEmpty() ? 0 : 1, 0);
    body->addWidget(Grid);
    laCount = new QLabel(QStringLiteral("0 Labels Selected"));
    QFont bold = laCount->font();
    bold.setBold(true);
    laCount->setFont(bold);
    body->addWidget(laCount);
    const MapDialogFrame::TButtons buttons = MapDialogFrame::Build(
        this, QStringLiteral("Import ESRI Mapping Data"), QStringLiteral("Select Label Field"), body, 0);
    btnOK = buttons.OK;
    // Names a scripted run gives its steps to.
    setObjectName(QStringLiteral("MapFileShapeFieldSelectorForm"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = buttons.Cancel;
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Grid, &QTableWidget::cellClicked, this, [this](int Row, int) { RowClick(Row); });
    // Shows fields that arrive already selected, and puts their number in place of the starting
    // "0".
    Paint();
}

void TMapFileShapeFieldSelectorForm::RowClick(int Row)
{
    // With 3 fields, rows 1 to 3 are taken and row 2 flips FFields[1]; the blank row 0 and
    // anything past the last field are ignored.
    if (Row < 1 || Row > FFields.size())
        return;
    FFields[Row - 1].Info.Selected = !FFields[Row - 1].Info.Selected;
    Paint();
}

void TMapFileShapeFieldSelectorForm::Paint()
{
    int selected = 0;
    for (int i = 0; i < FFields.size(); ++i) {
        const bool on = FFields[i].Info.Selected;
        selected += on;
        for (int c = 0; c < 2; ++c) {
            // item() gives null for a cell never filled, so the constructor has to set both
            // columns of each field row before the first Paint(). The text colour is fixed as
            // well, to stay readable on yellow or white under a dark theme.
            Grid->item(i + 1, c)->setBackground(on ? Qt::yellow : Qt::white);
            Grid->item(i + 1, c)->setForeground(Qt::black);
        }
    }
    laCount->setText(QString::number(selected) + QStringLiteral(" Labels Selected"));
}

namespace MapFileShapeFieldSelector {

bool ShowMapFileShapeFieldSelector(const QString &DBFFileName, MapFileShape::TShapeFields &Fields,
                                   const QList<QByteArray> &Descriptors)
{
    TMapFileShapeFieldSelectorForm form(DBFFileName, Fields, Descriptors);
    // The clicks have already changed Fields by now, on Cancel too; the result only tells whether
    // OK ended the dialog.
    return form.exec() == QDialog::Accepted;
}

} // namespace MapFileShapeFieldSelector
