#include "lib/ovcont/DBStaticText.h"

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

TDBStaticText::TDBStaticText(QWidget *parent) : QLabel(parent), m_link(std::make_unique<TFieldDataLink>())
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_link->Control = this;
    m_link->OnDataChange = [this] { DataChange(); };
    // The stored design caption never shows at run time; the data link fills it.
    clear();
}

TDBStaticText::~TDBStaticText()
{
    m_link->OnDataChange = nullptr;
}

void TDBStaticText::SetDataSource(TDataSource *ds)
{
    m_link->SetDataSource(ds);
}

QString TDBStaticText::GetFieldText() const
{
    TField *f = m_link->Field();
    return f ? f->DisplayText() : QString();
}

void TDBStaticText::DataChange()
{
    if (m_link->DataSource() && !m_link->Active())
        return;  // a closed dataset leaves the last value showing
    setText(GetFieldText());
}
