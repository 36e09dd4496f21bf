/*
 * Lets the user choose one object from a list of overlapping ones. The constructor fills a table
 * with one row per object, in list order, and Selected turns the current row back into the object
 * at the same index. UserPickObject runs the dialog and reads the selection only after it was
 * accepted. The dialog holds bare pointers, so the objects must outlive it.
 */
#include "lib/ovmap/MapPickObject.h"

#include "lib/ovmap/MapDialogFrame.h"
#include "lib/ovmapbase/MapGlobal.h"
#include "lib/ovmapbase/MapStore.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TMapPickObjectForm::TMapPickObjectForm(const QList<TMapObject *> &Objects, QWidget *Parent)
    : QDialog(Parent), FObjects(Objects)
{
    auto *body = new QVBoxLayout;
    auto *text = new QLabel(QStringLiteral("I have found several objects that are overlapping.    Select the desired "
                                           "object, and click OK."),
                            this);
    text->setWordWrap(true);
    body->addWidget(text);
    grdObjects = new QTableWidget(0, 4, this);
    grdObjects->setObjectName(QStringLiteral("grdObjects"));
    grdObjects->setHorizontalHeaderLabels(
        {QStringLiteral("Object"), QStringLiteral("Points"), QStringLiteral("Layer"), QStringLiteral("Area")});
    grdObjects->verticalHeader()->hide();
    grdObjects->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdObjects->setSelectionMode(QAbstractItemView::SingleSelection);
    grdObjects->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const int widths[] = {86, 64, 180, 65};
    for (int c = 0; c < 4; ++c)
        grdObjects->setColumnWidth(c, widths[c]);
    // The four column widths make 395 pixels; the extra 24 leave room for the frame and a scroll
    // bar.
    grdObjects->setMinimumWidth(86 + 64 + 180 + 65 + 24);
    body->addWidget(grdObjects);
    const MapDialogFrame::TButtons buttons =
        MapDialogFrame::Build(this, QStringLiteral("Choose Object"), QStringLiteral("Overlapping Objects!"), body, 0);
    btnOK = buttons.OK;
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    // The first click of a double click already makes its row current, so accepting is enough for
    // Selected to find it.
    connect(grdObjects, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);

    MapGlobal::PushCursorWait();
    grdObjects->setRowCount(int(FObjects.size()));
    for (int r = 0; r < FObjects.size(); ++r) {
        TMapObject *object = FObjects.at(r);
        const QString cells[] = {ObjectTypeToStr(object->ObjectType), QString::number(object->PointCount()),
                                 object->Layer() ? object->Layer()->Description() : QString(), object->AreaString()};
        for (int c = 0; c < 4; ++c)
            grdObjects->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    MapGlobal::PopCursorWait();
    // Preselects a row so that OK pressed at once still returns an object.
    if (!FObjects.isEmpty())
        grdObjects->selectRow(0);
}

TMapObject *TMapPickObjectForm::Selected() const
{
    const int row = grdObjects->currentRow();
    // Row and list index must stay equal: sorting the table would make this return the wrong
    // object.
    return row >= 0 && row < FObjects.size() ? FObjects.at(row) : nullptr;
}

namespace MapPickObject {

TMapObject *UserPickObject(const QList<TMapObject *> &Objects)
{
    if (Objects.isEmpty())
        return nullptr;
    TMapPickObjectForm form(Objects);
    return form.exec() == QDialog::Accepted ? form.Selected() : nullptr;
}

} // namespace MapPickObject
