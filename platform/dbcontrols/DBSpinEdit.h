#pragma once
// A line edit with up and down buttons that holds either an unbound number or date, or the text of a field
// of a dataset through a field data link. Descendants refine the key, click and exit steps.

#include "platform/dbcontrols/DBCtrls.h"
#include "platform/rtl/SysUtils.h"

#include <QLineEdit>

#include <functional>
#include <memory>

class QToolButton;

enum TwwEdtDataType { wwEdtInteger, wwEdtFloat, wwEdtDate };

class TwwDBSpinEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TwwDBSpinEdit(QWidget *parent = nullptr);
    ~TwwDBSpinEdit() override;

    TwwEdtDataType UnboundDataType() const { return m_dataType; }
    void SetUnboundDataType(TwwEdtDataType t) { m_dataType = t; }
    double Increment() const { return m_increment; }
    void SetIncrement(double v) { m_increment = v; }
    // The value of the text: a number, or a date for the date type; 0 when the text reads as neither.
    double Value() const;
    void SetValue(double v);

    TDataSource *DataSource() const { return m_link->DataSource(); }
    void SetDataSource(TDataSource *ds) { m_link->SetDataSource(ds); }
    QString DataField() const { return m_link->FieldName(); }
    void SetDataField(const QString &name) { m_link->SetFieldName(name); }
    TField *Field() const { return m_link->Field(); }
    TFieldDataLink &DataLink() const { return *m_link; }

    std::function<void()> OnChange;
    std::function<void()> OnEnter;
    std::function<void()> OnExit;

    // Overridable steps, as the edit's own handlers. A key set to 0 (or a null character) is consumed.
    virtual void KeyDown(int &key, Qt::KeyboardModifiers shift);
    virtual void KeyPress(QChar &key);
    virtual void UpClick();
    virtual void DownClick();
    virtual void DblClick();
    virtual void DoEnter();
    virtual void DoExit();
    // Puts typed text into the field; text the field refuses is said (once for the text) and kept with the focus,
    // and the result is false.
    bool Settle();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    // Moves the value by a number of increments (days for dates).
    void Step(int direction);

private:
    void DataChange();
    void UpdateData();

    std::unique_ptr<TFieldDataLink> m_link;
    TwwEdtDataType m_dataType = wwEdtInteger;
    double m_increment = 1;
    bool m_selectOnRelease = false;
    QString m_refused; // the text last refused, until the box has the focus again
    QToolButton *m_up = nullptr;
    QToolButton *m_down = nullptr;
};
