#pragma once

#include <QStringList>

struct CommandLine
{
    QStringList files;
    bool showHelp = false;
    bool showVersion = false;
    QString error;
    QString helpText;
};

// Parses "pagelorn [--help] [--version] [FILE...]".
CommandLine parseCommandLine(const QStringList &arguments);
