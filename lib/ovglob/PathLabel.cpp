#include "lib/ovglob/PathLabel.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>

namespace PathLabel {
namespace PathLabelDetail {

class TPathPainter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        auto *label = qobject_cast<QLabel *>(Watched);
        if (!label || Event->type() != QEvent::Paint)
            return false;
        const QRect box = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                        -label->margin());
        const QString whole = label->text();
        const QString shown = label->fontMetrics().elidedText(whole, Qt::ElideMiddle, box.width());
        label->setToolTip(shown == whole ? QString() : whole);
        QPainter painter(label);
        label->style()->drawItemText(&painter, box, int(label->alignment()), label->palette(), label->isEnabled(),
                                     shown, label->foregroundRole());
        return true;
    }
};

} // namespace PathLabelDetail

void ShowsPath(QLabel *Label)
{
    static auto *painter = new PathLabelDetail::TPathPainter();
    Label->setProperty("vekShowsPath", true);
    Label->setTextFormat(Qt::PlainText);
    Label->setWordWrap(false);
    Label->installEventFilter(painter);
}

} // namespace PathLabel
