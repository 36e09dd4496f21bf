#pragma once
// The data module of the direct record tables of the activity entry panels: its datasets join here.

#include <QObject>

class TDirect : public QObject {
public:
    explicit TDirect(QObject *Owner = nullptr);
    ~TDirect() override;
};

// The one instance; null until the database start-up makes it, and again once it is freed.
extern TDirect *Direct;
