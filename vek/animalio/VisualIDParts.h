#pragma once
// The three parts a visual ID can be composed of when an animal file has no visual ID column: the tag text, the
// year and the number. The import screen makes them disabled and nothing enables them, so each gives its prefix,
// the empty text.

#include <QString>

struct TCSVRecord;

class TCSVVIDObj {
public:
    enum TPart : quint8 { vpTag = 0, vpYear = 1, vpNumber = 2 };

    explicit TCSVVIDObj(quint8 Kind) : FKind(Kind) {}

    quint8 Kind() const { return FKind; }
    bool Enabled() const { return FEnabled; }
    void Disable() { FEnabled = false; }
    // The prefix while disabled, whatever the record holds.
    QString GetValue(const TCSVRecord *Record) const;

private:
    quint8 FKind = vpTag;
    QString FPrefix;
    bool FEnabled = false;
};
