// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QList>

class QTableWidget;

// "关于": the program's version and the libraries it is built on, each with
// its licence.
class TfrmAbout : public QDialog
{
    Q_OBJECT

public:
    struct TLibrary
    {
        QString name;
        QString version; // empty when not known
        QString use;
        QString licence;
    };

    explicit TfrmAbout(QWidget* parent = nullptr);

    static QString Version();
    static QList<TLibrary> Libraries();

    QTableWidget* libraryTable() const { return m_table; }

private:
    QTableWidget* m_table = nullptr;
};
