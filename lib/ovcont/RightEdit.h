#pragma once
// The edit box for numbers, money and restricted text: keeps Value in step with the text, filters keys by
// the kind of value, enforces a range with optional wrap-around, steps with the arrow keys and formats on exit.

#include <QLineEdit>

#include <functional>

enum tedtType { edtString, edtInteger, edtFloat, edtAtoZ };
enum tedtAlign { edtLeft, edtRight, edtCenter };

class TRightEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TRightEdit(QWidget *parent = nullptr);

    tedtAlign EdtAlign() const { return m_align; }
    void SetedtAlign(tedtAlign a);
    tedtType edtType() const { return m_type; }
    void SetedtType(tedtType t);
    bool EdtBeeponInvalidkey = false;
    bool EdtTabonEnterKey = true;
    bool EdtCapitaliseWords() const { return m_capWords; }
    void SetCapWords(bool b);
    bool EdtAllowNegative() const { return m_allowNegative; }
    void SetNegs(bool b);
    int EdtPrecision() const { return m_precision; }
    void SetPrecision(int p);
    double Value() const { return m_value; }
    void SetValue(double x);
    int ValueasInt() const { return m_valueInt; }
    void SetValueInt(int v) { SetValue(v); }
    bool EdtSelectAllonEnter() const { return m_selectAll; }
    void SetSelectAll(bool b);
    bool EdtShowAsMoney() const { return m_money; }
    void SetShowMoney(bool b);
    QString EdtDefaultText() const { return m_defaultText; }
    void SetDefaultText(const QString &t);
    double EdtMin() const { return m_min; }
    void SetMin(double v);
    double EdtMax() const { return m_max; }
    void SetMax(double v);
    bool EdtAllowBlank() const { return m_allowBlank; }
    void SetAllowBlank(bool b);
    bool EdtIncrementonUpDownKeys = true;
    double EdtSmallChange = 1.0;
    double EdtLargeChange = 1.0;
    bool EdtIncrementWrapAround = true;
    double DefaultValue() const { return m_defaultValue; }

    std::function<void()> OnEnter;
    std::function<void()> OnExit;
    std::function<void()> OnChange;
    void SetOnChange(std::function<void()> f) { OnChange = std::move(f); }

    void FormatValue(double x);
    bool TestValue(double x) const;
    void GetValuefromText(const QString &text, double &value) const;
    // Whether the text (empty, or with the money sign and thousands separators it is shown with) reads whole as a
    // number.
    bool ReadsAsNumber(const QString &text) const;
    static void StrToFloatDef(const QString &text, double &value, double def);
    static int StrCount(const QString &sub, const QString &s);
    static QChar toUpper(QChar ch) { return QChar(ch.unicode() & ~0x20); }
    // Capitalises ch when it starts the text or follows a blank (pos is the caret index it is typed at).
    static void StrCap(const QString &text, QChar &ch, int pos);

    virtual void DoEnter();
    virtual void DoExit();
    virtual void KeyDown(int &key, Qt::KeyboardModifiers shift);
    virtual void KeyPress(QChar &key);
    virtual void Change();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    bool IsNumeric() const { return m_type == edtInteger || m_type == edtFloat; }
    bool AllSelected() const;
    QString CapitaliseWords(const QString &s) const;

    tedtAlign m_align = edtRight;
    tedtType m_type = edtInteger;
    bool m_capWords = false, m_allowNegative = false, m_selectAll = true, m_money = false, m_allowBlank = false;
    int m_precision = 0;
    double m_value = 0, m_min = 0, m_max = 0, m_defaultValue = 0;
    // The value when the box last took the focus: what it keeps while its text is refused.
    double m_valueAtEntry = 0;
    int m_valueInt = 0;
    QString m_defaultText;
    bool m_inChange = false;
};
