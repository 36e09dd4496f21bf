#pragma once
// The look the livestock configuration dialogs share: the OK / Cancel / Help bar of the dialog base, a bold panel
// title above the dialog's own controls, and a grid of captioned rows; a slot's exception goes to the error trap.

#include "vek/base/widgets/KeyForms.h"

#include <QString>
#include <QWidget>

#include <functional>

class QGridLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

class TLSDialog : public T_KeyDlgForm {
public:
    TLSDialog(const QString &Caption, const QString &Title, int HelpContext, QWidget *Parent = nullptr);

    QLabel *PanelTitle;
    // The dialog's own controls: captioned rows, then anything below them.
    QGridLayout *Rows;
    QVBoxLayout *Body;
    // Adds Control under a caption label (buddy set, so the caption's accelerator focuses it) in the next row.
    QLabel *AddRow(const QString &Caption, QWidget *Control, QWidget *Beside = nullptr);

protected:
    void resizeEvent(QResizeEvent *Event) override;

private:
    QWidget *FContent;
};

// The map symbol of a mob: one character of "Olvenmar Symbols" drawn in its colour.
class TMapSymbolPanel : public QWidget {
public:
    explicit TMapSymbolPanel(QWidget *Parent);
    QString Symbol() const { return FSymbol; }
    int Colour() const { return FColour; }
    void SetSymbol(const QString &Symbol, int Colour);
    // The symbol picker on the current symbol and colour; the choice taken on OK.
    void Pick();

protected:
    void paintEvent(QPaintEvent *Event) override;

private:
    QString FSymbol = QStringLiteral("5");
    int FColour = 0;
};

class TRightEdit;

namespace LSDialogs {
// A mob code as every screen shows it: without the soft hyphen that separates its sex and year ("N26-T01-02A").
QString ShownCode(const QString &Code);
// A text box (not a number box) of at most MaxLength characters, words capitalised while typed when asked.
TRightEdit *TextEdit(QWidget *Parent, const char *Name, int MaxLength, bool CapWords);
// Shows the livestock browse module's query Name in the browser titled Caption (export allowed).
void BrowseLSQuery(const QString &Name, const QString &Caption);
// Runs Step; an exception goes to the error trap under Routine.
void Guarded(const QString &Routine, const std::function<void()> &Step);
// The note of the configuration dialogs: caption, heading "Please Note", kind 5.
void Note(const QString &Caption, const QString &Text);
} // namespace LSDialogs
