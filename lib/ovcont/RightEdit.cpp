/*
 * Couples the text of a QLineEdit to a number in both directions. A text change reaches Change,
 * which reads the number and hands it to SetValue; SetValue checks it with TestValue and, unless
 * it was typed, writes the text back through FormatValue, which can set off Change again.
 * m_inChange breaks that circle: while it is set, SetValue leaves the text alone and Change goes
 * no further than reading it. Focus changes run DoEnter and DoExit, the latter replacing refused
 * text with the value kept.
 */
#include "lib/ovcont/RightEdit.h"

#include "platform/dbcontrols/DBCtrls.h"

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

#include "lib/ovglob/AppHooks.h"
#include "platform/rtl/SysUtils.h"

#include <QKeyEvent>

#include <cmath>
#include <exception>
#include <limits>

namespace {
const QString Letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");

// The number as written, without the money sign and the thousands separators it is shown with.
QString PlainNumber(const QString &Text)
{
    const TFormatSettings &fs = SysUtils::FormatSettings();
    QString rest = Text;
    if (!fs.CurrencyString.isEmpty())
        rest.remove(fs.CurrencyString);
    if (!fs.ThousandSeparator.isNull())
        rest.remove(fs.ThousandSeparator);
    // With "$" as the sign and "," as the separator, "$1,234.50" comes out as "1234.50"; trimming
    // removes a blank left between sign and digits.
    return rest.trimmed();
}

// Tells whether x, cut toward zero, can be cast to int: 2147483647.9 fits, NaN and the infinities
// do not.
bool FitsInt(double x)
{
    const double t = std::trunc(x);
    return std::isfinite(t) && t >= std::numeric_limits<int>::min() && t <= std::numeric_limits<int>::max();
}
} // namespace

TRightEdit::TRightEdit(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::textChanged, this, [this] {
        try {
            Change();
        } catch (...) {
            AppHooks::HandleException(std::current_exception());
        }
    });
    m_inChange = true;
    clear();
    m_inChange = false;
}

void TRightEdit::SetedtAlign(tedtAlign a)
{
    m_align = a;
    FormatValue(m_value);
    setAlignment((a == edtRight    ? Qt::AlignRight
                  : a == edtCenter ? Qt::AlignHCenter
                                   : Qt::AlignLeft) |
                 Qt::AlignVCenter);
}

// The default text is read again under the new type, and the default replaces what the box showed.
// A switch to integer also sets precision 0, which stays after a later switch to float.
void TRightEdit::SetedtType(tedtType t)
{
    m_type = t;
    SetDefaultText(m_defaultText);
    if (IsNumeric()) {
        setMaxLength(32767);
        if (t == edtInteger) {
            m_precision = 0;
            m_money = false;
        }
    }
    FormatValue(m_value);
}

void TRightEdit::SetAllowBlank(bool b)
{
    m_allowBlank = b;
    FormatValue(m_value);
}

// Does nothing for the text types, so the type must be set first. With negatives off, a limit
// below 0 is stored as 0, and allowing them later does not bring it back.
void TRightEdit::SetMin(double v)
{
    if (!IsNumeric())
        return;
    m_min = v < 0 && !m_allowNegative ? 0 : v;
}

// To be called after SetMin: with a minimum of 5, SetMax(3) stores 5.
void TRightEdit::SetMax(double v)
{
    if (!IsNumeric())
        return;
    if (v < m_min)
        v = m_min;
    m_max = v < 0 && !m_allowNegative ? 0 : v;
}

void TRightEdit::SetSelectAll(bool b)
{
    m_selectAll = b;
    DoEnter();
}

void TRightEdit::SetShowMoney(bool b)
{
    m_money = b;
    if (b) {
        m_type = edtFloat;
        if (m_precision == 0)
            m_precision = 2;
    }
    FormatValue(m_value);
}

void TRightEdit::SetNegs(bool b)
{
    m_allowNegative = b;
    SetDefaultText(m_defaultText);
    SetValue(m_value);
}

void TRightEdit::SetPrecision(int p)
{
    p = std::clamp(p, 0, 15);
    if (p == 0 && m_money && m_type == edtFloat)
        p = 2;
    m_precision = p;
    FormatValue(m_value);
}

