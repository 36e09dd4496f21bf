#pragma once
// A sunken static text that shows the display text of one field of a dataset.

#include "platform/dbcontrols/DBCtrls.h"

#include <QLabel>

#include <memory>

class TDBStaticText : public QLabel {
    Q_OBJECT
public:
    explicit TDBStaticText(QWidget *parent = nullptr);
    ~TDBStaticText() override;

    TDataSource *GetDataSource() const { return m_link->DataSource(); }
    void SetDataSource(TDataSource *ds);
    QString GetDataField() const { return m_link->FieldName(); }
    void SetDataField(const QString &name) { m_link->SetFieldName(name); }
    TField *GetField() const { return m_link->Field(); }
    QString GetFieldText() const;
    // Only a copy painted inside a control grid shows the field through this.
    QString GetLabelText() const { return QString(); }
    void DataChange();
    TFieldDataLink &DataLink() const { return *m_link; }

private:
    std::unique_ptr<TFieldDataLink> m_link;
};
