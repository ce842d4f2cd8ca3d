// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TfrmPublic.h"
#include "core/db/TCandidateStore.h"
#include "core/db/TWinnerStore.h"
#include "draw/task/TDrawStartup.h"

#include <QColor>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Gives googletest an overload it can find for QString, so a failed assertion on QString operands
// prints the text as quoted UTF-8 rather than as raw bytes.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// The window that hosts the scene: one flat colour, or a picture scaled once.
class TTestHost : public QWidget
{
public:
    // With no argument the host is filled with a dark blue, QColor(0, 0, 200).
    explicit TTestHost(QColor colour = QColor(0, 0, 200))
        : m_colour(colour)
    {
        // Both branches of paintEvent cover the whole rectangle, so Qt is told it need not erase
        // the background before each paint.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    // Unlike setColour this does not call update(), so the picture appears at the next repaint;
    // any non-null picture takes precedence over the colour.
    void setBackground(const QImage& picture) { m_picture = picture; }
    void setColour(QColor colour)
    {
        m_colour = colour;
        update();
    }
    // Key codes of every key release delivered to this widget, in the order they arrive.
    QList<int> releasedKeys;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (m_picture.isNull()) {
            p.fillRect(rect(), m_colour);
        } else {
            // The picture is stretched to the widget's current rectangle, whatever its own
            // proportions.
            p.drawImage(rect(), m_picture);
        }
    }
    void keyReleaseEvent(QKeyEvent* event) override { releasedKeys << event->key(); }

private:
    QColor m_colour;
    QImage m_picture;
};

// A program folder with its database; prizes and winners are added per test.
class WinnerWindowTest : public ::testing::Test
{
protected:
    // A fatal failure here ends SetUp, and googletest then skips the test body; when startup
    // fails, its error list is joined by newlines into the failure message.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_data = std::make_unique<TfrmPublic>(m_dir.path());
        ASSERT_TRUE(TDrawStartup::Start(*m_data)) << m_data->startupErrors().join(u'\n').toStdString();
    }

    // Returns a reference into m_data, so a test's changes are the live settings that later loads
    // and looks read.
    TSystemSettings& settings() { return m_data->settings(); }

    // Prizes are appended, so the order of calls fixes the prize index that addWinners takes;
    // Accumul holds how many have been drawn.
    void addPrize(const QString& title, const QString& item, int total, int drawn)
    {
        TPrize p;
        p.Prize = title;
        p.PrizeName = item;
        p.Total = total;
        p.Accumul = drawn;
        p.EachDraw = total;
        m_data->prizes().append(p);
    }

    // Stores the numbers as candidates (with their photos) and as winners of
    // the prize at index.
    void addWinners(int prizeIndex, const QStringList& numbers, const QStringList& photos = {})
    {
        // ASSERT_TRUE inside this void helper only returns from the helper, so the calling test
        // goes on after a failed insert.
        TCandidateStore candidates(*m_data->database());
        for (int i = 0; i < numbers.size(); ++i) {
            TCandidate c;
            c.Number = numbers.at(i);
            // QStringList::value returns an empty string past the end, so photos may be shorter
            // than numbers; those candidates get no photo.
            c.ImageFile = photos.value(i);
            c.Group_ID = 1;
            TDbError error;
            ASSERT_TRUE(candidates.addCandidate(&c, &error)) << error.message.toStdString();
        }
        TWinnerStore winners(*m_data->database());
        TWinnerBatch batch;
        batch.PrizeID = prizeIndex;
        // prizeIndex must be a valid index into prizes(), since at() is used to copy the title and
        // item into the batch.
        batch.Prize = m_data->prizes().at(prizeIndex).Prize;
        batch.PrizeName = m_data->prizes().at(prizeIndex).PrizeName;
        TDbError error;
        // Each call asks the store for the next batch number of that prize, so repeated calls for
        // one prize make separate batches.
        ASSERT_TRUE(winners.nextBatchNo(prizeIndex, &batch.BatchNo, &error));
        ASSERT_TRUE(winners.insertWinners(batch, numbers, &error)) << error.message.toStdString();
    }

    QString writePicture(const QString& name, QSize size, QColor colour)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = m_dir.filePath(name);
        // EXPECT rather than ASSERT, so the path is still returned when saving fails; QImage::save
        // picks the format from the file suffix.
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // Declared before m_data, so it is destroyed after it: the program data and its database close
    // before the folder is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<TfrmPublic> m_data;
};
