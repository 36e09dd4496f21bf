#pragma once
// A list object that counts its own destruction, so that a second free or a leak shows as a wrong count (and
// under AddressSanitizer as an error).

#include "vek/db/widgets/ListControls.h"

class TTracked : public TListObject {
public:
    explicit TTracked(int &destroyed) : m_destroyed(destroyed) {}
    ~TTracked() override { ++m_destroyed; }

private:
    int &m_destroyed;
};
