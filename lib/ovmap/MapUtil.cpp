/*
 * Small helpers for the map dialogs: running a file dialog that remembers its folder, opening a
 * menu below a control, filling an object type list, and building and updating a pair of status
 * labels. They are independent of one another except that ShowOnStatusPanels writes to labels such
 * as StatusPanels creates.
 */
#include "lib/ovmap/MapUtil.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovmap/MapView.h"
#include "lib/ovmapbase/MapCoords.h"
#include "lib/ovmapbase/MapStore.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>

#include <algorithm>

namespace MapUtil {
namespace {

const QString AllFiles = QStringLiteral("All Files (*.*)|*.*");
const QString LastPathKey = QStringLiteral("MA_LastPath");

} // namespace

bool DialogExecute(QFileDialog *Dialog, const QString &Filter)
{
    Dialog->setDirectory(ConfigFiler::GetConfigString(LastPathKey, QString()));
    // "@" means the filters already set on the dialog are used and left in place.
    const bool keep = Filter == QLatin1String("@");
    if (!keep) {
        QString filter = Filter;
        // "Bitmaps|*.bmp" becomes "Bitmaps|*.bmp|All Files (*.*)|*.*", and an empty filter becomes
        // the all-files entry alone. A filter that already contains *.* is not extended.
        if (!filter.contains(QLatin1String("*.*")))
            filter = filter.isEmpty() ? AllFiles : filter + QLatin1Char('|') + AllFiles;
        Dialog->setNameFilters(QtNameFilters(filter));
    }
    const bool accepted = Dialog->exec() == QDialog::Accepted;
    // Cancelling leaves the remembered folder as it was; with several files the first one's folder
    // counts.
    if (accepted && !Dialog->selectedFiles().isEmpty())
        ConfigFiler::SetConfigString(LastPathKey, QFileInfo(Dialog->selectedFiles().constFirst()).absolutePath());
    // Puts back a neutral filter so that a dialog object used again does not keep this call's
    // filter.
    if (!keep)
        Dialog->setNameFilters(QtNameFilters(QStringLiteral("All files (*.*)|*.*")));
    return accepted;
}

void PopMenu(QMenu *Menu, QObject *Sender)
{
    auto *control = qobject_cast<QWidget *>(Sender);
    if (!control || !Menu)
        return;
    // x and y are relative to the parent, so the point is mapped through the parent; a window
    // without one maps its own lower left corner instead.
    const QPoint below(control->x(), control->y() + control->height() + 1);
    Menu->popup(control->parentWidget() ? control->parentWidget()->mapToGlobal(below)
                                        : control->mapToGlobal(QPoint(0, control->height() + 1)));
}

void FillObjectTypes(QObject *Control, const std::vector<int> &Types, int Selected)
{
    auto *combo = qobject_cast<QComboBox *>(Control);
    if (!combo)
        return;
    combo->clear();
    int selected = -1;
    for (const int code : Types) {
        const auto entry = std::find_if(std::begin(ObjectEntries), std::end(ObjectEntries),
                                        [code](const TObjectTypeEntry &e) { return e.Code == code; });
        // Unknown codes are skipped, so a combo row need not match the index in Types: if the
        // second of three codes is unknown, the third lands in row 1. The selected row is
        // therefore taken from the combo's count just before adding.
        if (entry == std::end(ObjectEntries))
            continue;
        if (code == Selected && selected < 0)
            selected = combo->count();
        combo->addItem(QLatin1String(entry->Name));
    }
    combo->setCurrentIndex(selected >= 0 ? selected : combo->count() ? 0 : -1);
}

// The labels belong to Parent, but the returned layout has no parent yet and the caller must add
// it to one.
QHBoxLayout *StatusPanels(QWidget *Parent, QLabel *&Panel1, int Width1, QLabel *&Panel2, int Width2)
{
    auto *status = new QHBoxLayout;
    Panel1 = new QLabel(Parent);
    Panel1->setFixedWidth(Width1);
    Panel2 = new QLabel(Parent);
    Panel2->setFixedWidth(Width2);
    for (QLabel *panel : {Panel1, Panel2}) {
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        status->addWidget(panel);
    }
    status->addStretch();
    return status;
}

void ShowOnStatusPanels(const TMapView *View, int Statistic, const void *Data, QLabel *Measure, QLabel *Position)
{
    // The ID decides what Data points to, a TLogPoint or a TMapObject. A null point leaves the
    // position text standing, while a null object clears the measure; other IDs are ignored.
    if (Statistic == siCoordsChanged && Data)
        Position->setText(MapCoords::LogPtToText(View->CoordSystem(), *static_cast<const TLogPoint *>(Data),
                                                 View->CoordDisplay));
    else if (Statistic == siObjectChanged)
        Measure->setText(Data ? static_cast<const TMapObject *>(Data)->MeasureString() : QString());
}

} // namespace MapUtil
