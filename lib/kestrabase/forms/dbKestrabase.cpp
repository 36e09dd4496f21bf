/*
 * Fills controls with a pick list's query and dresses the hazard and schedule labels; both
 * functions carry out what FillSpec and HazardStyle decide, so a new list or colour rule belongs
 * there.
 */
#include "lib/kestrabase/forms/dbKestrabase.h"

#include "lib/kestrabase/forms/KestrabaseGlobal.h"

#include <QLabel>

namespace dbKestrabase {

void Fill(TKestrabaseFill Kind, QObject *Target)
{
    const TFillSpec spec = FillSpec(Kind);
    KestrabaseGlobal::FillObject(Target, spec.SQL, spec.DisplayField, spec.ValueField, spec.Mapped);
}

void ApplyHazardStyle(QLabel *Hazard, QLabel *Schedule, const QLabel *TypeText, const QString &ScheduleValue,
                      const QString &HazardNotes)
{
    if (!Hazard)
        return;
    const THazardStyle style = HazardStyle(ScheduleValue, HazardNotes);
    // Font and palette start afresh from the type text when there is one, so a plain schedule
    // drops the bold and colour that the previous product left behind.
    QFont font = TypeText ? TypeText->font() : Hazard->font();
    QPalette palette = TypeText ? TypeText->palette() : Hazard->palette();
    if (style.Colour != THazardStyle::Plain) {
        font.setBold(style.Bold);
        palette.setColor(QPalette::WindowText, style.Colour == THazardStyle::Green ? Qt::darkGreen : Qt::red);
    }
    Hazard->setFont(font);
    Hazard->setPalette(palette);
    Hazard->setToolTip(style.Hint);
    Hazard->setCursor(style.HandCursor ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (Schedule) {
        Schedule->setToolTip(Hazard->toolTip());
        Schedule->setCursor(Hazard->cursor());
        Schedule->setFont(Hazard->font());
    }
}

} // namespace dbKestrabase