QString TRightEdit::CapitaliseWords(const QString &s) const
{
    QString r = s;
    // Only a blank starts a new word, so "new york-city" becomes "New York-city". The a to z test
    // is needed because toUpper just clears bit 0x20, which would damage other characters.
    for (int i = 0; i < r.size(); ++i)
        if ((i == 0 || r[i - 1] == QLatin1Char(' ')) && r[i] >= QLatin1Char('a') && r[i] <= QLatin1Char('z'))
            r[i] = toUpper(r[i]);
    return r;
}

void TRightEdit::SetCapWords(bool b)
{
    m_capWords = b;
    if (b && !IsNumeric()) {
        setText(CapitaliseWords(text()));
        m_defaultText = CapitaliseWords(m_defaultText);
    }
}

// For a numeric type this also replaces the current value. Text that is no number counts as 0, and
// so does a negative number while negatives are off.
void TRightEdit::SetDefaultText(const QString &t)
{
    m_defaultText = t;
    if (IsNumeric()) {
        double v = 0;
        if (!SysUtils::TryStrToFloat(t, v))
            v = 0;
        if (v < 0 && !m_allowNegative)
            v = 0;
        m_defaultValue = v;
        m_inChange = false;
        SetValue(m_defaultValue);
    } else {
        if (m_capWords)
            m_defaultText = CapitaliseWords(m_defaultText);
        setText(m_defaultText);
    }
}

bool TRightEdit::TestValue(double x) const
{
    if (!IsNumeric())
        return true;
    // Both limits at 0 stand for no range. An integer is compared without its fraction, so 10.9
    // passes a maximum of 10, but the sign test uses x itself: -0.5 fails while negatives are off.
    const bool noRange = m_min == 0 && m_max == 0;
    bool ok;
    if (m_type == edtFloat) {
        ok = noRange || (m_min <= x && x <= m_max);
    } else {
        if (!FitsInt(x))
            return false;
        const double t = std::trunc(x);
        ok = noRange || (m_min <= t && t <= m_max);
    }
    return ok && (m_allowNegative || x >= 0);
}

// With wrapping and arrow keys both on, a refused value goes to the opposite limit: in a range of
// 1 to 10, 11 gives 1 and 0 gives 10. Otherwise it becomes the default. A refusal ends in DoEnter,
// so OnEnter also fires without a focus change.
void TRightEdit::SetValue(double x)
{
    if (!IsNumeric())
        return;
    const bool typed = m_inChange;
    const bool passed = TestValue(x);
    if (passed)
        m_value = x;
    else if (EdtIncrementWrapAround && EdtIncrementonUpDownKeys)
        m_value = x < m_min ? m_max : x > m_max ? m_min : x;
    else
        m_value = m_defaultValue;
    m_valueInt = FitsInt(m_value) ? static_cast<int>(std::trunc(m_value)) : 0;
    // A value set by code becomes the one that refused text falls back to; a typed value does not.
    if (!typed)
        m_valueAtEntry = m_value;
    // Typed text stays as it is; formatting it here would turn "1." into "1.00" under the caret.
    if (!m_inChange)
        FormatValue(m_value);
    m_inChange = false;
    if (!passed)
        DoEnter();
}

// Leaves the text of the string types alone. If the new text differs, setText raises textChanged,
// and Change reads the shown number back: 1.234 at precision 2 shows 1.23, and the value becomes
// 1.23 too.
void TRightEdit::FormatValue(double x)
{
    if (m_type == edtInteger) {
        setText(QString::number(FitsInt(x) ? static_cast<qint64>(std::trunc(x)) : 0));
    } else if (m_type == edtFloat) {
        const QString currency = SysUtils::FormatSettings().CurrencyString;
        QString fmt = QStringLiteral("%.") + QString::number(m_precision) + QStringLiteral("f");
        if (m_money)
            fmt = m_precision == 2 ? QStringLiteral("%m") : currency + fmt;
        QString t = SysUtils::Format(fmt, x);
        // A leading one-character currency sign goes after the minus: "-$5.000", not "$-5.000".
        if (x < 0 && currency.size() == 1 && t.size() > 1 && t[0] == currency[0] && t[1] == QLatin1Char('-'))
            std::swap(t[0], t[1]);
        setText(t);
    }
    update();
}

