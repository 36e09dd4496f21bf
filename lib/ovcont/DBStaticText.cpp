#include "lib/ovcont/DBStaticText.h"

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
    setText(GetFieldText());
}
