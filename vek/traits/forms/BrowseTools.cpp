/*
 * Builds two small windows for the trait browser and keeps the state behind one of them.
 * AskSingleDateColumns runs the date-column dialog modally: its constructor lists the browser's
 * single traits, the example label follows the typed format, and after OK the chosen IDs and the
 * format go back to the caller. The progress window is modeless and lives in one shared state, so
 * a long job opens it, steps it and closes it through free functions without holding a pointer.
 * Opening disables the browser, so each opening needs a matching closing call.
 */
#include "vek/traits/forms/BrowseTools.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "vek/animals/TraitObjects.h"
#include "vek/animals/forms/RegisterFormUtils.h"
#include "vek/base/BusyCursor.h"
#include "vek/db/dbUtil.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QScopeGuard>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The dialog's constructor reads the format under this key and AskSingleDateColumns writes it
// after OK; both must use the same key and the same first argument, or the last format is not
// found again.
const QString kFormatKey = QStringLiteral("SATB_STW_DateFmt");

// Both pointers are QPointers because either widget can be destroyed while a job runs; they then
// read as null and the functions below skip them. Maximum keeps the caller's own number for the
// percentage, since the bar may be given a different one.
struct TProgressState {
    QPointer<TfmProgressBar> Window;
    QPointer<QWidget> Browser;
    int Maximum = 0;
};

// The one state shared by opening, stepping and closing, created at first use. There is therefore
// at most one progress window at a time.
TProgressState &Progress()
{
    static TProgressState state;
    return state;
}

} // namespace

TfmSingleDateAsColumn::TfmSingleDateAsColumn(TDataSet *BrowserQuery, QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("fmSingleDateAsColumn"));
    setWindowTitle(QStringLiteral("Single Trait/Weight Dates"));
    auto *heading = new QLabel(QStringLiteral("View Date as Column"), this);
    RegisterFormUtils::MakeTitle(heading);
    lbxTraits = new QListWidget(this);
    lbxTraits->setObjectName(QStringLiteral("lbxTraits"));
    lbxTraits->setSelectionMode(QAbstractItemView::MultiSelection);
    btnSelectAll = new QPushButton(QStringLiteral("Select All"), this);
    btnDeselectAll = new QPushButton(QStringLiteral("De-Select All"), this);
    btnInvert = new QPushButton(QStringLiteral("Invert Selections"), this);
    edtFormat = new QLineEdit(this);
    edtFormat->setObjectName(QStringLiteral("edtFormat"));
    lblExample = new QLabel(this);
    lblExample->setObjectName(QStringLiteral("lblExample"));
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(new QLabel(QStringLiteral(" 1) Select Traits/Weights: "), this));
    auto *list = new QHBoxLayout;
    list->addWidget(lbxTraits, 1);
    auto *listButtons = new QVBoxLayout;
    for (QPushButton *b : {btnSelectAll, btnDeselectAll, btnInvert})
        listButtons->addWidget(b);
    listButtons->addStretch(1);
    list->addLayout(listButtons);
    layout->addLayout(list);
    layout->addWidget(new QLabel(QStringLiteral(" 2) Select Date Format: "), this));
    auto *format = new QGridLayout;
    format->addWidget(new QLabel(QStringLiteral("Format"), this), 0, 0);
    format->addWidget(edtFormat, 0, 1);
    format->addWidget(new QLabel(QStringLiteral("Example"), this), 1, 0);
    format->addWidget(lblExample, 1, 1);
    layout->addLayout(format);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    resize(420, 420);

    {
        Global::BeginBusyCursor();
        // Ends the busy cursor on every way out of the block, also when a field lookup throws.
        const auto idle = qScopeGuard([] { Global::EndBusyCursor(); });
        // Single traits only: weights (ID -1) never.
        for (TField *f : BrowserQuery->Fields()) {
            const QString name = f->FieldName();
            if (!name.startsWith(QLatin1Char('T')) && !name.startsWith(QLatin1Char('W')))
                continue;
            const int tilde = name.indexOf(QLatin1Char('~'));
            bool ok = false;
            // The ID is the text between the kind letter and the first "~": in "T12~Weaning" the
            // tilde is at 3, so two characters from position 1 give 12. Without a tilde the length
            // is -1, which takes the rest of the name. A name such as "Tag" fails the conversion
            // and is passed over.
            const int id = name.mid(1, tilde < 0 ? -1 : tilde - 1).toInt(&ok);
            if (!ok || id <= 0 || !TraitObjects::TraitIsSingle(id))
                continue;
            auto *item = new QListWidgetItem(QString(f->DisplayLabel()).replace(QLatin1Char('~'), QLatin1Char(' ')),
                                             lbxTraits);
            // The ID travels with the line, so ChosenIDs needs neither the title nor the line's
            // position.
            item->setData(Qt::UserRole, QString::number(id));
        }
    }
    // The text is set before textChanged is connected, so the first example has to be drawn by the
    // explicit call that follows.
    edtFormat->setText(ConfigFiler::GetConfigString(3, kFormatKey, SysUtils::FormatSettings().ShortDateFormat));
    ShowExample();
    connect(edtFormat, &QLineEdit::textChanged, this, [this] { ShowExample(); });
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { lbxTraits->selectAll(); });
    connect(btnDeselectAll, &QPushButton::clicked, this, [this] { lbxTraits->clearSelection(); });
    connect(btnInvert, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < lbxTraits->count(); ++i)
            lbxTraits->item(i)->setSelected(!lbxTraits->item(i)->isSelected());
    });
    // AskSingleDateColumns takes 1 alone as acceptance; another result leaves its output arguments
    // untouched.
    connect(btnOK, &QPushButton::clicked, this, [this] { done(1); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
}

QStringList TfmSingleDateAsColumn::ChosenIDs() const
{
    QStringList ids;
    for (int i = 0; i < lbxTraits->count(); ++i)
        if (lbxTraits->item(i)->isSelected())
            ids << lbxTraits->item(i)->data(Qt::UserRole).toString();
    return ids;
}

void TfmSingleDateAsColumn::ShowExample()
{
    // Runs at each change of the text, so half-typed formats are normal here: the conversion error
    // becomes a message in the label instead of leaving the handler.
    try {
        lblExample->setText(SysUtils::FormatDateTimeChecked(edtFormat->text(), dbUtil::GetCurrentDateTime()));
    } catch (const EConvertError &) {
        lblExample->setText(QStringLiteral("Invalid Date Format"));
    }
}

TfmProgressBar::TfmProgressBar(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("fmProgressBar"));
    setWindowTitle(QStringLiteral("Progress"));
    lblText = new QLabel(this);
    lblText->setObjectName(QStringLiteral("lblText"));
    lblPercent = new QLabel(QStringLiteral("0%"), this);
    lblPercent->setObjectName(QStringLiteral("lblPercent"));
    pbProgress = new QProgressBar(this);
    pbProgress->setTextVisible(false);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto *layout = new QVBoxLayout(this);
    auto *line = new QHBoxLayout;
    line->addWidget(lblText, 1);
    line->addWidget(lblPercent);
    layout->addLayout(line);
    layout->addWidget(pbProgress);
    layout->addWidget(btnCancel, 0, Qt::AlignHCenter);
    resize(360, 140);
    connect(btnCancel, &QPushButton::clicked, this, [this] { Cancelled = true; });
}

