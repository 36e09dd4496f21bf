#pragma once
// A data-aware combo whose drop-down button opens the calculator and writes the result into the field.

#include "platform/dbcontrols/DBCtrls.h"

#include <QComboBox>

#include <functional>
#include <memory>

class TCalculator;

class TwwDBCalcCombo : public QComboBox {
    Q_OBJECT
public:
    explicit TwwDBCalcCombo(QWidget *parent = nullptr);
    ~TwwDBCalcCombo() override;

    TDataSource *DataSource() const { return m_link->DataSource(); }
    void SetDataSource(TDataSource *ds) { m_link->SetDataSource(ds); }
    QString DataField() const { return m_link->FieldName(); }
    void SetDataField(const QString &name) { m_link->SetFieldName(name); }
    TFieldDataLink &DataLink() const { return *m_link; }

    virtual void DropDown();
    TCalculator *Calculator() const { return m_calculator; }
    // How the calculator is run; replaceable so that callers (and tests) need no modal loop.
    std::function<void(TCalculator *calc, QWidget *sender, const QString &text, QString &result)> RunCalculator;

    void showPopup() override;

private:
    std::unique_ptr<TFieldDataLink> m_link;
    TCalculator *m_calculator = nullptr;
};
