#pragma once
// The base of the objects attached to list items (vek/db/widgets/ListControls.h): every live one is known to a
// process-wide register, so a list frees a slot's value only when it is such an object.

class TListObject {
public:
    TListObject();
    virtual ~TListObject();
    TListObject(const TListObject &) = delete;
    TListObject &operator=(const TListObject &) = delete;
    // True while an object of this class lives at Address.
    static bool IsLive(const void *Address);
    static int LiveCount();
};
