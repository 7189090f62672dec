/*
 * Gathers every group's checks into one list and looks them up in it by name.
 */
#include "patchvalidate/Check.h"
#include "patchvalidate/CheckGroups.h"

const std::vector<Check>& allChecks()
{
    // Built once, on the first call, and const from then on, so the pointers that findCheck gives
    // into it stay valid until the program's statics are destroyed.
    static const std::vector<Check> checks = [] {
        std::vector<Check> all;
        for (auto group : {loadingChecks, identityChecks, catalogueChecks, windowChecks,
                           requestChecks, choiceChecks, deferredDeliveryChecks, hostileHostChecks,
                           processChecks, allocationChecks, sessionChecks, figureChecks})
            group(all);
        return all;
    }();
    return checks;
}

const Check* findCheck(const std::string& name)
{
    for (const Check& check : allChecks()) {
        if (name == check.name)
            return &check;
    }
    return nullptr;
}
