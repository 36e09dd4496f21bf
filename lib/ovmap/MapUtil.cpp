#include "lib/ovmap/MapUtil.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovmapbase/MapStore.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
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
    const bool keep = Filter == QLatin1String("@");
    if (!keep) {
        QString filter = Filter;
        if (!filter.contains(QLatin1String("*.*")))
            filter = filter.isEmpty() ? AllFiles : filter + QLatin1Char('|') + AllFiles;
        Dialog->setNameFilters(QtNameFilters(filter));
    }
    const bool accepted = Dialog->exec() == QDialog::Accepted;
    if (accepted && !Dialog->selectedFiles().isEmpty())
        ConfigFiler::SetConfigString(LastPathKey, QFileInfo(Dialog->selectedFiles().constFirst()).absolutePath());
    if (!keep)
        Dialog->setNameFilters(QtNameFilters(QStringLiteral("All files (*.*)|*.*")));
    return accepted;
}

void PopMenu(QMenu *Menu, QObject *Sender)
{
    auto *control = qobject_cast<QWidget *>(Sender);
    if (!control || !Menu)
        return;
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
        if (entry == std::end(ObjectEntries))
            continue;
        if (code == Selected && selected < 0)
            selected = combo->count();
        combo->addItem(QLatin1String(entry->Name));
    }
    combo->setCurrentIndex(selected >= 0 ? selected : combo->count() ? 0 : -1);
}

} // namespace MapUtil
