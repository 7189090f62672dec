#include "TestGroups.h"
#include "ValidationTest.h"

const std::vector<ValidationTest>& allTests()
{
    static const std::vector<ValidationTest> tests = [] {
        std::vector<ValidationTest> all;
        for (auto group : {loadingTests, identityTests, catalogueTests, windowTests, requestTests,
                           hostileHostTests, allocationTests, sessionTests, figureTests})
            group(all);
        return all;
    }();
    return tests;
}

const ValidationTest* findTest(const std::string& name)
{
    for (const ValidationTest& test : allTests()) {
        if (name == test.name)
            return &test;
    }
    return nullptr;
}
