#pragma once
// What a person cannot read whole in a window of a scripted run: a column title narrower than its text, a label or
// button whose text does not fit its box, a text clipped by the widget that holds it, and a label that another
// widget covers or that lies over another widget's content. The scripted mode checks every window a run shows and
// writes one "Cut: window | widget | text (why)" line for each such text, once a run; the journeys fail on any.

#include "vek/base/VekMessage.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace ScriptedLayoutCheck {

// The texts of Window's shown widgets that are cut or covered, each as "widget | text (why)".
QStringList CutTexts(QWidget *Window);

using TWrite = std::function<void(const QString &Line)>;

// Writes a "Cut:" line for each text of Window that is cut or covered and was not written before in this run.
void CheckWindow(QWidget *Window, const TWrite &Write);

// The message box the request would show, laid out without being shown: its cut texts checked, and with
// VEK_SCREENSHOT set its picture saved ("%1" becoming "message1", "message2" ...).
void CheckMessage(const VekMessage::TMessageRequest &Request, const TWrite &Write);

} // namespace ScriptedLayoutCheck
