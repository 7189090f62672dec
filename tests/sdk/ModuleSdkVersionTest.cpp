// The SDK version a module was built with, read from its file as a host reads it before loading.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "hostkit/LoadedModule.h"
#include <patcheditor/ModuleSdkVersion.h>
#include <patcheditor/Version.h>

namespace {

TEST(ModuleSdkVersion, OurModuleCarriesTheVersionItWasBuiltWith)
{
    const auto version = module_sdk_version::of(LoadedModule::path());
    ASSERT_TRUE(version.has_value());
    EXPECT_EQ(version->major, std::uint32_t(PATCHEDITOR_VERSION_MAJOR));
    EXPECT_EQ(version->minor, std::uint32_t(PATCHEDITOR_VERSION_MINOR));
    EXPECT_EQ(version->patch, std::uint32_t(PATCHEDITOR_VERSION_PATCH));
}

// A library built without ModuleExport.h, a file cut short before its notes, one that is no ELF
// file and one that is not there: no version, and nothing read past what is there
// (AddressSanitizer tells).
TEST(ModuleSdkVersion, FilesWithoutTheNoteHaveNone)
{
    EXPECT_FALSE(module_sdk_version::of(APPSERVER_LIBRARY).has_value());
    EXPECT_FALSE(module_sdk_version::of("/nonexistent/libnothing.so").has_value());

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::ifstream module(LoadedModule::path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(module)), {});
    ASSERT_GT(bytes.size(), 4096u);
    for (std::size_t length : {std::size_t(3), std::size_t(64), std::size_t(200)}) {
        SCOPED_TRACE(length);
        const std::string cut = folder.filePath(QStringLiteral("cut.so")).toStdString();
        std::ofstream(cut, std::ios::binary).write(bytes.data(), std::streamsize(length));
        EXPECT_FALSE(module_sdk_version::of(cut).has_value());
    }
    const std::string text = folder.filePath(QStringLiteral("text.so")).toStdString();
    std::ofstream(text) << "not a library\n";
    EXPECT_FALSE(module_sdk_version::of(text).has_value());
}

} // namespace
