// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "designer/inspector/TPropertyModel.h"
#include "render/ui/TAColorLights.h"
#include "render/ui/TAImage.h"
#include "render/ui/TALabel.h"
#include "render/ui/TAMarqueeText.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;

// The tests compare with UTF-8 literals.
inline bool operator==(const QString& text, const char* utf8)
{
    // The explicit UTF-8 conversion lets EXPECT_EQ compare a QString with a Chinese literal
    // without relying on how a plain char pointer would otherwise be converted.
    return text == QString::fromUtf8(utf8);
}

// gtest uses these overloads to print failing values, so mismatches appear as readable UTF-8 text
// instead of raw object bytes.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// A scene panel holding one element of each kind the inspector shows.
class InspectorTest : public ::testing::Test
{
protected:
    // Every element is parented to panel, which deletes them with the fixture. The object names
    // set here are the ones the tests later look up with findChild.
    void SetUp() override
    {
        label = new TALabel(&panel);
        label->setObjectName(QStringLiteral("Label1"));
        label->setCName(QStringLiteral("文字"));
        marquee = new TAMarqueeText(&panel);
        marquee->setObjectName(QStringLiteral("Marquee1"));
        lights = new TAColorLights(&panel);
        lights->setObjectName(QStringLiteral("Lights1"));
        image = new TAImage(&panel);
        image->setObjectName(QStringLiteral("Image1"));
    }

    // The value-column index of a dotted property path.
    QModelIndex row(const QByteArray& path) const { return model.indexOf(path); }
    // An unknown path gives an invalid index, whose data converts to an empty string rather than
    // failing.
    QString shown(const QByteArray& path) const { return row(path).data().toString(); }

    QWidget panel;
    TALabel* label = nullptr;
    TAMarqueeText* marquee = nullptr;
    TAColorLights* lights = nullptr;
    TAImage* image = nullptr;
    // model is declared after panel, so it is destroyed first, while the elements are still alive.
    TPropertyModel model;
};
