#pragma once
// The LambPlan breeding service's standard traits and weights: seeded into the client's trait and weight lists once
// (or again on request), the IDs recorded per user so that LambPlan files are read and written against them.

#include <QString>

#include <vector>

namespace LambPlanDefinitions {

struct TLambPlanTrait {
    const char *ShortName, *LongName;
    char TraitType; // D date, L list, T text, N number
    bool ApplyRange;
    double RangeFrom, RangeTo; // NaN: none
    const char *Unit, *ListItem;
};
struct TLambPlanWeight {
    const char *ShortName, *LongName;
};
// The 118 traits and the 10 weights, in their settings' order.
const std::vector<TLambPlanTrait> &Traits();
const std::vector<TLambPlanWeight> &Weights();

// Nothing unless the client uses LambPlan ("SA_LambPlan"); nothing when it ran before ("SA_LambPlanCreated")
// unless forced. Each trait is found by its long name in any letter case and rewritten, or added with a new ID;
// each weight is found likewise and left as it is, or added; every one's ID goes to "LP_Trait_n" / "LP_Weight_n"
// (per user). "SA_LambPlanCreated" is set only when all went through; an error propagates and leaves the rows
// written before it.
void CreateLambPlanDefinitions(bool Force);

} // namespace LambPlanDefinitions