// Empty text gives 0, not def. GetValuefromText handles an empty box itself, so there this applies
// to a lone money sign, which PlainNumber reduces to nothing.
void TRightEdit::StrToFloatDef(const QString &text, double &value, double def)
{
    if (text.isEmpty()) {
        value = 0;
        return;
    }
    if (!SysUtils::TryStrToFloat(text, value))
        value = def;
}

void TRightEdit::GetValuefromText(const QString &text, double &value) const
{
    value = m_defaultValue;
    if (text.isEmpty() || text == QLatin1String("-"))
        return;
    // A text that is no number ("1e", "abc") reads as the default, never as the digits picked out of it.
    StrToFloatDef(PlainNumber(text), value, m_defaultValue);
}

bool TRightEdit::ReadsAsNumber(const QString &text) const
{
    if (text.isEmpty())
        return true;
    double value = 0;
    return SysUtils::TryStrToFloat(PlainNumber(text), value) && std::isfinite(value);
}

int TRightEdit::StrCount(const QString &sub, const QString &s)
{
    // An empty sub would match at the same place for ever.
    if (sub.isEmpty())
        return 0;
    int n = 0;
    for (qsizetype i = s.indexOf(sub); i >= 0; i = s.indexOf(sub, i + sub.size()))
        ++n;
    return n;
}

void TRightEdit::StrCap(const QString &text, QChar &ch, int pos)
{
    if ((pos == 0 || (pos <= text.size() && text[pos - 1] == QLatin1Char(' '))) && ch >= QLatin1Char('a') &&
        ch <= QLatin1Char('z'))
        ch = toUpper(ch);
}

bool TRightEdit::AllSelected() const
{
    return !text().isEmpty() && selectedText().size() == text().size();
}

void TRightEdit::DoEnter()
{
    if (m_selectAll) {
        selectAll();
    } else {
        deselect();
        setCursorPosition(text().size());
    }
    if (OnEnter)
        OnEnter();
}

// An empty box gets its default back unless blanks are allowed, and OnExit is not called for it.
// Otherwise a number is written anew from m_value, which is where text refused by Change
// disappears.
void TRightEdit::DoExit()
{
    if (text().isEmpty()) {
        if (!m_allowBlank) {
            if (IsNumeric()) {
                m_inChange = false;
                SetValue(m_defaultValue);
            } else {
                setText(m_defaultText);
            }
        }
        return;
    }
    if (IsNumeric())
        FormatValue(m_value);
    if (OnExit)
        OnExit();
}

void TRightEdit::Change()
{
    double v = 0;
    if (IsNumeric())
        GetValuefromText(text(), v);
    if (m_inChange)
        return;
    // A number outside the range while it is being typed ("1e30" on the way to "1e300"), or a text that is no
    // number ("-", "1e"), is left as typed, to be refused when the box is left: the typing is not interrupted by a
    // selection or another value. The box's value is then the one it held when the typing began, never a number
    // read from the start of the text ("30" of "300", 0 of "-2").
    if (IsNumeric() && (!TestValue(v) || !ReadsAsNumber(text()) || (m_type == edtInteger && v != std::trunc(v)))) {
        // If the box held 5 on entry, 12 was typed and "12x" is then pasted, the value returns to
        // 5 while the text stays. The comparison keeps OnChange from firing again for further
        // refused text.
        if (m_value != m_valueAtEntry) {
            m_inChange = true;
            SetValue(m_valueAtEntry);
            if (OnChange)
                OnChange();
            m_inChange = false;
        }
        return;
    }
    // SetValue clears the flag before it returns, so OnChange runs with it clear: a handler that
    // calls SetValue gets its text formatted, and Change is entered again if the text differs.
    m_inChange = true;
    SetValue(v);
    if (OnChange)
        OnChange();
    m_inChange = false;
}

