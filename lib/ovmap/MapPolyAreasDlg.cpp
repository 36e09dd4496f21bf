#include "lib/ovmap/MapPolyAreasDlg.h"

#include "lib/ovmap/MapDialogFrame.h"
#include "lib/ovmap/MapView.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TPolygonAreasDialog::TPolygonAreasDialog(TMapView *View, QWidget *Parent) : QDialog(Parent), FView(View)
{
    auto *body = new QVBoxLayout;
    grdAreas = new QTableWidget(0, 2, this);
    grdAreas->setObjectName(QStringLiteral("grdAreas"));
    grdAreas->setHorizontalHeaderLabels({QStringLiteral("Map Layer"), QStringLiteral("Area")});
    grdAreas->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grdAreas->verticalHeader()->hide();
    grdAreas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAreas->setColumnWidth(0, 224);
    grdAreas->setColumnWidth(1, 84);
    grdAreas->setMinimumWidth(224 + 84 + 24);
    body->addWidget(grdAreas);
    cbInView = new QCheckBox(QStringLiteral("Only show objects that are entirely in view."), this);
    cbInView->setChecked(true);
    body->addWidget(cbInView);
    const MapDialogFrame::TButtons buttons =
        MapDialogFrame::Build(this, QStringLiteral("Object Areas"), QStringLiteral("Show Object Areas"), body, 0);
    btnOK = buttons.OK;
    buttons.Cancel->hide();
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cbInView, &QCheckBox::toggled, this, [this] { AppHooks::Guarded([this] { UpdateAreas(); }); });
}

void TPolygonAreasDialog::UpdateAreas()
{
    TMapWaitCursor wait;
    grdAreas->setRowCount(0);
    const bool inView = cbInView->isChecked();
    const TMapRect window = FView->MapWindow();
    for (int i = 0; i < FView->VisibleLayerCount(); ++i) {
        const TVisibleLayer *entry = FView->GetVisibleLayer(i);
        if (!entry->Shown || !entry->Layer)
            continue;
        double sum = 0;
        for (TMapObject *object : entry->Layer->Objects()) {
            if (object->ObjectType != 1 && object->ObjectType != 4 && object->ObjectType != 11)
                continue;
            if (inView && !MapCoords::IsRectInside(object->BoundRect(), window))
                continue;
            sum += object->Area();
        }
        if (sum <= 0)
            continue;
        const int row = grdAreas->rowCount();
        grdAreas->insertRow(row);
        grdAreas->setItem(row, 0, new QTableWidgetItem(entry->Layer->Description()));
        auto *area = new QTableWidgetItem(MapCoords::BestTextArea(sum));
        area->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdAreas->setItem(row, 1, area);
    }
}
