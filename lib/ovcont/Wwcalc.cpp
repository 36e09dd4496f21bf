/*
 * Joins a data field, an editable combo and a calculator. The field link fills the edit text when
 * the data changes and copies it back when the field is to be updated. Opening the popup runs the
 * calculator on the current text instead of showing a list; a non-empty result goes into the text,
 * and Modified then tells the link of the change.
 */
#include "lib/ovcont/Wwcalc.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "lib/ovcont/Wwcalc2.h"
#include "lib/ovglob/AppHooks.h"

#include <QLineEdit>

TwwDBCalcCombo::TwwDBCalcCombo(QWidget *parent) : QComboBox(parent), m_link(std::make_unique<TFieldDataLink>())
{
    setEditable(true);
    m_link->Control = this;
    m_link->OnDataChange = [this] {
        TField *f = m_link->Field();
        setEditText(f ? f->Text() : QString());
    };
    m_link->OnUpdateData = [this] {
        if (TField *f = m_link->Field())
            f->SetText(currentText());
    };
    RunCalculator = [](TCalculator *calc, QWidget *sender, const QString &text, QString &result) {
        calc->UseCalculator(sender, text, result);
    };
}

TwwDBCalcCombo::~TwwDBCalcCombo()
{
    // The callbacks capture this, so they are dropped before the link is destroyed with the other
    // members.
    m_link->OnDataChange = nullptr;
    m_link->OnUpdateData = nullptr;
}

void TwwDBCalcCombo::DropDown()
{
    if (!m_calculator)
        m_calculator = new TCalculator(this);
    QString result;
    RunCalculator(m_calculator, this, currentText(), result);
    if (!result.isEmpty()) {
        m_link->Edit();
        TDataSource *ds = m_link->DataSource();
        // The state is tested after Edit because the result may be shown only while the data is
        // being edited or inserted.
        if (ds && (ds->State() == dsEdit || ds->State() == dsInsert)) {
            setEditText(result);
            if (lineEdit())
                lineEdit()->setCursorPosition(result.size());
            m_link->Modified();
        }
    }
    update();
}

void TwwDBCalcCombo::showPopup()
{
    AppHooks::Guarded([this] { DropDown(); });
}