// Wrapping is left to SetValue: in a range of 1 to 10, Up at 10 gives 1. With negatives off, Down
// does nothing at 0.
void TRightEdit::KeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if (!IsNumeric() || !EdtIncrementonUpDownKeys || (key != Qt::Key_Up && key != Qt::Key_Down))
        return;
    const double step = (shift & Qt::ControlModifier) ? EdtLargeChange : EdtSmallChange;
    if (key == Qt::Key_Up)
        SetValue(m_value + step);
    else if (m_allowNegative || m_value > 0)
        SetValue(m_value - step);
    key = 0;
    deselect();
    setCursorPosition(text().size());
}

void TRightEdit::KeyPress(QChar &key)
{
    if (key == QChar(13)) {
        DoExit();
        key = QChar();
        if (EdtTabonEnterKey)
            focusNextChild();
        return;
    }
    const QString t = text();
    const int caret = hasSelectedText() ? selectionStart() : cursorPosition();
    if (m_type == edtString || m_type == edtAtoZ) {
        if (m_capWords && key.isPrint())
            StrCap(t, key, caret);
        if (m_type == edtAtoZ && key.isPrint() && !Letters.contains(key))
            key = QChar();
        return;
    }
    if (!key.isPrint())
        return;

    const TFormatSettings &fs = SysUtils::FormatSettings();
    const QChar dec = fs.DecimalSeparator;
    const QString currency = fs.CurrencyString;
    const bool all = AllSelected();
    bool drop = false;
    QString allowed = QStringLiteral("0123456789");
    if (m_type == edtFloat && m_precision > 0)
        allowed += dec;
    if (m_allowNegative)
        allowed += QLatin1Char('-');
    if (m_money)
        allowed += currency;
    if (!allowed.contains(key))
        drop = true;

    if (!drop && m_type == edtFloat && !all) {
        const bool digitOrDec = key.isDigit() || key == dec;
        // Digits stay behind the currency sign and the minus.
        const int cur = currency.isEmpty() ? -1 : static_cast<int>(t.indexOf(currency));
        const int guard = std::max(cur, static_cast<int>(t.indexOf(QLatin1Char('-'))));
        if (digitOrDec && guard >= 0 && caret <= guard)
            drop = true;
        const int sep = static_cast<int>(t.indexOf(dec));
        if (key == dec && sep >= 0)
            drop = true;
        // At the end of "1.25" with precision 2 a third decimal is dropped, while digits before
        // the separator still go in.
        if (sep >= 0 && m_precision > 0 && t.size() - sep - 1 >= m_precision && caret > sep + 1)
            drop = true;
        if (m_money && !currency.isEmpty() && QString(key) == currency) {
            if (caret > 1 || t.contains(currency))
                drop = true;
        }
    }
    if (!drop && key == QLatin1Char('-') && !all && (caret != 0 || t.contains(QLatin1Char('-'))))
        drop = true;

    if (!drop) {
        QString next;
        if (hasSelectedText())
            next = QString(key);
        else
            next = t.left(caret) + key + t.mid(caret);
        double v;
        GetValuefromText(next, v);
        const bool ok = TestValue(v);
        // For an accepted key SetValue stores the coming value without touching the text and
        // clears the flag, so that Change runs normally once the character is inserted.
        m_inChange = ok;
        if (!ok)
            drop = true;
        SetValue(v);
        if (!ok)
            selectAll();
    }
    if (drop) {
        key = QChar();
        if (EdtBeeponInvalidkey)
            AppHooks::Beep();
    }
}

void TRightEdit::keyPressEvent(QKeyEvent *e)
{
    const bool used = DBCtrls::DispatchEditKey(
        *this, *e, [this](int &key, Qt::KeyboardModifiers shift) { KeyDown(key, shift); },
        [this](QChar &key) { KeyPress(key); }, [](std::exception_ptr error) { AppHooks::HandleException(error); });
    if (!used)
        QLineEdit::keyPressEvent(e);
}

void TRightEdit::focusInEvent(QFocusEvent *e)
{
    // The base class goes first because it may set its own selection; DoEnter then has the last
    // word.
    QLineEdit::focusInEvent(e);
    m_valueAtEntry = m_value;
    AppHooks::Guarded([this] { DoEnter(); });
}

void TRightEdit::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    // Opening a context menu or switching windows does not count as leaving; DoExit would reformat
    // half-typed text.
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason)
        return;
    AppHooks::Guarded([this] { DoExit(); });
}
