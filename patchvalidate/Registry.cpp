#include "patchvalidate/Check.h"
#include "patchvalidate/CheckGroups.h"

const std::vector<Check>& allChecks()
{
    static const std::vector<Check> tests = [] {
        std::vector<Check> all;
        for (auto group : {loadingChecks, identityChecks, catalogueChecks, windowChecks,
                           requestChecks, choiceChecks, deferredDeliveryChecks, hostileHostChecks,
                           processChecks, allocationChecks, sessionChecks, figureChecks})
            group(all);
        return all;
    }();
    return tests;
}

const Check* findCheck(const std::string& name)
{
    for (const Check& test : allChecks()) {
        if (name == test.name)
            return &test;
    }
    return nullptr;
}
