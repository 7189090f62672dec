#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include "DesktopTools.h"

// A test of the demo host on a Wayland compositor: the test runs on Qt's wayland platform, the host
// keeps its settings in a folder of the test's own, and is ended with the test.
class HostOnWayland : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            << QGuiApplication::platformName().toStdString();
        ASSERT_TRUE(folder.isValid());
        settingsPath = folder.filePath(QStringLiteral("patchhost.ini"));
    }

    void TearDown() override { endProgram(host); }

    QTemporaryDir folder;
    QString settingsPath;
    QProcess host;
};
