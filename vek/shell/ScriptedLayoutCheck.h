#pragma once
// What a person cannot read whole in a window of a scripted run: a column title narrower than its text, a label or
// button whose text does not fit its box, a text clipped by the widget that holds it, and a label that another
// widget covers or that lies over another widget's content. The scripted mode checks every window a run shows and
// writes one "Cut: window | widget | text (why)" line for each such text, once a run; the journeys fail on any.

#include "vek/base/VekMessage.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace ScriptedLayoutCheck {

// The texts of Window's shown widgets that are cut or covered, each as "widget | text (why)".
QStringList CutTexts(QWidget *Window);

// Whether the program draws on a real display (a window manager frames its windows), not offscreen.
bool OnRealScreen();

// Window as the screen shows it, each fault as "widget | text (why)": its frame reaching past the screen, a child
// reaching past the window's edge, and a widget's text drawn otherwise on the screen than the widget paints it.
// Screen is the picture of the screen's area that the window covers; empty when the window is not on a screen.
QStringList ScreenCuts(QWidget *Window, const QImage &Screen);

// The screen's picture of the area of Window, once the window manager has framed it and the server has drawn it.
QImage ScreenPicture(QWidget *Window);

using TWrite = std::function<void(const QString &Line)>;

// Writes a "Cut:" line for each text of Window that is cut or covered and was not written before in this run.
void CheckWindow(QWidget *Window, const TWrite &Write);

// A dialog made and not yet shown, laid out as when shown: its cut texts checked, and with VEK_SCREENSHOT set its
// picture saved ("%1" becoming Picture and its number). On a real screen it is shown there without taking the
// keyboard, elsewhere it never comes on screen; it is hidden again.
void CheckDialog(QWidget *Dialog, const QString &Picture, const TWrite &Write);

// The message box the request would show, laid out without being shown: its cut texts checked, and with
// VEK_SCREENSHOT set its picture saved ("%1" becoming "message1", "message2" ...).
void CheckMessage(const VekMessage::TMessageRequest &Request, const TWrite &Write);

} // namespace ScriptedLayoutCheck
