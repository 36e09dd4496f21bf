/*
 * Shows the map areas of one job in a modal list window and tells the caller whether the user
 * pressed OK. JobMapAreas supplies the rows first, so a job with none gets a message and no window
 * is built. The area unit is looked up once and its short name is put after each area figure. An
 * exception along the way goes to the error trap and counts as false.
 */
#include "vek/farmmap/forms/JobMapReport.h"

#include "lib/ovmapbase/MapCoords.h"
#include "lib/ovmapbase/UnitInfo.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/AreaUnit.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace FarmMap {

bool ShowJobMapReport(const QString &Table, const QString &Title, int JobNo, int PdkID, QWidget *Parent)
{
    try {
        const QList<TJobMapArea> areas = JobMapAreas(Table, JobNo, PdkID);
        if (areas.isEmpty()) {
            VekMessage::ShowMessageBox(QStringLiteral("Map Report"), QStringLiteral("Information"),
                                       QStringLiteral("There are no areas to show for this job."), VekMessage::mkNote,
                                       VekMessage::taCenter);
            return false;
        }
        const TUnitInfo *unit = dbRecs::GlobalAreaUnit();
        // The unit is only a label here: the area figures are shown as they come, with "ha" when
        // no global area unit is set.
        const QString unitName = unit ? unit->NameShort : QStringLiteral("ha");

        // The dialog lives on the stack and is the Qt parent of the widgets below, so they are
        // freed with it on return.
        QDialog dialog(Parent);
        dialog.setObjectName(QStringLiteral("JobMapReport"));
        dialog.setWindowTitle(QStringLiteral("Map Report"));
        auto *layout = new QVBoxLayout(&dialog);
        auto *title = new QLabel(Title, &dialog);
        title->setObjectName(QStringLiteral("lblTitle"));
        QFont bold = title->font();
        bold.setBold(true);
        bold.setPointSizeF(bold.pointSizeF() * 1.2);
        title->setFont(bold);
        layout->addWidget(title);
        auto *list = new QTreeWidget(&dialog);
        list->setObjectName(QStringLiteral("tvAreas"));
        list->setRootIsDecorated(false);
        list->setHeaderLabels({QStringLiteral("Farm"), QStringLiteral("Paddock"), QStringLiteral("Crop"),
                               QStringLiteral("Area"), QStringLiteral("Map Objects"), QStringLiteral("Map Area")});
        for (const TJobMapArea &a : areas) {
            auto *item = new QTreeWidgetItem(list);
            item->setText(0, a.Farm);
            item->setText(1, a.Pdk);
            item->setText(2, a.CropCode);
            item->setText(
                3, QStringLiteral("%1 %2").arg(SysUtils::FormatFloat(QStringLiteral("0.###"), a.Area), unitName));
            item->setText(4, QString::number(a.ObjectIDs.size()));
            // The map area cell stays blank unless the figure is above 0.
            item->setText(5, a.MapArea > 0 ? MapCoords::BestTextArea(a.MapArea) : QString());
        }
        // This sizes the columns once, so it must come after the rows are filled; the user can
        // still drag them.
        list->header()->resizeSections(QHeaderView::ResizeToContents);
        layout->addWidget(list);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        layout->addWidget(buttons);
        dialog.resize(560, 320);
        return dialog.exec() == QDialog::Accepted;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("ShowJobMapReport"));
        return false;
    }
}

} // namespace FarmMap
