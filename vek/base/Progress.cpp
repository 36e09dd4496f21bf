/*
 * Stores the maximum, position, text and cancel flag of running work, and sets the fields before
 * it emits, so a slot that reads them back sees the new values.
 */
#include "vek/base/Progress.h"

TProgress::TProgress(QObject *parent) : QObject(parent) {}

void TProgress::setMaximum(int maximum)
{
    m_maximum = maximum;
    m_position = 0;
    Q_EMIT progressChanged(m_position, m_maximum);
}

void TProgress::setProgress(int position)
{
    m_position = position;
    Q_EMIT progressChanged(m_position, m_maximum);
}

void TProgress::step()
{
    setProgress(m_position + 1);
}

void TProgress::setText(const QString &text)
{
    m_text = text;
    Q_EMIT textChanged(m_text);
}

void TProgress::cancel()
{
    // A repeated cancel emits nothing until clearCancel() resets the flag.
    if (m_cancelled)
        return;
    m_cancelled = true;
    Q_EMIT cancelled();
}

void TProgress::ProgressEvent(int Kind, int Value)
{
    switch (Kind) {
    case 0:
        setMaximum(Value);
        break;
    case 1:
        setProgress(Value);
        break;
    case 2:
        step();
        break;
    default:
        break;
    }
}
