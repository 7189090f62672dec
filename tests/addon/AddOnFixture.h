#pragma once

#include <cstdint>

#include <gtest/gtest.h>

#include "hostkit/LoadedModule.h"

// A fresh add-on from the loaded module's factory for each test. Every test must leave the count
// where it found it: tearing down releases the factory's reference and expects a count of 0.
class AddOnTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Ardo5Factory factory = LoadedModule::instance().factory();
        ASSERT_NE(factory, nullptr) << LoadedModule::instance().error();
        addOn = factory();
        ASSERT_NE(addOn, nullptr);
    }

    void TearDown() override
    {
        if (addOn) {
            EXPECT_EQ(addOn->Release(), 0);
        }
    }

    // The current use count, read the only way a host can: one AddRef and its Release.
    std::int32_t useCount()
    {
        addOn->AddRef();
        return addOn->Release();
    }

    IGenericEditorPluginInterface* addOn = nullptr;
};