namespace BrowseTools {

bool AskSingleDateColumns(TDataSet *BrowserQuery, QStringList &IDs, QString &DateFormat)
{
    TfmSingleDateAsColumn form(BrowserQuery, QApplication::activeWindow());
    if (KeyForms::ShowModal(&form) != 1)
        return false;
    DateFormat = form.edtFormat->text();
    ConfigFiler::SetConfigString(3, kFormatKey, DateFormat);
    IDs = form.ChosenIDs();
    return true;
}

void ShowBrowseProgress(QWidget *Browser, const QString &Text, bool Open, int Maximum, bool ShowCancel)
{
    TProgressState &p = Progress();
    if (!Open) {
        if (p.Window) {
            // The browser is enabled before the progress window is deleted, because a disabled
            // window cannot take the activation back when the other one goes.
            if (p.Browser)
                p.Browser->setEnabled(true);
            delete p.Window.data();
            if (QWidget *active = QApplication::activeWindow())
                active->update();
        }
        // Forgets the browser and the maximum too, so closing twice does nothing the second time.
        p = TProgressState{};
        return;
    }
    // Opening while a window is still there replaces it; otherwise the old one would stay on
    // screen with nothing pointing to it.
    if (p.Window)
        delete p.Window.data();
    p.Maximum = Maximum;
    p.Browser = Browser;
    // Its own window: a child of the disabled browser could not take its Cancel.
    p.Window = new TfmProgressBar(nullptr);
    if (Browser)
        Browser->setEnabled(false);
    p.Window->lblText->setText(Text);
    if (!ShowCancel) {
        p.Window->btnCancel->hide();
        p.Window->resize(p.Window->width(), 105);
    }
    // A QProgressBar with minimum and maximum both 0 shows a busy animation, so an empty job gets
    // a maximum of 1.
    p.Window->pbProgress->setMaximum(std::max(1, Maximum));
    p.Window->Cancelled = false;
    p.Window->show();
    // The caller goes straight on with its work, so the window is painted only if pending events
    // are handled here.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool StepBrowseProgress(int Position)
{
    TProgressState &p = Progress();
    if (!p.Window)
        return false;
    p.Window->pbProgress->setValue(Position);
    // Whole-number division rounds down: position 1 of 3 shows 33%. A maximum of 0 shows 0%
    // instead of dividing by zero.
    p.Window->lblPercent->setText(QString::number(p.Maximum > 0 ? Position * 100 / p.Maximum : 0) + QLatin1Char('%'));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return p.Window->Cancelled;
}

TfmProgressBar *BrowseProgress()
{
    return Progress().Window;
}

} // namespace BrowseTools
