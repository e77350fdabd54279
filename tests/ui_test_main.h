// Helpers shared by the user-interface test programs (tests/platform/ui, tests/shell).
//
// Every such program runs on Qt's offscreen platform with the one toolkit application that
// ui_test_main.cpp creates before GoogleTest starts (unless ZAN_UI_TEST_NO_TOOLKIT is set: a
// test then starts the toolkit itself, on the thread it chooses). Tests that draw save what they
// drew as PNG files under the build folder's "screenshots" directory, so a person can look at them.
#pragma once

#include <QImage>
#include <QString>

// The folder that screenshots go to: "<build folder>/screenshots", made when missing.
QString ScreenshotDir();

// Saves `image` as "<ScreenshotDir>/<name>.png"; returns false when it cannot be written.
bool SaveScreenshot(const QImage& image, const QString& name);
