// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <vector>

// The command groups of corvala-cli. A group ("ini", "pack", "db", ...) gets
// the arguments after its name and returns the process exit code; errors go
// to err with a non-zero code.
struct TCliCommand
{
    QString group;
    QString usage; // one or more lines for --help
    std::function<int(const QStringList& args, QTextStream& out, QTextStream& err)> run;
};

class TCliRegistry
{
public:
    static std::vector<TCliCommand>& commands();

    // The whole command line after the program name: chooses the data
    // folder, finds the command and runs it. The process exit code.
    static int run(QStringList args, QTextStream& out, QTextStream& err);

    struct Registrar
    {
        explicit Registrar(TCliCommand command);
    };
};
